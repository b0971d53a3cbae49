// The 1344-pixel sensors of the K2315-31WX and W07 and of the K6652.
#include "models/timing/regime_timing.h"
#include "models/timing/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace svpcdig {
namespace {

// In sub-array mode the shutter count runs through the rows below the window at the fast row time, through
// the window at the line time, and through the rows above it at the fast time again.
struct window_timing {
    double first;      // the time of count 1
    double fast, line; // per row outside the window, and inside it
    double second;     // the time of count 2
    int below_end;     // less the window's last row: the last count below the window
    int inside_end;    // less the window's first row: the last count inside it
    int fast_rows;     // less the window's last row: the fast rows before the window
    int inside_origin; // less the window's last row: where the count of window lines starts
    double above;      // the constant share of a time that reaches above the window,
    int above_lines;   // its lines beyond the window's height
    int above_origin;  // and, beyond that height, where its count of fast rows starts
};

count_scale window_scale(const window_timing& t, const readout& mode) {
    const auto binned = [&](std::int64_t rows) {
        const std::int64_t whole_rows = rows / mode.binning;
        return static_cast<double>(whole_rows);
    };
    const double top = binned(mode.window.offset);
    const double height = binned(mode.window.height);
    const double bottom = binned(std::int64_t{mode.window.offset} + mode.window.height);

    const auto time_of = [=](double count) {
        if (count == 1)
            return t.first;
        if (count <= t.below_end - bottom)
            return t.second + (count - 2) * t.fast;
        if (count <= t.inside_end - top)
            return t.first + (t.fast_rows - bottom) * t.fast + (count + bottom - t.inside_origin) * t.line;
        return t.above + (height + t.above_lines) * t.line + (count - height - t.above_origin) * t.fast;
    };
    // The rows that a time covers, and the region it ends in, carry the rounding error of the whole time. A
    // count one too high is not corrected afterwards, as one too low is.
    const auto rows_in = [](double rest, double time, double row) {
        return whole_part(rest / row, time / row);
    };
    // The time jumps where the count enters the window and again where it leaves it, and counting on over a
    // jump at the pace of the rows before it would go far into the window at the first jump. A time within a
    // jump takes the first count after it, the shortest exposure that reaches it.
    const double first_inside = t.below_end + 1 - bottom;
    const double first_above = t.inside_end + 1 - top;
    return rounding_up(time_of, [=](double time) {
        if (exceeds(time_of(2), time))
            return 1.0;
        if (exceeds(time_of(first_inside), time))
            return std::min(rows_in(time - t.second, time, t.fast) + 2, first_inside);
        if (exceeds(time_of(first_above), time))
            return std::min(rows_in(time - t.first - (t.fast_rows - bottom) * t.fast, time, t.line) +
                                t.inside_origin - bottom,
                            first_above);
        return rows_in(time - t.above - (height + t.above_lines) * t.line, time, t.fast) + height +
               t.above_origin;
    });
}

double max_shutter_count(int binning) {
    return by_binning<double>(binning, {{1, 1055}, {2, 535}, {4, 266}, {8, 137}, {binning_8_by_16, 67}})
        .value_or(0);
}

} // namespace

regime_timing k2315_31wx_timing(const readout& mode) {
    struct row {
        double frame_time, max_frame_count;
        struct {
            int lines, fast_rows; // each with the window's height added or taken off
            double overhead;
        } window_frame;
        window_timing window;
    };
    constexpr double first = 138.75_us;
    // clang-format off
    const auto sheet = by_binning<row>(mode.binning, {
        {1, {0.1197,  90,  {5, 1051, 0},        {first, 7.0529_us, 113.38_us, 153.39_us,  1036, 1037, 1035, 1036, 40.01_us, 4, 3}}},
        {2, {0.06077, 180, {4, 531, 99.012_us}, {first, 15.19_us,  113.38_us, 153.39_us,  525,  526,  524,  525,  139.6_us, 3, 3}}},
        {4, {0.03442, 325, {1, 264, 439.1_us},  {first, 30.381_us, 128.58_us, 169.2_us,   262,  263,  261,  262,  381.5_us, 1, 3}}},
        {8, {0.02207, 534, {1, 135, 439.4_us},  {first, 61.306_us, 159.5_us,  200.121_us, 135,  136,  134,  135,  412.7_us, 1, 3}}},
    });
    // clang-format on

    constexpr line_timing external{first, 113.38_us};
    regime_timing timing{.exposure_min = first, .external = line_scale(external)};
    if (mode.is_external)
        timing.exposure_step = external.line;
    if (!sheet)
        return timing;

    const window_timing& window = sheet->window;
    if (!mode.is_external)
        timing.exposure_step = window.fast;
    timing.max_shutter_count = max_shutter_count(mode.binning);
    if (mode.is_subarray()) {
        const int whole_rows = mode.window.height / mode.binning;
        const double rows = whole_rows;
        const double frame_time = (rows + sheet->window_frame.lines) * window.line +
                                  (sheet->window_frame.fast_rows - rows) * window.fast +
                                  sheet->window_frame.overhead;
        timing.shutter = window_scale(window, mode);
        timing.set_frames(frame_time, std::trunc(timing.exposure_max / frame_time));
    } else {
        timing.shutter = line_scale({first, window.line});
        timing.set_frames(sheet->frame_time, sheet->max_frame_count);
    }
    return timing;
}

regime_timing k6652_timing(const readout& mode) {
    struct row {
        double max, step, frame_time, max_frame_count;
        line_timing lines;
    };
    // clang-format off
    const auto sheet = by_binning<row>(mode.binning, {
        {1, {1.0773, 7.595_us,  119.7_ms, 9,  {150.1_us, 113.4_us}}},
        {2, {1.0926, 15.191_us, 60.7_ms,  18, {150.1_us, 113.4_us}}},
        {4, {1.0976, 30.381_us, 34.3_ms,  33, {165.2_us, 128.5_us}}},
        {8, {1.166,  60.764_us, 22.0_ms,  54, {199.7_us, 159.5_us}}},
    });
    const auto window = by_binning<window_timing>(mode.binning, {
        {1, {150.15_us, 7.595_us,  113.38_us, 157.73_us, 1036, 1037, 1035, 1036, 44.35_us,  4, 5}},
        {2, {150.15_us, 15.191_us, 113.38_us, 165.33_us, 524,  527,  523,  524,  51.946_us, 4, 5}},
        {4, {180.53_us, 30.382_us, 128.58_us, 169.2_us,  262,  263,  263,  264,  82.327_us, 4, 5}},
        {8, {241.29_us, 60.764_us, 158.96_us, 302.05_us, 135,  136,  135,  136,  112.71_us, 4, 5}},
    });
    // clang-format on

    const bool has_binned_lines = sheet && mode.is_subarray() && mode.binning >= 4;
    const line_timing external = has_binned_lines ? sheet->lines : line_timing{150.1_us, 113.38_us};
    regime_timing timing{.exposure_min = 150.1_us, .exposure_max = 1, .external = line_scale(external)};
    if (mode.is_external)
        timing.exposure_step = external.line;
    if (!sheet || !window)
        return timing;

    if (!mode.is_external) {
        timing.exposure_max = sheet->max;
        timing.exposure_step = sheet->step;
    }
    timing.max_shutter_count = max_shutter_count(mode.binning);
    if (mode.is_subarray()) {
        const double family_frame_time = k2315_31_timing(mode).frames.time_of(1);
        timing.shutter = window_scale(*window, mode);
        timing.set_frames(sheet->frame_time, std::trunc(timing.exposure_max / family_frame_time));
    } else {
        timing.shutter = line_scale(sheet->lines);
        timing.set_frames(sheet->frame_time, sheet->max_frame_count);
    }
    return timing;
}

regime_timing k6652_71f_timing(const readout& mode) {
    struct row {
        line_timing lines;
        double frame_time, max;
    };
    constexpr line_timing unbinned{4.45_us, 77.35_us};
    const auto sheet =
        by_binning<row>(mode.binning, {
                                          {1, {unbinned, 81.6816_ms, 5353.003656}},
                                          {2, {{8.85_us, 81.75_us}, 43.818_ms, 2871.61263}},
                                          {4, {{17.7_us, 90.55_us}, 24.4485_ms, 1602.2324475}},
                                          {8, {{35.3_us, 108.15_us}, 14.7084_ms, 963.914994}},
                                          {binning_8_by_16, {{70.5_us, 143.35_us}, 9.7478_ms, 638.822073}},
                                      });

    regime_timing timing{.exposure_min = unbinned.first, .exposure_max = 1, .external = line_scale(unbinned)};
    if (sheet) {
        timing.exposure_max = sheet->max;
        timing.exposure_step = sheet->lines.line;
        timing.shutter = line_scale(sheet->lines);
        timing.max_shutter_count = max_shutter_count(mode.binning);
        timing.set_frames(sheet->frame_time, 65535);
    }
    if (mode.is_external) {
        timing.exposure_max = 10;
        timing.exposure_step = unbinned.line;
    }
    return timing;
}

} // namespace svpcdig
