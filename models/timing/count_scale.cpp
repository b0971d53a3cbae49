#include "models/timing/count_scale.h"

#include "module/core/numbers.h"

#include <cmath>
#include <limits>

namespace svpcdig {

count_scale rounding_up(const count_scale::conversion& time_of, const count_scale::conversion& estimate) {
    return {time_of, [=](double time) {
                const double count = estimate(time);
                return exceeds(time, time_of(count)) ? count + 1 : count;
            }};
}

count_scale line_scale(line_timing timing) {
    return rounding_up([=](double count) { return (count - 1) * timing.line + timing.first; },
                       [=](double time) { return std::trunc((time - timing.first) / timing.line) + 1; });
}

count_scale frame_scale(double frame_time, double max_count) {
    // A block can leave the window or the line without length. No count then reaches the time asked for,
    // and the request is refused as invalid.
    if (frame_time <= 0)
        return {.count_for = [](double) { return std::numeric_limits<double>::quiet_NaN(); }};
    return {[=](double count) { return count * frame_time; },
            [=](double time) {
                const double count = whole_part(time / frame_time);
                return exceeds(time, count * frame_time) && count < max_count ? count + 1 : count;
            }};
}

} // namespace svpcdig
