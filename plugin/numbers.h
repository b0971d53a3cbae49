// Numbers on their way between the camera, the host and the user, whatever the host's C locale is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace imbsivo {

// Towards zero. A number out of range becomes the nearest integer there is, and NaN becomes 0.
std::int32_t Truncate(double Value);

// Rounded down, but a time that misses a whole millisecond only by a rounding error is that millisecond.
std::int32_t WholeMilliseconds(double Seconds);

// Nothing unless the whole text, blanks around it aside, is a decimal number that the type can hold.
std::optional<std::int32_t> ParseInteger(std::string_view Text);
std::optional<float> ParseReal(std::string_view Text, std::string_view DecimalSeparator);

std::string FormatOneDecimal(float Value, std::string_view DecimalSeparator);

} // namespace imbsivo
