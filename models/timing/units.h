// Times are doubles in seconds. These write them in the units of the data sheets.
#pragma once

#include <cmath>
#include <limits>

namespace svpcdig {

constexpr double operator""_ms(long double value) {
    return static_cast<double>(value / 1e3L);
}
constexpr double operator""_us(long double value) {
    return static_cast<double>(value / 1e6L);
}
constexpr double operator""_ns(long double value) {
    return static_cast<double>(value / 1e9L);
}

constexpr double milliseconds_per_second = 1e3;
constexpr double microseconds_per_second = 1e6;
constexpr double nanoseconds_per_second = 1e9;

// 1.001 x 1000 is 1000.9999999999999 in doubles, yet whoever asked for 1.001 s meant 1001 ms.
inline bool is_whole(double units) {
    constexpr double rounding_error = 8 * std::numeric_limits<double>::epsilon();
    return std::abs(units - std::round(units)) <= rounding_error * std::abs(units);
}

// Cuts off a real fraction, but not a rounding error.
inline double whole_part(double units) {
    return is_whole(units) ? std::round(units) : std::trunc(units);
}

} // namespace svpcdig
