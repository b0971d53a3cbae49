// The line tables of the 4000 x 2624 sensor of the K2315-31YZ.
#include "models/timing/regime_timing.h"
#include "models/timing/units.h"

#include <algorithm>
#include <cmath>

namespace svpcdig {
namespace {

constexpr double line = 221.4_us;
constexpr double line_4 = 235.4_us; // at binning 4
constexpr double dump = 14.0_us;
// Added to one line, this makes the shortest exposure set below: 221.4 + 110.0 = 331.4 us.
constexpr double base_time = 110.0_us;

// clang-format off
constexpr timing_row normal[] = {
    {1, 0, 0, {line}}, {8, 0, 0, {line}}, {1312, 0, 0, {line}}, {16, 0, 0, {line}}, {1312, 0, 0, {line}}, {7, 0, 0, {line}}};
constexpr timing_row outline[] = {
    {1, 0, 0, {442.8_us}}, {2, 0, 0, {dump}}, {442, 0, 0, {line}}, {2, 0, 0, {dump}},
    {1, 0, 0, {line}}, {2, 0, 0, {dump}}, {1, 0, 0, {line}}, {2, 0, 0, {dump}}};
constexpr timing_row binning_2[] = {{1, 0, 0, {line}}, {8, 0, 0, {line}}, {1312, 0, 0, {line}}, {7, 0, 0, {line}}};
constexpr timing_row binning_4[] = {{1, 0, 0, {line}}, {8, 0, 0, {line}}, {656, 0, 0, {line_4}}, {7, 0, 0, {line}}};
// The second and third columns each add up to zero over this table. In subarray_4 the third adds
// up to -1, which is why its largest count falls with the height.
constexpr timing_row subarray_2[] = {
    {1, 0, 0, {line}}, {2, 0, 0, {line}}, {0, 1, 0, {dump}}, {4, 0, 0, {387.48_us}},
    {2, 0, 0, {line}}, {0, 0, 1, {line}}, {1318, -1, -1, {dump}}, {1, 0, 0, {line}}};
constexpr timing_row subarray_4[] = {
    {1, 0, 0, {line}}, {2, 0, 0, {line}}, {0, 2, 0, {dump}}, {4, 0, 0, {387.48_us}},
    {2, 0, 0, {line}}, {0, 0, 1, {line_4}}, {1318, -2, -2, {dump}}, {1, 0, 0, {line}}};
// clang-format on

struct scan_timing {
    // Views one of the constant arrays above. They live as long as the program, so lambdas may
    // keep copies of the span.
    std::span<const timing_row> rows{};
    double frame_time = 0;
    // One less than the first numbers of binning_2 add up to: 1 + 8 + 1312 + 7 = 1328. Likewise
    // `outline` has 453 and 452, and binning_4 has 672 and 671.
    double max_shutter_count = 1327;
};

scan_timing scan_timing_of(const readout& mode) {
    // The part of a subarray frame that the window does not change: 6 x 221.4 + 4 x 387.48 + 1318
    // x 14.0 = 21330.32 us.
    constexpr double window_overhead = 0.02133032;
    const int height = mode.window.height;
    const int binned_height = height / 4;
    const auto binned = [&](const scan_timing& by_2, const scan_timing& by_4) {
        return by_binning<scan_timing>(mode.binning, {{2, by_2}, {4, by_4}}).value_or(scan_timing{});
    };
    switch (mode.scan_mode) {
    case 'I': return {normal, 0.5880384};
    case 'O': return {outline, 0.1112044, 452};
    case 'S': return binned({binning_2, 0.2940192}, {binning_4, 0.1579648, 671});
    case 'A':
        // A window row costs its share of a line less the dump it replaces: (221.4 - 14.0) / 2 =
        // 103.7 us at binning 2, and 235.4 / 4 - 14.0 / 2 = 51.85 us at binning 4.
        return binned({subarray_2, height * 103.7_us + window_overhead},
                      {subarray_4, height * 51.85_us + window_overhead, 1327.0 - binned_height});
    // These readouts have rows but a frame time of 0, which the caller has to allow for when it
    // divides.
    default: return binned({binning_2}, {binning_4});
    }
}

} // namespace

regime_timing k2315_31yz_timing(const readout& mode, double exposure_max) {
    const scan_timing scan = scan_timing_of(mode);
    const double frame = scan.frame_time;
    const double max_count = scan.max_shutter_count;
    const line_table lines{scan.rows, std::max(mode.binning, 1), mode.window};

    regime_timing timing{.exposure_max = exposure_max, .exposure_step = line, .max_shutter_count = max_count};
    if (mode.is_external)
        timing.exposure_min = line;
    else
        timing.exposure_min = mode.scan_mode == 'O' ? 104.0_us : 331.4_us;

    // Beyond one frame the exposure grows by whole lines.
    timing.shutter.time_of = [=](double count) {
        // Count max_count + 1 is exactly one frame. With 'S' at binning 2, 1328 lasts 0.2940192 s
        // and 1330 two lines more.
        if (count > max_count)
            return frame + (count - max_count - 1) * line;
        return scan.rows.empty() ? 0 : lines.time_of(count, base_time);
    };
    // Mirrors time_of: a request of one frame or more counts lines past the frame. The size of the
    // whole time is passed along because a difference keeps the rounding error of what it was
    // taken from.
    timing.shutter.count_for = [=](double time) {
        return !exceeds(frame, time) ? max_count + 1 + whole_ceiling((time - frame) / line, time / line)
                                     : lines.steps_exceeding(time - base_time, time);
    };

    timing.frames.time_of = [=](double count) {
        // Frames after the first are stretched to whole lines. With 'O', the second adds 502.28
        // lines, taken as 503, so two frames last 0.2225686 s.
        return frame + whole_ceiling((count - 1) * frame / line) * line;
    };
    // Without a frame time there is nothing to divide by, and the count stays unlimited.
    timing.max_frame_count = frame > 0 ? std::trunc(exposure_max / frame) : HUGE_VAL;

    timing.external = {
        [](double count) { return count * line; },
        [=](double time) { return std::max(whole_ceiling(std::min(time, exposure_max) / line), 1.0); }};
    return timing;
}

} // namespace svpcdig
