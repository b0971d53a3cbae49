// The command link to a camera, as the camera classes see it.
#pragma once

#include "module/core/registry_path.h"
#include "module/core/thread_error_table.h"

#include <sivo/errors.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace svpcdig {

// The serial port of a camera slot whose registry key names none: COM1 for the first slot.
inline std::string default_port_name(int slot_index) {
    return "COM" + std::to_string(slot_index + 1);
}

// The camera slot lets one API call at a time reach its port.
class commport : public error_reporter {
public:
    virtual ~commport() = default;

    // Takes the settings of a camera slot from `registry`, which may be null.
    virtual void configure(int slot_index, const registry_path* registry) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;

    // Discards what was received so far, and sends.
    virtual bool write(std::string_view bytes) = 0;
    // Waits for the next line and gives its first `length` characters, without the carriage return.
    // Empty when none came in time, which stores no code.
    virtual std::string read_line(std::size_t length) = 0;

    virtual std::string get_port_name() const = 0;

    // The port's turn in sivo_extended: a result of 0 or more, or an error code that the caller stores.
    virtual std::int32_t extended(std::int32_t /*command*/, void* /*param*/, std::int32_t /*size*/) {
        return SIVO_ERR_UNKNOWN_MESSAGE;
    }
};

} // namespace svpcdig
