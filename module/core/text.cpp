#include "module/core/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace svpcdig {
namespace {

// from_chars takes neither leading blanks nor a plus sign.
std::string_view number_start(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

std::string lower_case(std::string_view text) {
    std::string lower{text};
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

int leading_int(std::string_view text) {
    text = number_start(text);
    int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return value;
}

double leading_real(std::string_view text) {
    text = number_start(text);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

std::string format_real(double value) {
    constexpr int decimals = 6;
    // Room for a sign, the longest whole part, the point and the decimals.
    std::array<char, std::numeric_limits<double>::max_exponent10 + 3 + decimals> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return {text.data(), written.ptr};
}

std::string zero_padded(int value, std::size_t digits) {
    const std::string text = std::to_string(value);
    return std::string(digits - std::min(digits, text.size()), '0') + text;
}

std::string comma_separated(std::span<const int> values) {
    std::string text;
    for (const int value : values) {
        if (!text.empty())
            text += ',';
        text += std::to_string(value);
    }
    return text;
}

int compare_ignoring_case(std::string_view a, std::string_view b) {
    return lower_case(a).compare(lower_case(b));
}

bool match_model_pattern(std::string_view pattern, std::string_view text) {
    for (std::size_t i = 0; i < pattern.size() && pattern[i] != '*'; ++i) {
        const bool matches = pattern[i] == '?' ? i <= text.size() : i < text.size() && pattern[i] == text[i];
        if (!matches)
            return false;
    }
    return true;
}

} // namespace svpcdig
