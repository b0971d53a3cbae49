// All that a caller and the camera can see of one call, so that one comparison checks it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace support {

struct outcome {
    bool ok = false;
    // The commands as "NMD F; FBL 5". Repeats are written "FBL 5 (3x)", and a command that the camera
    // refused without being told to is followed by " (rejected)".
    std::string sent{};
    std::uint32_t updates = 0;  // the flags of sivo_queryupdate that the call raised
    std::uint32_t error = 0;    // the code that a failed call stored, 0 for none
    std::uint32_t reported = 0; // the output mask of a model's block
    std::string remark{};       // what was wrong with a frame

    bool operator==(const outcome&) const = default;
};

inline outcome done(std::string sent = {}, std::uint32_t updates = 0) {
    return {.ok = true, .sent = std::move(sent), .updates = updates};
}

inline outcome failed(std::int64_t error, std::string sent = {}, std::uint32_t updates = 0) {
    return {.sent = std::move(sent), .updates = updates, .error = static_cast<std::uint32_t>(error)};
}

// A block that was handled, with the fields of `mask` reported.
inline outcome reported(std::uint32_t mask, std::string sent = {}, std::uint32_t updates = 0) {
    return {.ok = true, .sent = std::move(sent), .updates = updates, .reported = mask};
}

inline std::ostream& operator<<(std::ostream& out, const outcome& seen) {
    return out << (seen.ok ? "done" : "failed") << ", sent \"" << seen.sent << std::hex << "\", updates 0x"
               << seen.updates << ", error 0x" << seen.error << ", reported 0x" << seen.reported << std::dec
               << ' ' << seen.remark;
}

} // namespace support
