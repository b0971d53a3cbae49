// The driver core's exposure time and external trigger.
#include "plugin/driver.h"

#include "plugin/numbers.h"

#include <cmath>

namespace imbsivo {

std::int32_t TSivoDriver::SetExposureTime(std::int32_t Milliseconds) {
    const TCameraRec* Camera = CurrentCamera();
    return Camera ? Api.sivo_setexposuretime(Camera->Handle, std::abs(Milliseconds / 1000.0)) : 0;
}

std::int32_t TSivoDriver::GetExposureTime() {
    double Seconds = 0;
    if (const TCameraRec* Camera = CurrentCamera())
        Api.sivo_getexposuretime(Camera->Handle, &Seconds);
    return WholeMilliseconds(Seconds);
}

std::int32_t TSivoDriver::SetExposureMode(std::int32_t Mode) {
    TCameraRec* Camera = CurrentCamera();
    if (!Camera || (Mode != HOST_TRIGGER_INTERNAL && Mode != HOST_TRIGGER_EXTERNAL))
        return 0;
    const bool Arm = Mode == HOST_TRIGGER_EXTERNAL;
    if (Arm == Camera->ExposureMode)
        return 1;

    // After a refusal the record still says what the camera does, so that the host can try again.
    if (!Api.sivo_settriggermode(Camera->Handle, Arm ? Camera->TriggerMode : SIVO_TRIGGER_INTERNAL))
        return 0;
    Camera->ExposureMode = Arm;
    return Arm ? Api.sivo_settriggerpolarity(Camera->Handle, Camera->TriggerPolarity) : 1;
}

std::int32_t TSivoDriver::GetExposureMode() {
    const TCameraRec* Camera = CurrentCamera();
    return Camera && Camera->ExposureMode ? HOST_TRIGGER_EXTERNAL : HOST_TRIGGER_INTERNAL;
}

void TSivoDriver::SetTriggerTimeout(std::int32_t Milliseconds) {
    if (TCameraRec* Camera = CurrentCamera())
        Camera->TriggerTimeout = Milliseconds;
}

std::int32_t TSivoDriver::GetTriggerTimeout() {
    const TCameraRec* Camera = CurrentCamera();
    return Camera ? Camera->TriggerTimeout : 0;
}

} // namespace imbsivo
