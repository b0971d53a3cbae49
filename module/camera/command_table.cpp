#include "module/camera/command_table.h"

#include "module/core/text.h"

#include <algorithm>
#include <cmath>

namespace svpcdig {

constinit const time_notation decimal_seconds{
    [](double seconds) -> std::optional<std::string> { return format_real(seconds); }};

command_value command_table::value(command setting) const {
    if (const auto known = command_state_.find(setting); known != command_state_.end())
        return known->second;
    switch (setting.kind) {
    case value_kind::real:
    case value_kind::time: return 0.0;
    case value_kind::text: return std::string{};
    default: return 0;
    }
}

bool command_table::send(command setting, const command_value& value) {
    const std::string_view name = setting.set_name;
    switch (setting.kind) {
    case value_kind::letter: return link_.send_command_char(name, std::get<int>(value));
    case value_kind::integer: return link_.send_command_int(name, std::get<int>(value));
    case value_kind::text: return link_.send_command_text(name, std::get<std::string>(value));
    default: return send_command_real(name, std::get<double>(value), notation_);
    }
}

bool command_table::send_command_real(std::string_view name, double seconds, const time_notation& notation) {
    const bool is_time = std::isfinite(seconds) && seconds >= 0;
    const auto text = is_time ? notation.text(std::abs(seconds)) : std::nullopt; // abs: no "-0.000000"
    if (!text)
        return link_.set_error(SIVO_ERR_INVALID_PARAMETER);
    return link_.send_command_text(name, *text, notation.rules);
}

bool command_table::set(command setting, const command_value& value) {
    if (!send(setting, value))
        return false;
    assume(setting, value);
    return true;
}

bool command_table::set_if_changed(command setting, const command_value& value) {
    return value == this->value(setting) || set(setting, value);
}

std::optional<command_value> command_table::peek(command setting) {
    switch (setting.kind) {
    case value_kind::letter: return link_.query_char(setting.name);
    case value_kind::integer: return link_.query_int(setting.name);
    case value_kind::real: return link_.query_real(setting.name);
    case value_kind::time: return link_.query_time(setting.name);
    default: return link_.query_text(setting.name, max_text_value_length);
    }
}

bool command_table::query(command setting) {
    const auto answer = peek(setting);
    if (answer)
        assume(setting, *answer);
    return answer.has_value();
}

bool command_table::query_all(command_list settings) {
    return std::all_of(settings.begin(), settings.end(), [this](command each) { return query(each); });
}

bool command_table::query_supported(command_list settings) {
    return std::all_of(settings.begin(), settings.end(),
                       [this](command each) { return !supports(each) || query(each); });
}

void command_table::mark_present(command_list settings) {
    for (const command setting : settings)
        absent_.erase(setting);
}

} // namespace svpcdig
