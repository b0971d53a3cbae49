// The commands of sivo_extended that all cameras share: parameter blocks and areas.
#pragma once

#include "module/camera/camera_base.h"
#include "module/grabber/grabber.h"

#include <cstdint>

namespace svpcdig {

// Answers 1 or an error code. SIVO_ERR_UNKNOWN_MESSAGE also stands for an area that the camera refused.
std::int32_t extended_common(camera_base& camera, grabber& board, std::int32_t command, void* param,
                             std::int32_t size);

} // namespace svpcdig
