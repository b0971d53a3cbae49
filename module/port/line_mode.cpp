#include "module/port/line_mode.h"

#include <algorithm>
#include <charconv>

namespace svpcdig {
namespace {

using platform::parity;
using platform::stop_bits;

constexpr std::uint32_t baud_unit = 100;

// Reads as scanf does, but a host with a decimal comma still gets its 1.5 stop bits.
class scanner {
public:
    explicit scanner(std::string_view text) : rest_(text) {}

    bool skip(char expected) {
        const bool found = rest_.starts_with(expected);
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    bool letter(char& value) {
        if (rest_.empty())
            return false;
        value = rest_.front();
        return skip(value);
    }

    template <class Number>
    bool number(Number& value) {
        rest_.remove_prefix(std::min(rest_.find_first_not_of(" \t\n\v\f\r"), rest_.size()));
        skip('+');
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return error == std::errc{};
    }

private:
    std::string_view rest_;
};

parity parity_of(char letter) {
    switch (letter) {
    case 'O':
    case 'o': return parity::odd;
    case 'E':
    case 'e': return parity::even;
    case 'M':
    case 'm': return parity::mark;
    case 'S':
    case 's':
    case ' ': return parity::space;
    default: return parity::none;
    }
}

stop_bits stop_bits_of(double count) {
    if (count == 1.5)
        return stop_bits::one_and_a_half;
    return count == 2.0 ? stop_bits::two : stop_bits::one;
}

} // namespace

std::optional<platform::line_settings> parse_line_mode(std::string_view text) {
    int speed = 0;
    char parity_letter = 0;
    int data_bits = 0;
    double stop_count = 0;
    scanner in{text};
    if (!(in.number(speed) && in.skip(',') && in.letter(parity_letter) && in.skip(',') &&
          in.number(data_bits) && in.skip(',') && in.number(stop_count)))
        return std::nullopt;
    return platform::line_settings{.baud_rate = static_cast<std::uint32_t>(speed) * baud_unit,
                                   .data_bits = static_cast<std::uint8_t>(data_bits),
                                   .parity = parity_of(parity_letter),
                                   .stop_bits = stop_bits_of(stop_count)};
}

} // namespace svpcdig
