#include "models/timing/line_table.h"

#include "module/core/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace svpcdig {

line_table::line_table(std::span<const timing_row> rows, int divisor, vertical_window window) {
    for (const timing_row& row : rows) {
        const std::int64_t repeats = row.base + std::int64_t{row.per_offset} * window.offset / divisor +
                                     std::int64_t{row.per_height} * window.height / divisor;
        run lines{.repeats = static_cast<double>(repeats), .line_times = {}, .period = 0};
        for (const double line_time : row.line_time) {
            if (line_time > 0)
                lines.line_times.insert(lines.line_times.begin(), line_time);
            lines.period += line_time;
        }
        total_steps_ += lines.steps();
        total_time_ += lines.time();
        runs_.insert(runs_.begin(), lines);
    }
}

line_table line_table::reversed() const {
    line_table backwards = *this;
    std::reverse(backwards.runs_.begin(), backwards.runs_.end());
    for (run& lines : backwards.runs_)
        std::reverse(lines.line_times.begin(), lines.line_times.end());
    return backwards;
}

double line_table::time_of(double steps, double start) const {
    double time = start;
    for (const run& lines : runs_) {
        if (steps < lines.steps()) {
            const auto steps_per_repeat = static_cast<double>(lines.line_times.size());
            const double repeats = std::trunc(steps / steps_per_repeat);
            time += repeats * lines.period;
            steps -= repeats * steps_per_repeat;
            for (const double line_time : lines.line_times)
                if (steps-- > 0)
                    time += line_time;
            break;
        }
        time += lines.time();
        steps -= lines.steps();
        if (steps == 0)
            break;
    }
    return time;
}

// Counts the whole runs that `time` covers, and leaves the rest of it to `steps_within` the next. What is
// left of `time` carries the rounding error of `size`: a rest that small is no time, and a rest that close
// to whole lines is those lines, so a time that ends where a line ends is counted as the camera counts it.
template <class Finish>
double line_table::count_steps(double time, double size, Finish steps_within) const {
    size = std::max(std::abs(time), std::abs(size));
    if (!is_above_zero(time, size))
        return 1;
    double steps = 0;
    for (const run& lines : runs_) {
        if (!is_above_zero(time - lines.time(), size))
            return steps + steps_within(lines, time, size);
        time -= lines.time();
        steps += lines.steps();
    }
    return steps;
}

double line_table::steps_reaching(double time, double size) const {
    return count_steps(time, size, [](const run& lines, double rest, double error_size) {
        const double repeats = whole_part(rest / lines.period, error_size / lines.period);
        double steps = repeats * static_cast<double>(lines.line_times.size());
        rest -= repeats * lines.period;
        for (const double line_time : lines.line_times) {
            if (is_above_zero(rest, error_size))
                ++steps;
            rest -= line_time;
        }
        return steps;
    });
}

double line_table::steps_exceeding(double time, double size) const {
    return count_steps(time, size, [](const run& lines, double rest, double error_size) {
        return whole_part(rest / lines.period, error_size / lines.period) + 1;
    });
}

} // namespace svpcdig
