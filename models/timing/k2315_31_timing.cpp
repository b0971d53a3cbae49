// The 1280-pixel sensors of the K2315-31 and its QTM.
#include "models/timing/regime_timing.h"
#include "models/timing/units.h"

#include <algorithm>
#include <cmath>

namespace svpcdig {
namespace {

// The camera's counts go with these very doubles, whose last bit differs from that of 106.9_us.
constexpr double microseconds(double value) {
    // Multiplying by 0.001 twice can round differently from multiplying once by 1e-6, so the form
    // of this product is part of the result.
    return value * 0.001 * 0.001;
}
constexpr double first_line = microseconds(132.1);
constexpr double line = microseconds(106.9);
// Estimates of a count divide by this, while the times multiply by `line`. The two need not agree
// in the last bit, so neither can stand in for the other.
constexpr double line_divisor = 0.0001069;

count_scale plain_lines() {
    // 300 us gives trunc(167.9 / 106.9) + 1 = 2, which lasts 239.0 us and falls short, so
    // rounding_up makes it 3. No limit is applied here; the limits stand beside the scale in the
    // table of k2315_31_timing.
    return rounding_up([](double count) { return (count - 1) * line + first_line; },
                       [](double time) { return std::trunc((time - first_line) / line_divisor) + 1; });
}

// From binning 4 on, the first two counts have times of their own.
constexpr double binned_first = microseconds(132.07);
constexpr double binned_second = microseconds(238.95);

count_scale binned_lines(double line_time, double divisor) {
    return rounding_up(
        [=](double count) {
            if (count == 1)
                return binned_first;
            return count == 2 ? binned_second : (count - 1) * line_time + binned_second;
        },
        [=](double time) {
            // Below the second time the estimate is 1, and rounding_up lifts it to 2 for a request
            // such as 200 us, which exceeds the 132.07 us of count 1.
            return time >= binned_second ? std::trunc((time - binned_second) / divisor) + 1 : 1;
        });
}

constexpr line_timing qtm_lines{142.528_us, 112.132_us};
constexpr double qtm_second = 254.66_us;

count_scale qtm_plain_lines(double max_count) {
    // Gives the nearest count, not the next one up. Of the 1.5, 1 is there because counts start at
    // 1, and 0.5 turns cutting off into rounding: 0.4 of a line past the first time gives 1.9, so
    // 1, and 0.6 gives 2.1, so 2.
    return {line_scale(qtm_lines).time_of, [=](double time) {
                return std::clamp(whole_part((time - qtm_lines.first) / qtm_lines.line + 1.5), 1.0,
                                  max_count);
            }};
}

// Halfway, or a rounding error beyond it, is nearer the shorter time.
bool is_nearer(double time, double shorter, double longer) {
    return !exceeds(time, (shorter + longer) / 2);
}

count_scale qtm_binned_lines(double line_time, double max_count) {
    const auto time_of = [=](double count) {
        return count == 1 ? qtm_lines.first : (count - 2) * line_time + qtm_second;
    };
    return {time_of, [=](double time) {
                // The step from count 1 to count 2 is 112.132 us and not `line_time`, so these two
                // are settled by their midpoints before the even grid is used.
                for (const double count : {1, 2})
                    if (is_nearer(time, time_of(count), time_of(count + 1)))
                        return count;
                // At binning 4, 400 us gives 145.34 / 123.488 + 2.5 = 3.68, so 3. The lower bound
                // is 3 because the loop has dealt with 1 and 2, and std::clamp needs a `max_count`
                // of at least that.
                return std::clamp(whole_part((time - qtm_second) / line_time + 2.5), 3.0, max_count);
            }};
}

// At binning 8 the last two counts are off the grid as well.
count_scale qtm_binning_8_lines(double line_time, double max_count) {
    constexpr double last_regular = 130;
    constexpr double last_but_one_time = 0.019132;
    constexpr double last_time = 0.019278;
    const count_scale regular = qtm_binned_lines(line_time, max_count);
    return {[=](double count) {
                if (count == last_regular + 1)
                    return last_but_one_time;
                return count == last_regular + 2 ? last_time : regular.time_of(count);
            },
            [=](double time) {
                // Count 130 lasts 18.985668 ms, so the border to 131 is at 19.058834 ms, and the
                // next one at 19.205 ms. A request of 19.1 ms lies between them and gives 131.
                // Longer ones end at 132.
                if (is_nearer(time, regular.time_of(last_regular), last_but_one_time))
                    return regular.count_for(time);
                return last_regular + (is_nearer(time, last_but_one_time, last_time) ? 1 : 2);
            }};
}

} // namespace

// table_timing in k5138_timing.cpp also takes its shortest exposure, step and external scale from
// here, so a change to those reaches the K5138 too.
regime_timing k2315_31_timing(const readout& mode) {
    struct row {
        double min, step;
        count_scale shutter;
        double max_shutter_count, frame_time, max_frame_count;
    };
    constexpr double line_8 = microseconds(141.6);
    const auto sheet = by_binning<row>(
        mode.binning, {
                          {1, {first_line, line, plain_lines(), 1039, 0.1112, 90}},
                          {2, {first_line, line, plain_lines(), 519, 0.0556, 180}},
                          {4, {binned_first, line, binned_lines(line, line_divisor), 260, 0.03442, 325}},
                          {8, {binned_first, line_8, binned_lines(line_8, line_8), 133, 0.02207, 534}},
                      });

    regime_timing timing{.external = plain_lines()};
    // For a binning without a row the defaults of regime_timing stay, and just the external scale
    // is set.
    if (sheet) {
        timing.exposure_min = sheet->min;
        timing.exposure_step = sheet->step;
        timing.shutter = sheet->shutter;
        timing.max_shutter_count = sheet->max_shutter_count;
        timing.set_frames(sheet->frame_time, sheet->max_frame_count);
    }
    return timing;
}

regime_timing k2315_31qtm_timing(const readout& mode) {
    struct row {
        count_scale shutter;
        double frame_time, max_frame_count;
    };
    // Binning 1 goes with 'N' and the others with 'S'. Any other pair is looked up as binning 0,
    // which has no row.
    const bool is_in_table = mode.scan_mode == (mode.binning == 1 ? 'N' : 'S');
    const auto sheet =
        by_binning<row>(is_in_table ? mode.binning : 0,
                        {
                            {1, {qtm_plain_lines(1056), 0.1184202735508319, 90}},
                            {2, {qtm_plain_lines(522), 0.05854012632959262, 180}},
                            {4, {qtm_binned_lines(123.488_us, 262), 0.032320098253098686, 325}},
                            {8, {qtm_binning_8_lines(146.336_us, 133), 0.019390028483951844, 534}},
                        });

    regime_timing timing{.external = qtm_plain_lines(max_external_count)};
    if (sheet) {
        timing.shutter = sheet->shutter;
        timing.set_frames(sheet->frame_time, sheet->max_frame_count);
        // Assigned after set_frames, so that rounding to the nearest frame count is what remains.
        // The numbers are copied into the lambda because `sheet` ends with this function: at
        // binning 1, 0.3 s is 2.53 frames and gives 3.
        timing.frames.count_for = [frame = sheet->frame_time, max = sheet->max_frame_count](double time) {
            return std::clamp(nearest_whole(time / frame), 1.0, max);
        };
    }
    return timing;
}

} // namespace svpcdig
