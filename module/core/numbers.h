// Doubles from a caller or a camera may be anything, so they become integers only through here.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace svpcdig {

// Truncates toward zero. Nothing for a value beyond the range of int or not a number.
inline std::optional<int> to_int(double value) {
    using limits = std::numeric_limits<int>;
    if (value >= limits::min() && value <= limits::max())
        return static_cast<int>(value);
    return std::nullopt;
}

// What a few steps of double arithmetic may be off by, for numbers of `size`. An infinite request is
// nothing like a whole number, and leaves no rounding error to forgive.
inline double rounding_error(double size) {
    return std::isfinite(size) ? 8 * std::numeric_limits<double>::epsilon() * std::abs(size) : 0;
}

// 1.001 x 1000 is 1000.9999999999999 in doubles, yet whoever asked for 1.001 s meant 1001 ms. A value
// that is what is left of a larger one, as the lines of a time beyond the whole runs before them, carries
// the rounding error of that larger `size`.
inline bool is_whole(double units, double size) {
    return std::abs(units - std::round(units)) <= rounding_error(size);
}
inline bool is_whole(double units) {
    return is_whole(units, units);
}

// A whole number within rounding error of `units` is that number; otherwise `cut` of it stands.
inline double whole_or(double units, double size, double cut) {
    return is_whole(units, size) ? std::round(units) : cut;
}

// Cuts off a real fraction, but not a rounding error.
inline double whole_part(double units, double size) {
    return whole_or(units, size, std::trunc(units));
}
inline double whole_part(double units) {
    return whole_part(units, units);
}

// Rounds a real fraction up, but not a rounding error.
inline double whole_ceiling(double units, double size) {
    return whole_or(units, size, std::ceil(units));
}
inline double whole_ceiling(double units) {
    return whole_ceiling(units, units);
}

// Rounds a real fraction down, but not a rounding error.
inline double whole_floor(double units) {
    return whole_or(units, units, std::floor(units));
}

// Rounds to the nearest whole number, halves up: 500.5 ms is 501 ms even when the doubles make it
// 500.49999999999994.
inline double nearest_whole(double units) {
    return whole_part(units + 0.5);
}

// A time as a whole count of a unit (milliseconds, microseconds or nanoseconds), a real fraction of it cut.
// Each product of the time with a unit rounds on its own, so a time within rounding error of whole seconds,
// milliseconds, microseconds or nanoseconds is that, and is taken so in every unit, even where another
// product happens to fall just outside its rounding error. So every camera, whatever unit it is told, and
// the plug-in, which counts milliseconds, agree on where such a time ends.
struct whole_units {
    double count;
    bool is_whole; // no fraction was cut
};
inline whole_units cut_to_units(double seconds, double units_per_second) {
    constexpr double finest = 1e9; // nanoseconds, the finest unit that a camera is told
    for (double unit = 1; unit <= finest; unit *= 1000) {
        if (!is_whole(seconds * unit))
            continue;
        const double whole = std::round(seconds * unit);
        if (unit <= units_per_second)
            return {whole * (units_per_second / unit), true};
        const double per_count = unit / units_per_second;
        const double count = std::trunc(whole / per_count);
        return {count, count * per_count == whole};
    }
    return {std::trunc(seconds * units_per_second), false};
}

// Whether `value` is above 0 by more than the rounding error of numbers of `size`: what is left of a time
// after taking off exactly as much as it holds is no time.
inline bool is_above_zero(double value, double size) {
    return value > rounding_error(size);
}

// Whether `value` is greater than `bound` by more than their rounding error, or that of a larger `size`
// that they are what is left of.
inline bool exceeds(double value, double bound, double size = 0) {
    return is_above_zero(value - bound, std::max({std::abs(value), std::abs(bound), std::abs(size)}));
}

// Whether two times differ by no more than their rounding error, or that of `size`.
inline bool is_same(double value, double other, double size = 0) {
    return !exceeds(value, other, size) && !exceeds(other, value, size);
}

} // namespace svpcdig
