// Doubles from a caller or a camera may be anything, so they become integers only through here.
#pragma once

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

} // namespace svpcdig
