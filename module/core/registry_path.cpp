#include "module/core/registry_path.h"

#include "module/core/text.h"

#include <cstring>

namespace svpcdig {

using platform::registry_root;

registry_path::registry_path(std::string_view path) {
    constexpr std::pair<std::string_view, registry_root> roots[] = {
        {"HKCR\\", registry_root::classes_root},   {"HKCU\\", registry_root::current_user},
        {"HKLM\\", registry_root::local_machine},  {"HKU\\", registry_root::users},
        {"HKCC\\", registry_root::current_config},
    };
    for (const auto& [prefix, root] : roots) {
        if (compare_ignoring_case(path.substr(0, prefix.size()), prefix) == 0) {
            root_ = root;
            path.remove_prefix(prefix.size());
            break;
        }
    }
    if (path.ends_with('\\'))
        path.remove_suffix(1);
    path_ = path;
}

std::string registry_path::read_string(std::string_view sub_key, std::string_view name, std::size_t length,
                                       std::string_view fallback) const {
    const auto key = open(sub_key);
    const auto text = key ? key->read_string(std::string{name}) : std::nullopt;
    if (text && text->size() < length)
        return *text;
    return std::string{fallback.substr(0, length > 0 ? length - 1 : 0)};
}

// A number may be stored under any type; only its size counts.
std::int32_t registry_path::read_dword(std::string_view sub_key, std::string_view name,
                                       std::int32_t fallback) const {
    const auto key = open(sub_key);
    const auto value = key ? key->read(std::string{name}) : std::nullopt;
    std::int32_t number = 0;
    if (!value || value->bytes.size() > sizeof number)
        return fallback;
    std::memcpy(&number, value->bytes.data(), value->bytes.size());
    return number;
}

std::string registry_path::numbered_key(int index) {
    return zero_padded(index + 1, 2);
}

std::optional<platform::registry_key> registry_path::open(std::string_view sub_key) const {
    const char* separator = path_.empty() || sub_key.empty() ? "" : "\\";
    return platform::registry_key::open(root_, path_ + separator + std::string{sub_key});
}

} // namespace svpcdig
