// What the plug-in remembers of each camera.
#pragma once

#include "plugin/frame.h"

#include <sivo/sivo.h>

#include <string>

namespace imbsivo {

enum TCaptureMode : std::uint8_t {
    cmIdle,      // no frames are allocated
    cmSnapshot,  // prepared; each sivo_capture takes one snap
    cmSequence,  // prepared for a sequence that is not running
    cmStreaming, // the sequence is running
};

struct TCameraRec {
    sivo_camera_handle Handle = nullptr;
    bool Opened = false;
    TCaptureMode CaptureMode = cmIdle;
    TFrameInfo Frame;                             // of the frames that are allocated
    bool ExposureMode = false;                    // the external trigger is armed
    std::int32_t TriggerMode = SIVO_TRIGGER_EDGE; // used when arming
    std::int32_t TriggerPolarity = SIVO_POLARITY_NEGATIVE;
    std::int32_t TriggerTimeout = 0; // ms of extra wait for a frame while armed
    bool ErrorFlag = false;          // opening, or the last change of capture mode, failed
    std::string DisplayName;
};

} // namespace imbsivo
