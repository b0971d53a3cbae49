// An empty registry for one test, so that tests see neither each other's settings nor the user's.
#pragma once

#include <string>

namespace support {

// While it lives, all five roots lead to private places for the whole process, loaded libraries included.
// Fill and inspect it with platform::registry_key. There can be only one at a time.
class private_registry {
public:
    private_registry();
    ~private_registry();
    private_registry(const private_registry&) = delete;
    private_registry& operator=(const private_registry&) = delete;

private:
    std::string place_;
};

} // namespace support
