// The current directory on Windows.
#include "platform/directory.h"

#include <windows.h>

namespace platform {

std::string current_directory() {
    std::string path(GetCurrentDirectoryA(0, nullptr), '\0');
    const DWORD length = GetCurrentDirectoryA(path.size(), path.data());
    // Another thread may have changed to a longer path between the two calls.
    path.resize(length < path.size() ? length : 0);
    return path;
}

bool set_current_directory(const std::string& path) {
    return SetCurrentDirectoryA(path.c_str());
}

} // namespace platform
