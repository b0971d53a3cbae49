// What the configuration dialog sends to the camera and takes into the settings on OK.
#include "plugin/dialog/config_form.h"

#include "plugin/numbers.h"

namespace imbsivo {

// What was applied before a step that fails stays applied.
void TSivoConfigForm::OKBtnClick() {
    // Binning has to be settled before the sub-array, because a change of it can empty
    // LoadedSubArray, which ApplySubArray then compares with. The steps after it run left to
    // right, and the first that answers false stops the rest: with a wrong sub-array, neither the
    // gain bars nor the scan mode are sent.
    ApplyImageSettings();
    if (!ApplySubArray() || !ApplyAmplifier() || !ApplyScanMode())
        return;
    // The edit's default of 0 would warm up a cooled sensor.
    if (TargetTemperatureMeant && !ApplyTargetTemperature())
        return;
    ApplyTrigger();
    Accepted = ApplyDriverOptions();
    if (Accepted)
        Window.Close();
}

// Leaves it to the caller what unreadable text means: ApplyImageSettings skips the binning, while
// the other steps keep the dialog open.
std::optional<std::int32_t> TSivoConfigForm::IntegerIn(TControlId Control) const {
    return ParseInteger(Window.Text(Control));
}

// The answer is false in each case, so that a step can show its message and fail in one return
// statement.
bool TSivoConfigForm::Refuse(TText Message) {
    Desktop.ShowError(LoadText(Message));
    return false;
}

void TSivoConfigForm::ApplyImageSettings() {
    const std::int32_t DataType = DataTypeFromName(Window.Text(IDC_TypeList));
    // The loaded value follows only when the camera accepts the new one. After a refusal it still
    // differs from the list, and the next OK tries again.
    if (DataType > 0 && DataType != LoadedDataType && Api.sivo_setdatatype(Camera.Handle, DataType))
        LoadedDataType = DataType;

    const auto Binning = IntegerIn(IDC_BinningList);
    if (Binning && *Binning != LoadedBinning && Api.sivo_setbinning(Camera.Handle, *Binning)) {
        LoadedBinning = *Binning;
        // The same four numbers now mean another part of the sensor.
        if (LoadedSubArray != TSubArray{})
            LoadedSubArray.reset();
    }
}

bool TSivoConfigForm::ApplySubArray() {
    // True here means that there is nothing to send, not that something was sent.
    if (!ParamFlags.SubArray)
        return true;
    const auto HPos = IntegerIn(IDC_hPosEdit), VPos = IntegerIn(IDC_vPosEdit);
    const auto HSize = IntegerIn(IDC_hSizeEdit), VSize = IntegerIn(IDC_vSizeEdit);
    if (!HPos || !VPos || !HSize || !VSize)
        return Refuse(TText::InvalidSubArray);

    const TSubArray Area{*HPos, *VPos, *HSize, *VSize};
    // An empty LoadedSubArray is unequal to every area, so after a change of binning the four
    // numbers go out even if the user left them alone.
    if (Area != LoadedSubArray && !Params.SetSubArray(Area))
        return Refuse(TText::SubArrayNotAllowed);
    LoadedSubArray = Area;
    return true;
}

bool TSivoConfigForm::ApplyAmplifier() {
    if (!ParamFlags.Feature)
        return true;
    // LoadAmplifier disables a bar whose value it could not read. Such a bar stands at the minimum
    // from LoadDefaults, which must not reach the camera.
    if (Window.Enabled(IDC_BrightBar))
        Params.SetFeatureValue(SIVO_FEATURE_BRIGHTNESS, static_cast<float>(Window.Position(IDC_BrightBar)));
    if (Window.Enabled(IDC_ContrastBar))
        Params.SetFeatureValue(SIVO_FEATURE_CONTRAST, static_cast<float>(Window.Position(IDC_ContrastBar)));

    // This edit is read even while disabled. Without a reading it holds the 0 from LoadDefaults,
    // which equals LoadedLightMode, so nothing is sent.
    const auto Mode = IntegerIn(IDC_LightModeEdit);
    if (!Mode)
        return Refuse(TText::InvalidLightMode);
    if (*Mode != LoadedLightMode &&
        Params.SetFeatureValue(SIVO_FEATURE_LIGHT_MODE, static_cast<float>(*Mode)))
        LoadedLightMode = *Mode;
    return true;
}

bool TSivoConfigForm::ApplyScanMode() {
    if (!ParamFlags.ScanMode)
        return true;
    // Under the lock the edit is ignored, and the up-down's upper limit, where LoadScanMode put
    // the camera's fastest mode, is taken instead.
    const auto Mode = Settings.LockScanMode ? Window.Maximum(IDC_ScanModeSpin) : IntegerIn(IDC_ScanModeEdit);
    if (!Mode)
        return Refuse(TText::InvalidScanMode);
    if (*Mode != LoadedScanMode && (Params.SetScanMode(*Mode) || Settings.LockScanMode))
        LoadedScanMode = *Mode;
    return true;
}

bool TSivoConfigForm::ApplyTargetTemperature() {
    // The separator must be the one that LoadTemperature formatted the text with.
    const auto Target = ParseReal(Window.Text(IDC_TargetTempEdit), Desktop.DecimalSeparator());
    if (!Target)
        return Refuse(TText::InvalidTargetTemperature);
    Params.SetFeatureValue(SIVO_FEATURE_TARGET_TEMPERATURE, *Target);
    return true;
}

void TSivoConfigForm::ApplyTrigger() {
    // A disabled list means that the camera has no trigger, and the copy in Camera keeps the mode
    // it came with.
    if (Window.Enabled(IDC_TrigModeList)) {
        Camera.TriggerMode = TriggerModeFromName(Window.Text(IDC_TrigModeList));
        // Sending the mode is what arms the trigger, and that is the host's decision.
        if (Camera.ExposureMode)
            Api.sivo_settriggermode(Camera.Handle, Camera.TriggerMode);
    }
    if (Window.Enabled(IDC_TrigPolarityList)) {
        Camera.TriggerPolarity = PolarityFromName(Window.Text(IDC_TrigPolarityList));
        Api.sivo_settriggerpolarity(Camera.Handle, Camera.TriggerPolarity);
    }
}

bool TSivoConfigForm::ApplyDriverOptions() {
    Settings.Streaming = Window.Checked(IDC_StreamingChk);
    Settings.EnableExtended = Window.Checked(IDC_EnableExtendedChk);
    Settings.RestoreCameras = Window.Checked(IDC_RegistryChk);
    Settings.SimpleNames = Window.Checked(IDC_SimpleNamesChk);
    Settings.AllocCount = Window.Position(IDC_FramesUpDn);

    // The camera API would take a negative time-out for an endless one.
    const auto Timeout = IntegerIn(IDC_TimeoutEdit);
    if (!Timeout || *Timeout < 0) {
        // The page comes first, since a control on a hidden page cannot take the focus.
        Window.ShowPage(IDC_AdvancedPage);
        Window.Focus(IDC_TimeoutEdit);
        return false;
    }
    Settings.MinTimeout = *Timeout;

    if (const std::string Library = Window.Text(IDC_LibraryEdit); !SameText(Library, Settings.Library)) {
        Settings.Library = Library;
        LibraryChanged = true;
    }
    return true;
}

} // namespace imbsivo
