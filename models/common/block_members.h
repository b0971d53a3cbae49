// Members of parameter blocks that several models have, beyond the plain field.
#pragma once

#include "module/camera/model_block.h"

#include <string_view>

namespace svpcdig {

using value_test = std::function<bool(int)>;

// A field that is ignored unless its value passes the test.
custom_member guarded_field(serial_camera& camera, const field& member, const value_test& is_allowed);
// A field that is not sent, only remembered for the next capture. A new value must pass the test.
custom_member remembered_field(
    serial_camera& camera, const field& member, const value_test& is_allowed = [](int) { return true; });
// A field after whose acceptance the camera has changed something else too.
custom_member followed_field(serial_camera& camera, const field& member, const std::function<void()>& follow);
// A mask bit without a field. A set sends the command, with its argument if it has one.
custom_member action(serial_camera& camera, std::uint32_t bit, std::string_view name,
                     std::string_view argument = {}, change effect = {});

// A field of type T with operations of its own. `set` says whether the camera took the value.
template <class T>
custom_member value_member(
    std::uint32_t bit, std::size_t offset, const std::function<bool(const T&)>& set,
    const std::function<std::optional<T>()>& get = [] { return std::nullopt; }) {
    return {[=](block_view block) {
                if (block.asks<T>(bit, offset) && set(block.read<T>(offset)))
                    block.report(bit);
            },
            [=](block_view block) {
                if (const auto value = block.asks<T>(bit, offset) ? get() : std::nullopt)
                    block.fill(bit, offset, *value);
            }};
}

} // namespace svpcdig
