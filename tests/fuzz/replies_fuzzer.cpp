// Any option string, and a camera that now and then answers anything at all.
#include "tests/fuzz/caller.h"

namespace {

constexpr std::size_t longest_text = 80; // beyond every reply buffer

std::string any_number(fuzz::input& in) {
    static constexpr const char* oddities[] = {
        "",    " ",   "-",     "+1",     "2147483648", "-2147483649",
        "nan", "inf", "1e308", "-1e999", "0x10",       "99999999999999999999999"};
    return in.one_in(8) ? in.pick(oddities) : std::to_string(in.number());
}

// Numbers as they stand in times, ranges and triples.
std::string any_numbers(fuzz::input& in) {
    static constexpr char separators[] = {',', '.', ':'};
    std::string text = any_number(in);
    for (int more = in.below(6); more > 0; --more) {
        text += in.pick(separators);
        text += any_number(in);
    }
    return text;
}

// Most replies stay true and most false ones keep their echo, or no open would get far.
std::string tamper(fuzz::input& in, const std::string& command, std::string reply) {
    const bool is_query = command.starts_with('?') || command.starts_with('%');
    const std::string echo = command.substr(is_query ? 1 : 0) + ' ';
    switch (in.below(32)) {
    case 20: return {};
    case 21: return in.text(longest_text);
    case 22: return reply + in.text(longest_text);
    case 23: return reply.substr(0, static_cast<std::size_t>(in.below(reply.size() + 1)));
    case 24: return echo + in.text(longest_text);
    case 25:
    case 26: return echo + static_cast<char>(in.number());
    case 27:
    case 28:
    case 29: return echo + any_number(in);
    case 30:
    case 31: return echo + any_numbers(in);
    default: return reply;
    }
}

std::string any_options(fuzz::input& in) {
    std::string options = in.one_in(4) ? in.text(255) : "";
    if (in.one_in(8))
        options += std::string{fuzz::stored_settings} + in.text(longest_text);
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::input in{data, size};
    const std::string options = any_options(in);
    int repeats = 0; // a failure counts only when it outlasts the driver's attempts
    std::string last_command, last_reply;
    const auto filter = [&](const std::string& command, std::string reply) {
        if (command == last_command && repeats > 0) {
            --repeats;
            return last_reply;
        }
        last_command = command;
        last_reply = tamper(in, command, reply);
        repeats = last_reply != reply ? in.below(3) : 0;
        return last_reply;
    };
    fuzz::caller{in, filter}.run(options);
    return 0;
}
