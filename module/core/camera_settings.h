// What sivo_init hands to the grabber and to a new camera object.
#pragma once

#include "module/core/registry_path.h"

#include <cstdint>
#include <string>

namespace svpcdig {

struct camera_settings {
    std::int32_t apiver = 0; // major << 24 | minor << 16 | release << 8
    std::string cmdline{};
    const registry_path* registry = nullptr; // null without "regpath"; valid only while sivo_init runs
    std::string trigger_source_software{};
    std::string trigger_source_external{};
    std::string model{};
    std::string version{};
};

} // namespace svpcdig
