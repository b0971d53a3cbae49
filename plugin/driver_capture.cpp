// The driver core's capture modes, and taking and reading frames.
#include "plugin/driver.h"

#include <algorithm>
#include <limits>

namespace imbsivo {

TFrameInfo TSivoDriver::ReadFrameInfo(const TCameraRec& Camera) const {
    TFrameInfo Frame;
    if (sivo_size Size{}; Api.sivo_getdatasize(Camera.Handle, &Size)) {
        Frame.Width = Size.width;
        Frame.Height = Size.height;
    }
    if (std::int32_t DataType = 0; Api.sivo_getdatatype(Camera.Handle, &DataType))
        Frame.DataType = DataType;
    return Frame;
}

// CaptureMode follows the camera step by step, so that it is true after a failure too.
bool TSivoDriver::SetCaptureMode(std::int32_t Index, TCaptureMode Mode) {
    TCameraRec* Camera = CameraAt(Index);
    if (!Camera)
        return false;
    if (Mode != Camera->CaptureMode) {
        Camera->ErrorFlag = !ReleaseFrames(*Camera) || !PrepareFrames(*Camera, Mode);
        if (Camera->ErrorFlag)
            return false;
    }
    RefreshFrameInfo(*Camera);
    return true;
}

bool TSivoDriver::ReleaseFrames(TCameraRec& Camera) const {
    if (Camera.CaptureMode == cmIdle)
        return true;
    if (!Api.sivo_idle(Camera.Handle))
        return false;
    if (Camera.CaptureMode == cmStreaming)
        Camera.CaptureMode = cmSequence;
    if (!Api.sivo_freeframe(Camera.Handle))
        return false;
    Camera.CaptureMode = cmIdle;
    return true;
}

bool TSivoDriver::PrepareFrames(TCameraRec& Camera, TCaptureMode Mode) const {
    if (Mode == cmIdle)
        return true;
    if (!Api.sivo_precapture(Camera.Handle, Mode == cmSnapshot ? SIVO_CAPTURE_SNAP : SIVO_CAPTURE_SEQUENCE) ||
        !Api.sivo_allocframe(Camera.Handle, Settings.AllocCount))
        return false;
    if (Mode == cmStreaming && !Api.sivo_capture(Camera.Handle)) {
        Api.sivo_idle(Camera.Handle);
        Api.sivo_freeframe(Camera.Handle);
        return false;
    }
    Camera.CaptureMode = Mode;
    return true;
}

bool TSivoDriver::WaitForFrame(const TCameraRec& Camera, std::int32_t Event) const {
    const std::int64_t Wanted =
        std::int64_t{Settings.MinTimeout} + (Camera.ExposureMode ? Camera.TriggerTimeout : 0);
    // The camera API would take a negative time-out for an endless one.
    const auto Timeout = std::clamp<std::int64_t>(Wanted, 0, std::numeric_limits<std::int32_t>::max());
    return Api.sivo_wait(Camera.Handle, &Event, static_cast<std::int32_t>(Timeout), nullptr);
}

bool TSivoDriver::DeviceReady() {
    const TCameraRec* Camera = CurrentCamera();
    std::int32_t Status = 0;
    return Camera && Api.sivo_getstatus(Camera->Handle, &Status) &&
           (Status != SIVO_STATUS_BUSY || Camera->CaptureMode == cmStreaming);
}

TFrameInfo TSivoDriver::GetFrameInfo() {
    const TCameraRec* Camera = CurrentCamera();
    return Camera ? ReadFrameInfo(*Camera) : TFrameInfo{};
}

std::int32_t TSivoDriver::GetSampleFormat() {
    const TCameraRec* Camera = CurrentCamera();
    TFrameInfo Frame;
    return Camera && Api.sivo_getdatatype(Camera->Handle, &Frame.DataType) ? Frame.SampleFormat()
                                                                           : HOST_SAMPLES_UNSIGNED;
}

bool TSivoDriver::Snapshot() {
    // Waiting after a failed start could pass an old frame off as a new one.
    return ASyncCapture() && WaitForFrame(*CurrentCamera(), SIVO_EVENT_FRAME_READY);
}

bool TSivoDriver::ASyncCapture() {
    TCameraRec* Camera = CurrentCamera();
    if (!Camera || (Camera->CaptureMode == cmIdle && !SetCaptureMode(CurrentCameraIndex, cmSnapshot)))
        return false;
    if (Camera->CaptureMode == cmStreaming)
        return true;
    if (!Api.sivo_capture(Camera->Handle))
        return false;
    if (Camera->CaptureMode == cmSequence)
        Camera->CaptureMode = cmStreaming;
    return true;
}

std::int32_t TSivoDriver::ASyncStatus() {
    const TCameraRec* Camera = CurrentCamera();
    bool Pending = false;
    if (Camera && Camera->CaptureMode == cmSnapshot) {
        std::int32_t Status = 0;
        Pending = Api.sivo_getstatus(Camera->Handle, &Status) && Status == SIVO_STATUS_BUSY;
    } else if (Camera && Camera->CaptureMode == cmStreaming) {
        std::int32_t Newest = 0, Captured = 0;
        Pending =
            Api.sivo_gettransferinfo(Camera->Handle, &Newest, &Captured) && (Captured == 0 || Newest < 0);
    }
    return Pending ? HOST_CAPTURE_PENDING : HOST_CAPTURE_DONE;
}

void TSivoDriver::ASyncAbort() {
    if (const TCameraRec* Camera = CurrentCamera(); Camera && Camera->CaptureMode == cmSnapshot)
        Api.sivo_idle(Camera->Handle);
}

void TSivoDriver::SetContinuous(bool Continuous) {
    if (Settings.Streaming)
        SetCaptureMode(CurrentCameraIndex, Continuous ? cmStreaming : cmSnapshot);
}

bool TSivoDriver::GetContinuous() {
    const TCameraRec* Camera = CurrentCamera();
    return Settings.Streaming && Camera && Camera->CaptureMode == cmStreaming;
}

void TSivoDriver::ReadBuffer(THostRect Rect, void* Buffer) {
    const TCameraRec* Camera = CurrentCamera();
    if (!Camera || !Buffer)
        return;
    std::int32_t Allocated = 0, Newest = -1, Captured = 0;
    if (!Api.sivo_getframecount(Camera->Handle, &Allocated) ||
        !Api.sivo_gettransferinfo(Camera->Handle, &Newest, &Captured) || Allocated == 0 || Newest < 0 ||
        Captured <= 0)
        return;

    void* Top = nullptr;
    std::int32_t Pitch = 0;
    if (!Api.sivo_lockdata(Camera->Handle, &Top, &Pitch, Newest))
        return;
    if (Top)
        CopyRectangle(Camera->Frame, static_cast<const std::byte*>(Top), Pitch, Rect,
                      static_cast<std::byte*>(Buffer));
    Api.sivo_unlockdata(Camera->Handle);
}

} // namespace imbsivo
