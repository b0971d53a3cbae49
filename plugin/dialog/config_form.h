// The rules of the configuration dialog: what it shows, what it sends and when.
#pragma once

#include "plugin/camera_params.h"
#include "plugin/dialog/desktop.h"
#include "plugin/settings.h"

namespace imbsivo {

// Lives for one showing, during which the camera has no frames allocated.
class TSivoConfigForm {
public:
    TSivoConfigForm(TFormWindow& AWindow, TDesktop& ADesktop, const TSivoApi& AApi,
                    TDriverSettings& ASettings, std::int32_t Index, const TCameraRec& ACamera);

    // True when the dialog was closed with OK.
    bool ShowModal();

    const std::int32_t CameraIndex;
    TCameraRec Camera; // a copy, in which OK leaves the trigger settings
    bool LibraryChanged = false;

private:
    // ---- Filling the pages (config_form_load.cpp). What cannot be read keeps its default. ----
    void FormShow();
    void LoadDefaults();
    void UpdateControlStates();
    void LoadImageSettings();
    void LoadSubArray();
    void LoadAmplifier();
    void LoadScanMode();
    void LoadTemperature();
    void LoadTrigger();
    void LoadInformation();
    void LoadDriverOptions();
    std::optional<subarray_inquiry_block> LoadSubArrayLimits(std::int32_t Binning);
    void ShowSubArray(const TSubArray& Area);
    std::string TemperatureText(float Value) const;

    // ---- What the user does (config_form.cpp) ----
    void Dispatch(TControlId Sender);
    void UpdateSubArrayLimits();
    void ResetSubArrayBtnClick();
    void FullCCDBtnClick();
    void BrightBarChange();
    void ContrastBarChange();
    void LockScanModeChkClick();
    void ReadTempChkClick();
    void TemperatureTimerTimer();
    void CoolerBtnClick(TControlId Sender);
    void BrowseBtnClick();
    void FormClose();
    void RunTemperatureTimer(bool Run);

    // ---- OK (config_form_apply.cpp). A step that answers false keeps the dialog open. ----
    void OKBtnClick();
    void ApplyImageSettings();
    bool ApplySubArray();
    bool ApplyAmplifier();
    bool ApplyScanMode();
    bool ApplyTargetTemperature();
    void ApplyTrigger();
    bool ApplyDriverOptions();
    std::optional<std::int32_t> IntegerIn(TControlId Control) const;
    bool Refuse(TText Message);

    TFormWindow& Window;
    TDesktop& Desktop;
    const TSivoApi& Api;
    TDriverSettings& Settings;
    const TCameraParams Params;

    std::int32_t CameraCaps = 0;
    std::int32_t DataTypeCaps = 0;
    TParamFlags ParamFlags;

    // What the camera is known to have, so that OK sends only changes.
    std::int32_t LoadedDataType = SIVO_DATA_UINT8;
    std::int32_t LoadedBinning = 1;
    std::optional<TSubArray> LoadedSubArray = TSubArray{};
    std::int32_t LoadedScanMode = 0;
    std::int32_t LoadedLightMode = 0;

    std::string TemperatureUnits = "\260C";
    bool TargetTemperatureMeant = false; // the edit holds the camera's target or the user's, not its default
    bool Accepted = false;
};

} // namespace imbsivo
