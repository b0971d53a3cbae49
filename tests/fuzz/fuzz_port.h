// A port on which a fuzzer has the last word about the simulated camera's replies.
#pragma once

#include "module/port/commport_serial.h"
#include "tests/support/rig/direct_port.h"

#include <functional>
#include <optional>

namespace fuzz {

// From a command and the simulated camera's reply to the reply that arrives. Empty is silence.
using reply_filter = std::function<std::string(const std::string& command, std::string reply)>;

// A camera that accepts every command, and answers every query with what it was last told.
reply_filter accept_everything();

class fuzz_port final : public support::direct_port {
public:
    fuzz_port(standin::camera& camera, reply_filter filter)
        : direct_port{camera}, filter_{std::move(filter)} {}

    bool write(std::string_view bytes) override;
    std::string read_line(std::size_t length) override;
    std::int32_t extended(std::int32_t command, void* param, std::int32_t size) override;

private:
    reply_filter filter_;
    std::string command_;
    std::optional<svpcdig::commport_serial> record_reader_; // the real port, never opened
};

} // namespace fuzz
