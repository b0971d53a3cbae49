// Times are doubles in seconds. These write them in the units of the data sheets.
#pragma once

#include "module/core/numbers.h"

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

} // namespace svpcdig
