// The current directory on Linux.
#include "platform/directory.h"

#include <filesystem>
#include <unistd.h>

namespace platform {

std::string current_directory() {
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

bool set_current_directory(const std::string& path) {
    return chdir(path.c_str()) == 0;
}

} // namespace platform
