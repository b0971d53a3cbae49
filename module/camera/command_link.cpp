#include "module/camera/command_link.h"

#include "module/core/text.h"

#include <algorithm>
#include <climits>

namespace svpcdig {
namespace {

constexpr std::size_t max_command_length = 254; // without its carriage return
constexpr std::size_t max_reply_length = 49;

// A carriage return in a caller's letter or text would end the command and begin another.
bool is_control(char c) {
    return (c >= '\0' && c < ' ') || c == '\x7F';
}

bool anything(std::string_view /*after_echo*/) {
    return true;
}

bool separator_and_value(std::string_view after_echo) {
    return after_echo.size() >= 2;
}

bool blank(std::string_view after_echo) {
    return after_echo.starts_with(' ');
}

bool blanks_and_value(std::string_view after_echo) {
    return blank(after_echo) && after_echo.find_first_not_of(' ') != std::string_view::npos;
}

std::string question(std::string_view name, char mark = '?') {
    return mark + std::string{name};
}

} // namespace

double parse_time_text(std::string_view text) {
    text = text.substr(0, text.find_first_of("\r\n;"));
    const std::size_t point = std::min(text.find('.'), text.size());

    std::string_view seconds = text.substr(0, point);
    double minutes = 0;
    if (const std::size_t colon = seconds.find(':'); colon != std::string_view::npos) {
        minutes = leading_int(seconds);
        seconds.remove_prefix(colon + 1);
    }

    double fraction = 0;
    double place = 10;
    for (std::size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        fraction += (text[i] - '0') / place;
        place *= 10;
    }
    return minutes * 60 + leading_int(seconds) + fraction;
}

std::optional<std::string_view> range_maximum(std::string_view range) {
    const std::size_t comma = range.find(',');
    return comma != std::string_view::npos ? std::optional{range.substr(comma + 1)} : std::nullopt;
}

std::optional<std::string> command_link::exchange(const std::string& line, std::string_view echo,
                                                  reply_check is_valid, exchange_rules rules) {
    if (line.size() > max_command_length || std::any_of(line.begin(), line.end(), is_control)) {
        set_error(SIVO_ERR_INVALID_PARAMETER);
        return std::nullopt;
    }

    std::int32_t error = 0;
    for (int attempt = 0; attempt < rules.attempts; ++attempt) {
        if (!port_->write(line + '\r')) {
            error = SIVO_ERR_WRITE_CAMERA_FAILED;
            continue;
        }
        const std::string reply = port_->read_line(max_reply_length);
        if (reply.starts_with(echo) && is_valid(std::string_view{reply}.substr(echo.size())))
            return reply.substr(std::min(echo.size() + 1, reply.size()));
        error = reply.empty() ? rules.unanswered : SIVO_ERR_READ_CAMERA_FAILED;
    }
    set_error(error);
    return std::nullopt;
}

bool command_link::send_command(std::string_view name) {
    return accept(exchange(std::string{name}, name, anything).has_value());
}

bool command_link::send_command_char(std::string_view name, int letter) {
    if (letter < 0 || letter > UCHAR_MAX)
        return set_error(SIVO_ERR_INVALID_PARAMETER);
    return send_command_text(name, std::string(1, static_cast<char>(letter)));
}

bool command_link::send_command_int(std::string_view name, int number) {
    return send_command_text(name, std::to_string(number));
}

bool command_link::send_command_text(std::string_view name, std::string_view text, exchange_rules rules) {
    const std::string head = std::string{name} + ' ';
    return accept(
        exchange(head + std::string{text}, rules.echoes_blank ? head : name, anything, rules).has_value());
}

std::optional<std::string> command_link::query_value(std::string_view name, exchange_rules rules) {
    return exchange(question(name), name, separator_and_value, rules);
}

std::optional<int> command_link::query_char(std::string_view name) {
    const auto value = query_value(name);
    return value ? std::optional<int>{static_cast<unsigned char>(value->front())} : std::nullopt;
}

std::optional<int> command_link::query_int(std::string_view name, exchange_rules rules) {
    const auto value = query_value(name, rules);
    return value ? std::optional{leading_int(*value)} : std::nullopt;
}

std::optional<double> command_link::query_time(std::string_view name, exchange_rules rules) {
    const auto value = query_value(name, rules);
    return value ? std::optional{std::max(parse_time_text(*value), 0.0)} : std::nullopt;
}

std::optional<double> command_link::query_real(std::string_view name) {
    const auto value = exchange(question(name), name, blanks_and_value);
    return value ? std::optional{leading_real(*value)} : std::nullopt;
}

std::optional<std::string> command_link::query_text(std::string_view name, std::size_t max_length) {
    const auto value = exchange(question(name), name, blank);
    return value ? std::optional{value->substr(0, max_length)} : std::nullopt;
}

std::optional<std::string> command_link::query_range(std::string_view name) {
    return exchange(question(name, '%'), name, blank);
}

} // namespace svpcdig
