// Cameras expose for a count of lines or frames. A scale converts between such counts and seconds.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace svpcdig {

// Counts are whole numbers held in doubles, so that no request can overflow them on the way.
struct count_scale {
    using conversion = std::function<double(double)>;

    conversion time_of = [](double) { return 0.0; };
    conversion count_for{}; // empty for a readout that the camera's tables do not cover
};

// A scale whose count is `estimate`, or one more if that falls short of the time asked for by more than a
// rounding error: the time of a count, however the caller wrote it, gives that count.
count_scale rounding_up(const count_scale::conversion& time_of, const count_scale::conversion& estimate);

// Count 1 lasts `first`, and every further count adds a `line`.
struct line_timing {
    double first;
    double line;
};
count_scale line_scale(line_timing timing);

// Whole frames, rounded up as far as `max_count`.
count_scale frame_scale(double frame_time, double max_count);

// The row of a data sheet's table for a binning.
template <class Row>
std::optional<Row> by_binning(int binning, std::initializer_list<std::pair<int, Row>> rows) {
    for (const auto& [factor, row] : rows)
        if (factor == binning)
            return row;
    return std::nullopt;
}

} // namespace svpcdig
