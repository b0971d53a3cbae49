// Chooses the camera class by what the camera says it is.
#pragma once

#include "module/camera/serial_camera.h"

#include <memory>
#include <string_view>

namespace svpcdig {

// Null for a model that no class drives.
std::unique_ptr<serial_camera> make_camera(std::string_view model, std::string_view version);

} // namespace svpcdig
