#include "models/timing/k6204_7_timing.h"

#include <algorithm>

namespace svpcdig {
namespace {

struct speed_timing {
    // For binning 1, 2, 4 and 8.
    std::array<double, 4> frame_time, time_per_window_row, window_overhead;
    double max_aet_count;
};

constexpr speed_timing high{{0.03191667, 0.017, 0.009541667, 0.005859},
                            {5.227083e-05, 2.24375e-05, 7.520833e-06, 6.25e-08},
                            {0.006280833, 0.0059825, 0.0058715, 0.0058285},
                            30};
constexpr speed_timing medium{{0.06383333, 0.034, 0.01908333, 0.011718},
                              {0.0001161042, 5.64375e-05, 2.660417e-05, 1.16875e-05},
                              {0.006919167, 0.0063225, 0.0061005, 0.0060145},
                              15};
constexpr speed_timing slow{{0.1276667, 0.068, 0.03816667, 0.023436},
                            {0.0002322083, 0.000112875, 5.320833e-05, 2.3375e-05},
                            {0.01383833, 0.012645, 0.012201, 0.012029},
                            7};

const speed_timing& timing_at(int speed) {
    switch (speed) {
    case 'M': return medium;
    case 'S': return slow;
    default: return high;
    }
}

} // namespace

regime_timing k6204_7_timing(const readout& mode, int speed) {
    const speed_timing& sheet = timing_at(speed);
    const std::size_t column = by_binning<std::size_t>(mode.binning, {{2, 1}, {4, 2}, {8, 3}}).value_or(0);
    // A window that other software left without rows reads none, and its frame is the overhead alone.
    const int rows = std::max(mode.window.height, 0);
    const double frame_time = mode.is_subarray()
                                  ? rows * sheet.time_per_window_row[column] + sheet.window_overhead[column]
                                  : sheet.frame_time[mode.scan_mode == 'S' ? column : 0];

    regime_timing timing{.exposure_min = frame_time,
                         .exposure_max = sheet.max_aet_count * frame_time,
                         .exposure_step = frame_time};
    timing.set_frames(frame_time, sheet.max_aet_count);
    return timing;
}

} // namespace svpcdig
