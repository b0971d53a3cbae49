/*
 * Moves values between a parameter block and the camera's command table, as a table of members
 * directs. Two visitors take the members in table order: plain fields go through set_field or
 * get_field, custom members run their own callbacks, and a window pair with both fields asked for
 * is set by set_both. A field is reported once the camera holds its value or the block has
 * received it, so the caller can tell which fields worked.
 */
#include "module/camera/model_block.h"

#include "module/camera/serial_camera.h"

#include <algorithm>

namespace svpcdig {
namespace {

constexpr std::size_t text_bytes = max_text_value_length + 1;

bool is_double(const field& member) {
    return member.setting.kind == value_kind::real || member.setting.kind == value_kind::time;
}

bool is_asked(const field& member, block_view block) {
    // Text fields are tested as int, which holds only while both take the same number of bytes.
    static_assert(text_bytes == sizeof(int));
    return is_double(member) ? block.asks<double>(member.bit, member.offset)
                             : block.asks<int>(member.bit, member.offset);
}

std::optional<command_value> read_value(const field& member, block_view block) {
    if (member.setting.kind == value_kind::text)
        return terminated_text(block.read<std::array<char, text_bytes>>(member.offset));
    if (is_double(member))
        return block.read<double>(member.offset);
    return block.read<int>(member.offset);
}

// std::get throws if the value's type does not match the setting's kind, so the command table has
// to hand out matching ones.
void write_value(const field& member, block_view block, const command_value& value) {
    if (member.setting.kind == value_kind::text)
        block.write(member.offset, padded_text<text_bytes>(std::get<std::string>(value)));
    else if (is_double(member))
        block.write(member.offset, std::get<double>(value));
    else
        block.write(member.offset, std::get<int>(value));
}

bool is_unchanged(const serial_camera& camera, const field& member, block_view block) {
    return read_value(member, block) == camera.commands.value(member.setting);
}

// Brings the camera to the field's value, without reporting it.
bool transmit(serial_camera& camera, const field& member, block_view block, bool even_if_unchanged) {
    const auto value = read_value(member, block);
    if (!value)
        return camera.set_error(SIVO_ERR_INVALID_PARAMETER);
    // Skipping counts as success: the field is reported like one that was sent, but no effect is
    // noted.
    if (!even_if_unchanged && !(member.rules & always_sent) && is_unchanged(camera, member, block))
        return true;
    if (!camera.commands.set(member.setting, *value))
        return false;
    camera.note(member.effect);
    return true;
}

bool make_room(serial_camera& camera, const window_pair& pair) {
    const bool moves = camera.commands[pair.room.setting] != pair.room.value;
    if (!moves && (pair.rules & room_if_changed))
        return true;
    if (!camera.commands.set(pair.room.setting, pair.room.value))
        return false;
    if (moves)
        camera.note(pair.size.effect); // the window may end up staying like this
    return true;
}

void set_both(serial_camera& camera, const window_pair& pair, block_view block) {
    const std::uint32_t both = pair.offset.bit | pair.size.bit;
    if ((pair.rules & (unchanged_ignored | unchanged_reported)) && is_unchanged(camera, pair.offset, block) &&
        is_unchanged(camera, pair.size, block)) {
        block.report(pair.rules & unchanged_reported ? both : 0);
        return;
    }

    // The one that made room gets its value last.
    const bool offset_makes_room = pair.room.setting == pair.offset.setting;
    // Say the sensor is 2048 wide, the window goes from offset 0, size 2048 to offset 1024, size
    // 512, and a size of 8 makes room. The offset then goes first and the window ends at 1032, and
    // the size takes it to 1536. Without the room, the new offset would put the end at 3072.
    const field& first = offset_makes_room ? pair.size : pair.offset;
    const field& last = offset_makes_room ? pair.offset : pair.size;
    const auto send = [&](const field& member) {
        return transmit(camera, member, block, pair.rules & both_sent);
    };

    const bool has_room = make_room(camera, pair);
    if (pair.rules & all_or_nothing) {
        // A refusal does not undo what the camera took before it; only the report is withheld.
        if (has_room && send(first) && send(last))
            block.report(both);
        return;
    }
    if (!has_room && (pair.rules & ends_at_refusal))
        return;
    // Without ends_at_refusal each field is tried whatever became of the room or the other field,
    // and is reported on its own.
    if (send(first))
        block.report(first.bit);
    else if (pair.rules & ends_at_refusal)
        return;
    if (send(last))
        block.report(last.bit);
}

struct member_setter {
    serial_camera& camera;
    block_view block;

    void operator()(const field& member) const { set_field(camera, member, block); }
    void operator()(const custom_member& member) const { member.set(block); }
    void operator()(const window_pair& pair) const {
        if (is_asked(pair.offset, block) && is_asked(pair.size, block)) {
            set_both(camera, pair, block);
        } else {
            // One field alone goes as a plain field: no room is made and the pair's rules do not
            // apply. Only here are read_only and set_if_supported heeded, as set_both does not go
            // through set_field.
            set_field(camera, pair.offset, block);
            set_field(camera, pair.size, block);
        }
    }
};

struct member_getter {
    serial_camera& camera;
    block_view block;

    void operator()(const field& member) const { get_field(camera, member, block); }
    void operator()(const custom_member& member) const { member.get(block); }
    void operator()(const window_pair& pair) const {
        // The order counts for queried or peeked fields, which ask the camera at this point.
        get_field(camera, pair.size_read_first ? pair.size : pair.offset, block);
        get_field(camera, pair.size_read_first ? pair.offset : pair.size, block);
    }
};

} // namespace

std::optional<std::string> terminated_text(std::span<const char> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    return end != bytes.end() ? std::optional{std::string{bytes.begin(), end}} : std::nullopt;
}

bool set_field(serial_camera& camera, const field& member, block_view block) {
    const bool is_absent = (member.rules & set_if_supported) && !camera.commands.supports(member.setting);
    // True also when there was nothing to do, but the bit then stays unreported.
    if (!is_asked(member, block) || (member.rules & read_only) || is_absent)
        return true;
    if (!transmit(camera, member, block, false))
        return false;
    block.report(member.bit);
    return true;
}

void get_field(serial_camera& camera, const field& member, block_view block) {
    command_table& commands = camera.commands;
    const bool is_absent = (member.rules & get_if_supported) && !commands.supports(member.setting);
    if (!is_asked(member, block) || (member.rules & write_only) || is_absent)
        return;
    // A failed query leaves the field unwritten rather than passing off the remembered value as
    // fresh.
    if ((member.rules & queried) && !commands.query(member.setting))
        return;
    if (const auto value =
            member.rules & peeked ? commands.peek(member.setting) : commands.value(member.setting)) {
        write_value(member, block, *value);
        block.report(member.bit);
    }
}

void apply_model_block(serial_camera& camera, const model_block& table, block_view block) {
    for (const auto& member : table.members)
        std::visit(member_setter{camera, block}, member);
}

// Fields that are neither queried nor peeked are answered from memory, so a table of such fields
// alone asks the camera nothing.
void fill_model_block(serial_camera& camera, const model_block& table, block_view block) {
    for (const auto& member : table.members)
        std::visit(member_getter{camera, block}, member);
}

} // namespace svpcdig
