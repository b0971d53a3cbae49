#include "plugin/driver.h"

#include "platform/library.h"
#include "plugin/camera_params.h"
#include "plugin/dialog/config_form.h"
#include "plugin/texts.h"

#include <algorithm>
#include <utility>

namespace imbsivo {

TCameraRec* TSivoDriver::CameraAt(std::int32_t Index) {
    return Index >= 0 && Index < GetDeviceCount() ? &Cameras[static_cast<std::size_t>(Index)] : nullptr;
}

void TSivoDriver::OpenDriver() {
    // The API cannot be initialised, nor safely unloaded, under cameras that are still open.
    if (!Cameras.empty())
        CloseDriver();

    LoadDriverSettings(Settings);
    if (!Api.LoadSivoLibrary(Settings.Library) &&
        !(BrowseForLibrary() && Api.LoadSivoLibrary(Settings.Library)))
        return;

    const auto GiveUp = [this](TText Reason) {
        Desktop.ShowError(LoadText(Reason));
        Api.UnloadSivoLibrary();
    };
    if (!Api.SivoFunctionsPresent())
        return GiveUp(TText::FunctionsMissing);
    std::int32_t CameraCount = 0;
    if (!Api.sivo_init(platform::own_module_handle(), &CameraCount, nullptr))
        return GiveUp(TText::InitFailed);

    Cameras.resize(static_cast<std::size_t>(std::max(CameraCount, 0)));
    for (std::int32_t Index = 0; Index < CameraCount; ++Index)
        OpenCamera(Index);
}

bool TSivoDriver::BrowseForLibrary() {
    if (!Desktop.Confirm(LoadText(TText::FindLibrary)))
        return false;
    const auto Path = ChooseLibraryFile(Desktop);
    if (Path)
        Settings.Library = *Path;
    return Path.has_value();
}

void TSivoDriver::OpenCamera(std::int32_t Index) {
    TCameraRec& Camera = *CameraAt(Index);
    Camera.Opened = Api.sivo_open(&Camera.Handle, Index, nullptr);
    if (!Camera.Opened) {
        Camera.ErrorFlag = true;
        return;
    }
    Camera.DisplayName = MakeCameraName(Index);
    RestoreCameraSettings(Api, Settings, Index, Camera);
    SetCaptureMode(Index, cmSnapshot);
}

std::string TSivoDriver::MakeCameraName(std::int32_t Index) const {
    constexpr std::size_t MaxNameLength = 33;
    std::string Name = Api.GetModelString(Index, SIVO_STRING_MODEL);
    if (GetDeviceCount() > 1)
        Name += ' ' + Api.GetModelString(Index, SIVO_STRING_CAMERA_ID);
    if (Settings.SimpleNames || Name.empty())
        Name = LoadText(TText::SimpleCameraName) + std::to_string(Index);
    return Name.substr(0, MaxNameLength);
}

void TSivoDriver::CloseDriver() {
    std::int32_t Index = 0;
    for (const TCameraRec& Camera : std::exchange(Cameras, {})) {
        SaveCameraSettings(Api, Settings, Index++, Camera);
        if (Camera.Opened)
            Api.sivo_close(Camera.Handle);
    }
    SaveDriverSettings(Settings);
}

void TSivoDriver::SelectDevice(std::int32_t Index) {
    if (CameraAt(Index))
        CurrentCameraIndex = Index;
}

std::string_view TSivoDriver::GetDeviceName() {
    const TCameraRec* Camera = CurrentCamera();
    return Camera ? Camera->DisplayName : std::string_view{};
}

std::int32_t TSivoDriver::DeviceError() {
    TCameraRec* Camera = CurrentCamera();
    if (!Camera || !std::exchange(Camera->ErrorFlag, false))
        return 0;
    return Api.sivo_getlasterror(Camera->Handle, nullptr, 0);
}

// Data type, binning and sub-array can change only while no frames are allocated.
template <class TChange>
std::int32_t TSivoDriver::WhileIdle(TChange Change) {
    const TCaptureMode Mode = CurrentCamera()->CaptureMode;
    SetCaptureMode(CurrentCameraIndex, cmIdle);
    const std::int32_t Result = Change();
    SetCaptureMode(CurrentCameraIndex, Mode);
    return Result;
}

std::int32_t TSivoDriver::ShowConfigForm(void* ParentWindow) {
    if (!CurrentCamera())
        return 0;
    return WhileIdle([&]() -> std::int32_t {
        Desktop.SetOwner(ParentWindow);
        try {
            return RunConfigForm();
        } catch (...) {
            // Whatever became of the dialog, the host gets its camera back as it was.
            return HOST_DIALOG_CANCEL;
        }
    });
}

std::int32_t TSivoDriver::RunConfigForm() {
    const std::string PreviousLibrary = Settings.Library;
    const auto Window = Desktop.CreateFormWindow();
    if (!Window)
        return HOST_DIALOG_CANCEL;
    TSivoConfigForm Form{*Window, Desktop, Api, Settings, CurrentCameraIndex, *CurrentCamera()};
    if (!Form.ShowModal())
        return HOST_DIALOG_CANCEL;
    const bool LoadNewLibrary = Form.LibraryChanged && Desktop.Confirm(LoadText(TText::LoadNewLibrary));

    // The host's messages were served while the user was busy, so its camera is looked up anew.
    TCameraRec* Camera = CameraAt(Form.CameraIndex);
    if (!Camera)
        return HOST_DIALOG_CANCEL;
    Camera->TriggerMode = Form.Camera.TriggerMode;
    Camera->TriggerPolarity = Form.Camera.TriggerPolarity;

    if (LoadNewLibrary) {
        ChangeLibrary(PreviousLibrary);
    } else {
        SaveCameraSettings(Api, Settings, Form.CameraIndex, *Camera);
        SaveDriverSettings(Settings);
    }
    return HOST_DIALOG_OK;
}

void TSivoDriver::ChangeLibrary(const std::string& PreviousLibrary) {
    CloseDriver();
    Api.UnloadSivoLibrary();
    OpenDriver();
    if (Api.SivoLibraryLoaded())
        return;

    Settings.Library = PreviousLibrary;
    SaveDriverSettings(Settings);
    OpenDriver();
    if (Api.SivoLibraryLoaded())
        Desktop.ShowInformation(LoadText(TText::PreviousLibraryReloaded));
}

std::int32_t TSivoDriver::Execute(std::string_view Command, std::int32_t Param) {
    const TCameraRec* Camera = CurrentCamera();
    if (!Camera)
        return 0;
    const TCameraParams Params{Api, Camera->Handle};
    const std::int32_t Caps = Params.GetCameraCaps();

    std::int32_t Result = 0;
    if (SameText(Command, "getbinning"))
        Api.sivo_getbinning(Camera->Handle, &Result);
    else if (SameText(Command, "setbinning") && BinningSetFromCaps(Caps).contains(Param))
        Result = ChangeBinning(*Camera, Param);
    else if (SameText(Command, "cooler"))
        Params.SetCooler(Param != 0);
    return Result;
}

std::int32_t TSivoDriver::ChangeBinning(const TCameraRec& Camera, std::int32_t Binning) {
    std::int32_t Present = 1;
    Api.sivo_getbinning(Camera.Handle, &Present);
    if (Present == Binning)
        return 0;

    return WhileIdle([&] { return Api.sivo_setbinning(Camera.Handle, Binning) ? Binning : 0; });
}

} // namespace imbsivo
