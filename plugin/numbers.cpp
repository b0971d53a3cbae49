#include "plugin/numbers.h"

#include "module/core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace imbsivo {
namespace {

template <class T>
std::optional<T> Parse(std::string_view Text) {
    Text.remove_prefix(std::min(Text.find_first_not_of(' '), Text.size()));
    Text = Text.substr(0, Text.find_last_not_of(' ') + 1);
    if (Text.starts_with('+') && !Text.starts_with("+-"))
        Text.remove_prefix(1);

    T Value{};
    const char* const End = Text.data() + Text.size();
    const auto Read = std::from_chars(Text.data(), End, Value);
    if (Read.ec != std::errc{} || Read.ptr != End)
        return std::nullopt;
    return Value;
}

std::string ReplaceFirst(std::string Text, std::string_view Old, std::string_view New) {
    if (const auto At = Text.find(Old); At != std::string::npos)
        Text.replace(At, Old.size(), New);
    return Text;
}

} // namespace

std::int32_t Truncate(double Value) {
    using TLimits = std::numeric_limits<std::int32_t>;
    if (std::isnan(Value))
        return 0;
    return static_cast<std::int32_t>(std::clamp<double>(Value, TLimits::min(), TLimits::max()));
}

std::int32_t WholeMilliseconds(double Seconds) {
    // The module decides by the same rule which of its counts a time ends on, so both agree on it.
    return Truncate(svpcdig::cut_to_units(Seconds, 1000).count);
}

std::optional<std::int32_t> ParseInteger(std::string_view Text) {
    return Parse<std::int32_t>(Text);
}

std::optional<float> ParseReal(std::string_view Text, std::string_view DecimalSeparator) {
    // Where the point is not the separator it groups thousands, and guessing would be out by that much.
    if (DecimalSeparator != "." && Text.find('.') != std::string_view::npos)
        return std::nullopt;
    const auto Value = Parse<float>(ReplaceFirst(std::string{Text}, DecimalSeparator, "."));
    return Value && std::isfinite(*Value) ? Value : std::nullopt;
}

std::string FormatOneDecimal(float Value, std::string_view DecimalSeparator) {
    // Room for a sign, the longest whole part, the point and the decimal.
    std::array<char, std::numeric_limits<float>::max_exponent10 + 4> Text{};
    const auto Written =
        std::to_chars(Text.data(), Text.data() + Text.size(), Value, std::chars_format::fixed, 1);
    return ReplaceFirst({Text.data(), Written.ptr}, ".", DecimalSeparator);
}

} // namespace imbsivo
