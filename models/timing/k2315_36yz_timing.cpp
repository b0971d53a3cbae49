/*
 * Finds the exposure time that a request in seconds turns into. Readout mode, speed and window are
 * first turned into an exposure_values: a minimum, a list of ladders and a timer.
 * quantize_exposure_time then tries these in rising order, and climb picks the rung within the
 * ladder or timer that applies. Full frames take their ladders from fixed tables, while subarrays
 * compute them from the window with the same row times. The ladders must stay sorted, each
 * starting where the one before ends, because the first limit that is not exceeded decides.
 */
#include "models/timing/k2315_36yz_timing.h"

#include "models/timing/count_scale.h"
#include "models/timing/units.h"

#include <cmath>

namespace svpcdig {
namespace {

constexpr double longest_exposure = 42000;
constexpr int sensor_rows = 2624;
constexpr double line = 221.4_us;
constexpr double line_4 = 235.4_us; // at binning 4
constexpr double dump = 14.0_us;
constexpr double timer_step = 10.0_us;
constexpr double tolerant = 1.0_ns;

// The times base + k x step, for requests up to `limit`.
struct ladder {
    // `limit` is itself a rung in the fixed tables, so climbing does not run past it: 0.0004439 s
    // + 1315 x 221.4 us = 0.2915849 s.
    double base, step, limit;
};

// Within one frame the exposure follows the readout, ladder by ladder. Beyond it a timer counts.
struct exposure_values {
    double minimum;
    std::vector<ladder> ladders;
    struct {
        double base, step;
        // Applies in the gap between the last ladder and the timer. At binning 2 and speed 'H',
        // 0.2917 s lies past 0.2916409 but not above 0.29176, and gives 0.29176 s + 1 x 10 us =
        // 0.29177 s.
        double least_count; // for a request that is not above the base
    } timer;
    double tolerance;
};

// A value within rounding error of the request reaches it, so that a time read back and set again stays.
double climb(double base, double step, double request, double tolerance) {
    // The cut quotient is a lower estimate, and the loop corrects it upwards. On the ladder from
    // 443.9 us in steps of 221.4 us, 1000 us gives rung 2, which is 886.7 us, and then rung 3,
    // which is 1108.1 us. Steps must be positive or the loop would not end.
    double rung = std::trunc((request - base) / step);
    while (exceeds(request, rung * step + base + tolerance))
        ++rung;
    return rung * step + base;
}

std::optional<exposure_values> full_frame_values(const k2315_36yz_readout& mode) {
    if (mode.speed != 'H' && mode.speed != 'S')
        return std::nullopt;
    const bool is_fast = mode.speed == 'H';
    // The timer's struct has no name, so decltype spells its type. The first ladder's base serves
    // as the minimum, so `ladders` must not be empty.
    const auto values = [](const std::vector<ladder>& ladders, decltype(exposure_values::timer) timer,
                           double tolerance) {
        return exposure_values{ladders.front().base, ladders, timer, tolerance};
    };

    // clang-format off
    const std::vector<ladder> fast{{0.0004439, line, 0.2915849}, {0.2915849, dump, 0.2916409}};
    const std::vector<ladder> slow{{0.0034799, 3257.4_us, 4.2739313}, {4.2739313, line, 4.2748169}, {4.2748169, dump, 4.2748729}};
    const std::vector<ladder> fast_4{{0.0004579, line_4, 0.1551157}, {0.1551157, dump, 0.1551717}};
    const std::vector<ladder> slow_4{{0.0034939, 3271.4_us, 2.1462609}, {2.1462609, line_4, 2.1467317}, {2.1467317, dump, 2.1467877}};

    // 'I' does not look at the binning. Its timer starts far above the ladders, so at speed 'H' a
    // request of 0.4 s gives 0.58352 s.
    if (mode.scan_mode == 'I')
        return is_fast ? values(fast, {0.58352, 20.0_us, 0}, 0) : values(slow, {8.54998, 20.0_us, 0}, 0);
    if (mode.scan_mode == 'S' && mode.binning == 2)
        return is_fast ? values(fast, {0.29176, timer_step, 1}, 0) : values(slow, {4.27499, timer_step, 1}, tolerant);
    if (mode.scan_mode == 'S' && mode.binning == 4)
        return is_fast ? values(fast_4, {0.15529, timer_step, 1}, tolerant) : values(slow_4, {2.1469, timer_step, 1}, tolerant);
    // clang-format on
    return std::nullopt;
}

std::optional<exposure_values> subarray_values(const k2315_36yz_readout& mode) {
    // Where the ladders end, before the window's own share is added.
    struct row {
        double row_step, slow_overhead;
        double rows_end_at_bottom, dumps_end, rows_end, timer_base;
    };
    const auto sheet =
        by_binning<row>(mode.binning, {
                                          {2, {line, 257.4_us, 0.0011081, 0.0195321, 0.0194761, 0.019643}},
                                          {4, {line_4, 271.4_us, 0.0006933, 0.0191173, 0.0190613, 0.0192282}},
                                      });
    // Held as doubles, so that the sum below can't overflow and shares of a binning keep their
    // fraction.
    const double offset = mode.window.offset;
    const double height = mode.window.height;
    // An empty sheet also covers a binning of 0, so the divisions by the binning below need no
    // test of their own.
    if (!sheet || mode.width < 1 || offset < 0 || height < 1 || offset + height > sensor_rows)
        return std::nullopt;

    constexpr double per_dumped_row = 7.0_us;
    // For a width of 4000 at binning 2 this is 3000 + 257.4 = 3257.4 us, the step of the
    // full-frame table `slow`.
    const double line_time =
        mode.speed == 'S' ? 0.75_us * mode.width + sheet->slow_overhead : sheet->row_step;
    const double window_time = height * line_time / mode.binning;
    // Height 2624 at binning 2 and speed 'H' gives 2624 x 103.7 us = 0.2721088 s. With the
    // 0.0195321 s of the sheet that makes 0.2916409 s, the last limit of `fast`.
    const double window_excess = height * (line_time / mode.binning - per_dumped_row); // over dumping it
    const double dumps_end = window_excess + sheet->dumps_end;
    // Cut to a whole timer step, which takes off less than 10 us. The sheet puts the timer 110.9
    // us above the last ladder, so it still starts beyond it.
    const double timer_base = timer_step * whole_part((window_excess + sheet->timer_base) / timer_step);

    exposure_values values{
        .minimum = 0, .ladders = {}, .timer = {timer_base, timer_step, 0}, .tolerance = tolerant};
    if (offset + height == sensor_rows) {
        constexpr double start = 222.5_us;
        const double window_end = window_time + start;
        const double rows_end = window_time + sheet->rows_end_at_bottom;
        // One rung above the ladder's base, so the base itself is never returned: requests up to
        // the minimum are answered before the ladders are tried.
        values.minimum = line_time + start;
        values.ladders = {{start, line_time, window_end},
                          {window_end, sheet->row_step, rows_end},
                          {rows_end, dump, dumps_end}};
    } else {
        // All 2624 rows at 7.0 us, plus the 222.5 us that the other branch starts from.
        constexpr double all_dumped = 0.0185905;
        // What remains is the dumping of the rows past the window: offset and height of 1000 each
        // leave 624 rows, so 4368 + 222.5 = 4590.5 us.
        const double window_start = all_dumped - per_dumped_row * (offset + height);
        const double window_end = all_dumped - per_dumped_row * offset + window_excess;
        const double rows_end = sheet->rows_end - per_dumped_row * offset + window_excess;
        values.minimum = 236.5_us;
        values.ladders = {{values.minimum, dump, window_start},
                          {window_start, line_time, window_end},
                          {window_end, sheet->row_step, rows_end},
                          {rows_end, dump, dumps_end}};
    }
    return values;
}

} // namespace

double quantize_exposure_time(double request, const k2315_36yz_readout& mode) {
    const auto values = mode.scan_mode == 'A' ? subarray_values(mode) : full_frame_values(mode);
    if (!values || std::isnan(request) || exceeds(request, longest_exposure))
        return 0;
    // A request on a bound, give or take a rounding error, belongs below it.
    if (!exceeds(request, values->minimum))
        return values->minimum;
    // With `fast`, 0.29159 s is past the first limit of 0.2915849 s, so the second ladder takes it
    // and gives 0.2915989 s.
    for (const ladder& range : values->ladders)
        if (!exceeds(request, range.limit))
            return climb(range.base, range.step, request, values->tolerance);

    const auto& timer = values->timer;
    return exceeds(request, timer.base) ? climb(timer.base, timer.step, request, values->tolerance)
                                        : timer.least_count * timer.step + timer.base;
}

} // namespace svpcdig
