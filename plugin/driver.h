// The driver core: the camera table and what stands behind each export of <sivo/host.h>.
#pragma once

#include "plugin/api.h"
#include "plugin/camera_rec.h"
#include "plugin/dialog/desktop.h"
#include "plugin/settings.h"

#include <string_view>
#include <vector>

namespace imbsivo {

class TSivoDriver {
public:
    TSivoDriver(TSharedLibrary& Library, TDesktop& UserDesktop) : Api(Library), Desktop(UserDesktop) {}

    // ---- The driver and its cameras (driver.cpp) ----
    void OpenDriver();
    void CloseDriver();
    std::int32_t GetMinTimeout() const { return Settings.MinTimeout; }
    std::int32_t GetMaxFrameRate() const { return Settings.MaxFrameRate; }
    std::int32_t GetDeviceCount() const { return static_cast<std::int32_t>(Cameras.size()); }
    void SelectDevice(std::int32_t Index);
    std::int32_t SelectedDevice() const { return CurrentCameraIndex; }
    std::string_view GetDeviceName();
    std::int32_t DeviceError();
    std::int32_t ShowConfigForm(void* ParentWindow);
    std::int32_t Execute(std::string_view Command, std::int32_t Param);

    // ---- Taking and reading frames (driver_capture.cpp) ----
    bool DeviceReady();
    TFrameInfo GetFrameInfo();
    std::int32_t GetSampleFormat();
    bool Snapshot();
    bool ASyncCapture();
    std::int32_t ASyncStatus();
    void ASyncAbort();
    void SetContinuous(bool Continuous);
    bool GetContinuous();
    void ReadBuffer(THostRect Rect, void* Buffer);

    // ---- Exposure and trigger (driver_exposure.cpp) ----
    std::int32_t SetExposureTime(std::int32_t Milliseconds);
    std::int32_t GetExposureTime();
    std::int32_t SetExposureMode(std::int32_t Mode);
    std::int32_t GetExposureMode();
    void SetTriggerTimeout(std::int32_t Milliseconds);
    std::int32_t GetTriggerTimeout();

private:
    // Null when the table has no such record.
    TCameraRec* CameraAt(std::int32_t Index);
    TCameraRec* CurrentCamera() { return CameraAt(CurrentCameraIndex); }

    bool BrowseForLibrary();
    void OpenCamera(std::int32_t Index);
    std::string MakeCameraName(std::int32_t Index) const;
    std::int32_t RunConfigForm();
    void ChangeLibrary(const std::string& PreviousLibrary);
    std::int32_t ChangeBinning(const TCameraRec& Camera, std::int32_t Binning);
    // Runs `Change` with the current camera idle, and gives it back its capture mode afterwards.
    template <class TChange>
    std::int32_t WhileIdle(TChange Change);

    TFrameInfo ReadFrameInfo(const TCameraRec& Camera) const;
    void RefreshFrameInfo(TCameraRec& Camera) const { Camera.Frame = ReadFrameInfo(Camera); }
    bool SetCaptureMode(std::int32_t Index, TCaptureMode Mode);
    bool ReleaseFrames(TCameraRec& Camera) const;
    bool PrepareFrames(TCameraRec& Camera, TCaptureMode Mode) const;
    bool WaitForFrame(const TCameraRec& Camera, std::int32_t Event) const;

    TSivoApi Api;
    TDesktop& Desktop;
    TDriverSettings Settings;
    // Empty unless a library with all required functions is loaded: whoever has a record may call the API.
    std::vector<TCameraRec> Cameras;
    // Outlives the table, so that the host's choice holds when the driver is opened again.
    std::int32_t CurrentCameraIndex = 0;
};

} // namespace imbsivo
