// A private registry on Linux: a temporary file.
#include "tests/support/private_registry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace support {

private_registry::private_registry()
    : place_(std::filesystem::temp_directory_path() / "sivo-registry-XXXXXX") {
    const int file = mkstemp(place_.data());
    if (file < 0)
        throw std::runtime_error{"cannot make " + place_};
    close(file);
    setenv("SIVO_REGISTRY", place_.c_str(), true);
}

private_registry::~private_registry() {
    // Whatever is saved late must not reach the user's file either.
    setenv("SIVO_REGISTRY", "/dev/null", true);
    unlink(place_.c_str());
}

} // namespace support
