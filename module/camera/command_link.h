// The serial protocol: a command is a line of text, and the camera accepts it by echoing its name.
#pragma once

#include "module/core/thread_error_table.h"
#include "module/port/commport.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace svpcdig {

// Of the texts by which a camera describes itself.
constexpr std::size_t max_text_length = 31;

struct exchange_rules {
    int attempts = 3;
    bool echoes_blank = false; // the echo must include the blank after the name
    std::int32_t unanswered = SIVO_ERR_WRITE_CAMERA_FAILED;
};

constexpr exchange_rules single_attempt{.attempts = 1};

// Seconds from a camera's "minutes:seconds.fraction", of which only the seconds are required.
double parse_time_text(std::string_view text);

// What follows the comma in the reply to query_range.
std::optional<std::string_view> range_maximum(std::string_view range);

// An operation that answers false or nothing has stored the code of its last attempt.
class command_link : public error_reporter {
public:
    void connect(commport& port) { port_ = &port; }

    bool send_command(std::string_view name);
    bool send_command_char(std::string_view name, int letter);
    bool send_command_int(std::string_view name, int number);
    bool send_command_text(std::string_view name, std::string_view text, exchange_rules rules = {});
    // Goes up with every command that the camera accepts, but not with a query.
    unsigned accepted_commands() const { return accepted_commands_; }

    // What follows the name and one separator, which must not be empty.
    std::optional<std::string> query_value(std::string_view name, exchange_rules rules = {});
    std::optional<int> query_char(std::string_view name);
    std::optional<int> query_int(std::string_view name, exchange_rules rules = {});
    std::optional<double> query_time(std::string_view name, exchange_rules rules = {});
    std::optional<double> query_real(std::string_view name);
    std::optional<std::string> query_text(std::string_view name, std::size_t max_length = max_text_length);
    // The limits of a setting, as "minimum,maximum".
    std::optional<std::string> query_range(std::string_view name);

private:
    using reply_check = bool (*)(std::string_view after_echo);

    // Answers what follows the echo and one separator.
    std::optional<std::string> exchange(const std::string& line, std::string_view echo, reply_check is_valid,
                                        exchange_rules rules = {});

    bool accept(bool accepted) {
        accepted_commands_ += accepted ? 1 : 0;
        return accepted;
    }

    commport* port_ = nullptr;
    std::atomic<unsigned> accepted_commands_ = 0; // another thread may send while a block is set
};

} // namespace svpcdig
