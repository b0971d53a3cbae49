// The camera classes, one maker for each.
#pragma once

#include "module/camera/serial_camera.h"

#include <memory>
#include <string_view>

namespace svpcdig {

using camera_pointer = std::unique_ptr<serial_camera>;
using camera_maker = camera_pointer(std::string_view model);

camera_maker make_k2315_31, make_k2315_31qtm, make_k2315_31wx, make_k2315_31w07, make_k2315_31yz;
camera_maker make_k6652, make_k6917, make_k5138, make_k5138_15;
camera_maker make_k2315_36, make_k2315_36wx, make_k2315_36yz, make_k2315_36_7;
camera_maker make_k5561_fw_pre12, make_k5561_fw12;
camera_maker make_k3460, make_k3460_6, make_universal, make_k3460_4;
camera_maker make_k5027, make_k6204_8, make_k7083_9;
camera_maker make_k6204_7, make_k7083_4, make_k7140, make_k6652_03f;

} // namespace svpcdig
