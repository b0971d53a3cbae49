// A model's own parameter block, as a table of members in the order in which they are sent.
#pragma once

#include "module/camera/change.h"
#include "module/camera/command.h"
#include "module/core/block_view.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace svpcdig {

class serial_camera;

// By default a set sends a value that differs from the remembered one, and a get gives the remembered one.
enum field_rule : unsigned {
    always_sent = 1U << 0,
    read_only = 1U << 1,
    write_only = 1U << 2,
    queried = 1U << 3, // a get asks the camera and remembers the answer
    peeked = 1U << 4,  // a get asks the camera
    set_if_supported = 1U << 5,
    get_if_supported = 1U << 6,
};

// One camera setting.
struct field {
    std::size_t offset;
    std::uint32_t bit;
    command setting;
    change effect{}; // of a value that the camera accepted
    unsigned rules = 0;
};

// These apply when both fields of a window_pair are set at once.
enum pair_rule : unsigned {
    room_if_changed = 1U << 0,    // no room is made if it is there already
    both_sent = 1U << 1,          // changed or not
    ends_at_refusal = 1U << 2,    // nothing more is sent once the room or the first field was refused
    all_or_nothing = 1U << 3,     // any refusal ends it, and then neither field is reported
    unchanged_ignored = 1U << 4,  // if neither differs, nothing is sent or reported
    unchanged_reported = 1U << 5, // if neither differs, nothing is sent and both are reported
};

// The offset and size of the window in one direction. The camera refuses a window that leaves the sensor
// at any moment, so before both change one of them is made small: that makes room for the other.
struct window_pair {
    field offset;
    field size;
    struct {
        command setting;
        int value;
    } room;
    unsigned rules = 0;
    bool size_read_first = false;
};

// What no table can say.
struct custom_member {
    std::function<void(block_view)> set = [](block_view) {};
    std::function<void(block_view)> get = [](block_view) {};
};

using block_members = std::vector<std::variant<field, window_pair, custom_member>>;

struct model_block {
    block_members members;
    bool unsettles = false;   // a set leaves the status unstable even if the camera took no command
    std::size_t min_size = 0; // otherwise the fields that fit a short block are handled
};

inline model_block unsettling(block_members members) {
    return {.members = std::move(members), .unsettles = true};
}

// A member that fails stays unreported, and the others still run.
void apply_model_block(serial_camera& camera, const model_block& table, block_view block);
void fill_model_block(serial_camera& camera, const model_block& table, block_view block);

// For custom members. The set answers false only if it tried and failed.
bool set_field(serial_camera& camera, const field& member, block_view block);
void get_field(serial_camera& camera, const field& member, block_view block);

// The text in a character field; nothing if it lacks its NUL.
std::optional<std::string> terminated_text(std::span<const char> bytes);

template <std::size_t Bytes>
std::array<char, Bytes> padded_text(const std::string& text) {
    std::array<char, Bytes> bytes{};
    text.copy(bytes.data(), Bytes - 1);
    return bytes;
}

} // namespace svpcdig
