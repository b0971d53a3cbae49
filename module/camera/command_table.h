// The camera's settings: sends and queries them, and remembers the last value it accepted or reported.
#pragma once

#include "module/camera/command.h"
#include "module/camera/command_link.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace svpcdig {

// By value_kind: letters are their character code, times are seconds.
using command_value = std::variant<int, double, std::string>;
using command_list = std::initializer_list<command>;

constexpr std::size_t max_text_value_length = 3;

// How a model writes a time. `text` gets one that is finite and not negative, and answers nothing if it is
// too long for the notation.
struct time_notation {
    std::optional<std::string> (*text)(double seconds);
    exchange_rules rules = single_attempt;
};

extern const time_notation decimal_seconds; // "1.500000"

class command_table {
public:
    explicit command_table(command_link& link) : link_{link} {}

    // The remembered values; zero or empty until there is one.
    command_value value(command setting) const;
    int operator[](command setting) const { return std::get<int>(value(setting)); }
    double real(command setting) const { return std::get<double>(value(setting)); }
    std::string text(command setting) const { return std::get<std::string>(value(setting)); }

    // Sends a value and remembers it if the camera accepts.
    bool set(command setting, const command_value& value);
    bool set_if_changed(command setting, const command_value& value);
    // Sends without remembering.
    bool send(command setting, const command_value& value);
    bool resend(command setting) { return send(setting, value(setting)); }
    // Remembers without sending, for what the camera does on its own.
    void assume(command setting, const command_value& value) { command_state_[setting] = value; }

    // Asks the camera and remembers the answers. A list ends at the first failure.
    bool query(command setting);
    bool query_all(command_list settings);
    bool query_supported(command_list settings);
    // Asks without remembering.
    std::optional<command_value> peek(command setting);

    // A setting counts as supported unless the model says it lacks it. Only those who ask are kept from it.
    void mark_absent(command_list settings) { absent_.insert(settings); }
    void mark_present(command_list settings);
    bool supports(command setting) const { return !absent_.contains(setting); }

    void use(const time_notation& notation) { notation_ = notation; }
    bool send_command_real(std::string_view name, double seconds, const time_notation& notation);

private:
    command_link& link_;
    time_notation notation_ = decimal_seconds;
    std::map<command, command_value> command_state_;
    std::set<command> absent_;
};

} // namespace svpcdig
