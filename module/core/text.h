// Texts and numbers as C reads and writes them, but whatever the host's locale is.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace svpcdig {

// Like atoi and atof: blanks and a sign may lead, reading stops where the number ends, and no number is 0.
// An integer beyond the range of int becomes the nearest int; such a real becomes 0.
int leading_int(std::string_view text);
double leading_real(std::string_view text);

// Six decimals, as "%f" writes them.
std::string format_real(double value);
// At least `digits` digits, as "%03d" writes them. `value` is not negative.
std::string zero_padded(int value, std::size_t digits);
// "1,2,3"
std::string comma_separated(std::span<const int> values);

// Negative, zero or positive, like strcmp on the lower-case texts.
int compare_ignoring_case(std::string_view a, std::string_view b);

// A pattern matches every text that begins with it. '?' stands for any character or the end of the text,
// and '*' ends the pattern.
bool match_model_pattern(std::string_view pattern, std::string_view text);

} // namespace svpcdig
