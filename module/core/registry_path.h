// Reads the module's settings from the registry key that the "regpath" option names.
#pragma once

#include "platform/registry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace svpcdig {

class registry_path {
public:
    // `path` may begin with a root such as "HKLM\"; otherwise it lies below HKEY_CURRENT_USER.
    explicit registry_path(std::string_view path);

    // An empty `sub_key` is the key itself. `length` is the room for the text and its NUL; a stored text
    // that does not fit counts as absent, since half a port name or file name would be a wrong one.
    std::string read_string(std::string_view sub_key, std::string_view name, std::size_t length,
                            std::string_view fallback = {}) const;
    std::int32_t read_dword(std::string_view sub_key, std::string_view name, std::int32_t fallback) const;

    // The sub-key of a camera slot or board: "01" for index 0.
    static std::string numbered_key(int index);

private:
    std::optional<platform::registry_key> open(std::string_view sub_key) const;

    platform::registry_root root_ = platform::registry_root::current_user;
    std::string path_;
};

} // namespace svpcdig
