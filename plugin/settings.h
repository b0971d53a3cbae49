// The driver's settings and each camera's, kept in the registry from one run to the next.
#pragma once

#include "plugin/api.h"
#include "plugin/camera_rec.h"

#include <string>

namespace imbsivo {

struct TDriverSettings {
    std::string Library = DefaultLibrary; // file name or full path of the camera API
    bool SimpleNames = false;             // cameras are called SIVO0, SIVO1, ...
    bool Streaming = true;                // the host may capture continuously
    std::int32_t AllocCount = 1;          // frames allocated for each camera
    std::int32_t MinTimeout = 5000;       // ms to wait for a frame
    std::int32_t MaxFrameRate = 30;       // only handed to the host
    bool EnableTTimer = false;            // the dialog reads the temperature regularly,
    std::int32_t TemperatureTime = 2000;  // so many ms apart
    bool RestoreCameras = true;           // a camera gets its stored settings when it is opened
    bool EnableExtended = true;           // the parameter blocks are used
    bool LockScanMode = true;             // the scan mode stays at the camera's fastest
};

// None of these throws: trouble with the settings must not keep a camera from being opened or closed.

// A value that cannot be read leaves its setting as it is.
void LoadDriverSettings(TDriverSettings& Settings);
void SaveDriverSettings(const TDriverSettings& Settings);

// Restores nothing when the settings stored for this index are another model's.
void RestoreCameraSettings(const TSivoApi& Api, const TDriverSettings& Settings, std::int32_t Index,
                           TCameraRec& Camera);
void SaveCameraSettings(const TSivoApi& Api, const TDriverSettings& Settings, std::int32_t Index,
                        const TCameraRec& Camera);

} // namespace imbsivo
