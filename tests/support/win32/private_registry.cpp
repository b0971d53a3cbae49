// A private registry on Windows: this process's roots are redirected to a scratch key.
#include "tests/support/private_registry.h"

#include <stdexcept>
#include <windows.h>

namespace support {
namespace {

// The scratch key lies below HKEY_CURRENT_USER, so that root is redirected last.
const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG,
                      HKEY_CURRENT_USER};

} // namespace

private_registry::private_registry() : place_("Software\\SivoTest" + std::to_string(GetCurrentProcessId())) {
    RegDeleteTreeA(HKEY_CURRENT_USER, place_.c_str()); // what a crashed test with the same id left
    for (char letter = 'A'; const HKEY root : roots) {
        const std::string path = place_ + '\\' + letter++;
        HKEY scratch = nullptr;
        if (RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &scratch) != ERROR_SUCCESS ||
            RegOverridePredefKey(root, scratch) != ERROR_SUCCESS)
            throw std::runtime_error{"cannot redirect the registry to " + path};
        RegCloseKey(scratch);
    }
}

private_registry::~private_registry() {
    for (const HKEY root : roots)
        RegOverridePredefKey(root, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, place_.c_str());
}

} // namespace support
