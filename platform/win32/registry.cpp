// Keys and raw values of the Windows registry.
#include "platform/registry.h"

#include <windows.h>

namespace platform {
namespace {

HKEY predefined_key(registry_root root) {
    switch (root) {
    case registry_root::classes_root: return HKEY_CLASSES_ROOT;
    case registry_root::current_user: return HKEY_CURRENT_USER;
    case registry_root::local_machine: return HKEY_LOCAL_MACHINE;
    case registry_root::users: return HKEY_USERS;
    case registry_root::current_config: return HKEY_CURRENT_CONFIG;
    }
    return nullptr;
}

} // namespace

struct registry_key::native {
    HKEY key = nullptr;

    ~native() {
        if (key)
            RegCloseKey(key);
    }
};

std::optional<registry_key> registry_key::open(registry_root root, const std::string& path) {
    const auto opened = std::make_shared<native>();
    if (RegOpenKeyExA(predefined_key(root), path.c_str(), 0, KEY_READ, &opened->key) != ERROR_SUCCESS)
        return std::nullopt;
    return registry_key{opened};
}

std::optional<registry_key> registry_key::create(registry_root root, const std::string& path) {
    const auto opened = std::make_shared<native>();
    if (RegCreateKeyExA(predefined_key(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &opened->key, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return registry_key{opened};
}

std::optional<registry_value> registry_key::read(const std::string& name) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(native_->key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string bytes(size, '\0');
    if (RegQueryValueExA(native_->key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    bytes.resize(size);
    return registry_value{static_cast<registry_type>(type), std::move(bytes)};
}

bool registry_key::write(const std::string& name, const registry_value& value) const {
    return RegSetValueExA(native_->key, name.c_str(), 0, static_cast<DWORD>(value.type),
                          reinterpret_cast<const BYTE*>(value.bytes.data()),
                          value.bytes.size()) == ERROR_SUCCESS;
}

} // namespace platform
