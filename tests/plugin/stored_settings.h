// The plug-in's registry keys, for tests that prepare or inspect them.
#pragma once

#include "platform/registry.h"

namespace imbsivo {

inline platform::registry_key DriverKey(const std::string& SubKey = "") {
    return platform::registry_key::create(platform::registry_root::current_user,
                                          R"(Software\Corvane\Drivers\Video\SIVO)" + SubKey)
        .value();
}

inline platform::registry_key CameraKey(int Index = 0) {
    return DriverKey("\\Camera" + std::to_string(Index));
}

} // namespace imbsivo
