// The traffic log: a file with a record of every chunk sent to or received from the camera.
#pragma once

#include "platform/output_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace svpcdig {

// A log that cannot be written never disturbs the traffic: it stays closed, or ends there.
// The port lets one thread at a time use it.
class commlog {
public:
    enum class direction : std::uint32_t { sent = 1, received = 2 };

    // Replaces the file. Every record carries `port_handle`.
    void open(const std::string& path, std::uint32_t port_handle);
    void close() { file_.close(); }

    // A chunk too long for one record takes several.
    void record(direction way, std::string_view chunk);

private:
    void write(std::string_view bytes);

    platform::output_file file_;
    std::uint32_t port_handle_ = 0;
    std::uint32_t record_sequence_ = 0; // goes on from one file to the next
};

} // namespace svpcdig
