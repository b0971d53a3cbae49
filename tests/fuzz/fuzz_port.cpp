/*
 * A write stores its command without the carriage return, and the next read hands that command and
 * the camera's own reply to the filter, whose answer is what arrives.
 */
#include "tests/fuzz/fuzz_port.h"

#include "tests/fuzz/fuzz_input.h"

#include <algorithm>

namespace fuzz {

reply_filter accept_everything() {
    return [told = standin::camera_values{}](const std::string& command, std::string reply) mutable {
        if (!command.starts_with('?') && !command.starts_with('%')) {
            // A command "gain 5" is kept under "?gain", so that query later gets "gain 5" back.
            if (const auto blank = command.find(' '); blank != command.npos)
                told['?' + command.substr(0, blank)] = command;
            return command;
        }
        if (const auto found = told.find(command); found != told.end())
            return found->second;
        const std::string name = command.substr(1);
        return reply.starts_with(name) ? reply : name + " 1";
    };
}

bool fuzz_port::write(std::string_view bytes) {
    const auto is_control = [](unsigned char c) { return c < ' '; };
    // The one control character allowed is the closing carriage return, so nothing can follow it.
    require(bytes.ends_with('\r') && std::ranges::count_if(bytes, is_control) == 1, "a write is one command");
    command_ = bytes.substr(0, bytes.size() - 1);
    return direct_port::write(bytes);
}

std::string fuzz_port::read_line(std::size_t length) {
    const std::string reply = filter_(command_, direct_port::read_line(length));
    // Without a carriage return find gives npos, and length alone sets the cut.
    return reply.substr(0, std::min(reply.find('\r'), length));
}

std::int32_t fuzz_port::extended(std::int32_t command, void* param, std::int32_t size) {
    if (!record_reader_)
        record_reader_.emplace();
    return record_reader_->extended(command, param, size);
}

} // namespace fuzz
