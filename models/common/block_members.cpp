/*
 * Builds the set and get halves of block members that need more than a plain field. The set half
 * runs its work when the block asks for the member, and the field kinds share with_setter, which
 * reads back through get_field. The closures copy the field and the callbacks but hold the camera
 * by reference, so they must not outlive it.
 */
#include "models/common/block_members.h"

#include "module/camera/serial_camera.h"

namespace svpcdig {
namespace {

custom_member with_setter(serial_camera& camera, const field& member,
                          const std::function<void(block_view)>& set) {
    return {[=](block_view block) {
                if (block.asks<int>(member.bit, member.offset))
                    set(block);
            },
            [=, &camera](block_view block) { get_field(camera, member, block); }};
}

} // namespace

custom_member guarded_field(serial_camera& camera, const field& member, const value_test& is_allowed) {
    return with_setter(camera, member, [=, &camera](block_view block) {
        if (is_allowed(block.read<int>(member.offset)))
            set_field(camera, member, block);
    });
}

custom_member remembered_field(serial_camera& camera, const field& member, const value_test& is_allowed) {
    return with_setter(camera, member, [=, &camera](block_view block) {
        const int value = block.read<int>(member.offset);
        // An unchanged value skips the test and the note but is still reported; a refused one
        // returns before the report.
        if (value != camera.commands[member.setting]) {
            if (!is_allowed(value))
                return;
            camera.commands.assume(member.setting, value);
            camera.note(member.effect);
        }
        block.report(member.bit);
    });
}

custom_member followed_field(serial_camera& camera, const field& member,
                             const std::function<void()>& follow) {
    return with_setter(camera, member, [=, &camera](block_view block) {
        // Taken before set_field, which may change the stored value. A field marked always_sent is
        // followed up even if its value stays the same.
        const command_value before = camera.commands.value(member.setting);
        if (set_field(camera, member, block) &&
            ((member.rules & always_sent) || camera.commands.value(member.setting) != before))
            follow();
    });
}

custom_member action(serial_camera& camera, std::uint32_t bit, std::string_view name,
                     std::string_view argument, change effect) {
    return {[=, &camera](block_view block) {
        command_link& link = camera.link;
        // The bit is tested first, so a block that does not ask sends nothing. The note and the
        // report wait for a successful send.
        if (block.asks(bit) &&
            (argument.empty() ? link.send_command(name) : link.send_command_text(name, argument))) {
            camera.note(effect);
            block.report(bit);
        }
    }};
}

} // namespace svpcdig
