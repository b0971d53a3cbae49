#include "models/timing/k3460_4_timing.h"

#include "module/core/numbers.h"

#include <algorithm>

namespace svpcdig {
namespace {

// Every row of this sensor lasts a whole number of tenths of a microsecond. Rows are summed in those, whole
// numbers that doubles hold exactly, and become seconds once: a walk over hundreds of rows then carries
// the rounding of one step, which the comparisons below forgive, not of hundreds, which they cannot.
using tenths = double;
constexpr double tenths_per_second = 1e7;

constexpr tenths lead_in = 1658; // 165.8 us
constexpr tenths lead_out = 769; // 76.9 us
constexpr tenths shift = 12;     // 1.2 us: a row that is only moved on
constexpr tenths flush = 757;    // 75.7 us: outside the window, every seventh row empties the register
constexpr int rows_per_flush = 7;

double seconds(tenths time) {
    return time / tenths_per_second;
}

bool is_plausible(const k3460_4_readout& mode) {
    const frame_geometry& window = mode.window;
    return window.is_plausible() && mode.rows <= max_extent && window.voffset + window.height <= mode.rows &&
           mode.columns <= max_extent && window.width <= mode.columns;
}

tenths line_time(const k3460_4_readout& mode) {
    constexpr int blank_pixels = 101;
    constexpr tenths pixel = 1;       // 0.1 us
    constexpr tenths slow_pixel = 32; // 3.2 us
    const int slow_pixels = mode.is_slow ? mode.window.width / mode.window.hbin : 0;
    return (mode.columns - slow_pixels + blank_pixels) * pixel + slow_pixels * slow_pixel;
}

tenths k3460_4_row_time(int row, const k3460_4_readout& mode) {
    if (row < 0)
        return lead_in;
    if (row >= mode.rows)
        return lead_out;
    const int in_window = row - mode.window.voffset;
    if (in_window >= 0 && in_window < mode.window.height)
        return (in_window + 1) % mode.window.vbin == 0 ? line_time(mode) : shift;
    return (row + 1) % rows_per_flush == 0 || in_window == -1 ? flush : shift;
}

tenths k3460_4_frame_time(const k3460_4_readout& mode) {
    const auto run = [](int rows, int long_rows, tenths long_time) {
        return long_rows * long_time + (rows - long_rows) * shift;
    };
    const int top = mode.window.voffset;
    const int height = mode.window.height;
    const int bottom = top + height;
    return lead_in + lead_out + run(top, (top + rows_per_flush - 1) / rows_per_flush, flush) +
           run(height, height / mode.window.vbin, line_time(mode)) +
           run(mode.rows - bottom, mode.rows / rows_per_flush - bottom / rows_per_flush, flush);
}

} // namespace

std::optional<k3460_4_exposure> k3460_4_exposure_for(double time, const k3460_4_readout& mode) {
    if (!is_plausible(mode))
        return std::nullopt;
    const tenths frame = k3460_4_frame_time(mode);
    const auto begun_frames = to_int(whole_part(time / seconds(frame)) + 1);
    if (!begun_frames)
        return std::nullopt;

    // What the frames leave of the time carries the rounding error of the whole time.
    const int whole_frames = *begun_frames - 1;
    const double rest = time - seconds(whole_frames * frame);
    if (exceeds(seconds(lead_out), rest, time))
        return k3460_4_exposure{std::max(whole_frames, 1), 0};

    int rows = 1;
    for (tenths walked = 0; rows < mode.rows; ++rows) {
        walked += k3460_4_row_time(mode.rows - rows - 1, mode);
        if (!exceeds(rest, seconds(walked), time))
            break;
    }
    return k3460_4_exposure{*begun_frames, rows};
}

std::optional<double> k3460_4_time_of(k3460_4_exposure exposure, const k3460_4_readout& mode) {
    constexpr int lead_rows = 2; // in and out
    if (!is_plausible(mode) || exposure.shutter_rows < 0 || exposure.shutter_rows > mode.rows + lead_rows)
        return std::nullopt;
    // A camera left with fewer than one frame reads as one, the fewest that a set sends.
    const double frames = std::max(exposure.frames, 1);
    const tenths frame = k3460_4_frame_time(mode);
    if (exposure.shutter_rows == 0)
        return seconds(frames * frame);

    tenths time = (frames - 1) * frame;
    for (int i = 0; i < exposure.shutter_rows; ++i)
        time += k3460_4_row_time(mode.rows - i, mode);
    return seconds(time);
}

} // namespace svpcdig
