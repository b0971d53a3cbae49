// How the configuration dialog fills its pages from the camera and the driver's settings.
#include "plugin/dialog/config_form.h"

#include "plugin/numbers.h"

#include <algorithm>

namespace imbsivo {

// The order matters. Defaults go in first, so that a failed reading leaves something sensible
// behind. The capabilities and ParamFlags must be known before the controls are disabled and the
// pages filled, and LoadImageSettings must have read the binning before LoadSubArray asks for the
// limits that belong to it.
void TSivoConfigForm::FormShow() {
    LoadDefaults();
    Window.ShowPage(IDC_ArrayPage);
    CameraCaps = Params.GetCameraCaps();
    DataTypeCaps = Params.GetDataTypeCaps();
    ParamFlags = Params.ProbeExtendedParams(Settings.EnableExtended);

    UpdateControlStates();
    LoadImageSettings();
    LoadSubArray();
    LoadAmplifier();
    LoadScanMode();
    LoadTemperature();
    LoadTrigger();
    LoadInformation();
    LoadDriverOptions();
    // Comes last, when UpdateControlStates has set the check box that decides whether the timer
    // runs.
    RunTemperatureTimer(ParamFlags.Feature && Window.Checked(IDC_ReadTempChk));
}

void TSivoConfigForm::LoadDefaults() {
    // Where the camera tells no limit, none must cut down the value that it reports, or OK would send that.
    constexpr std::int32_t UnknownLimit = 32767;
    static constexpr struct {
        TControlId Control;
        std::int32_t Minimum, Maximum;
    } Ranges[] = {
        {IDC_hPosSpin, 0, UnknownLimit},
        {IDC_vPosSpin, 0, UnknownLimit},
        {IDC_hSizeSpin, 0, UnknownLimit},
        {IDC_vSizeSpin, 0, UnknownLimit},
        {IDC_BrightBar, 0, 255},
        {IDC_ContrastBar, 0, 255},
        {IDC_ScanModeSpin, SIVO_SCAN_MODE_SLOWEST, SIVO_SCAN_MODE_FASTEST},
        {IDC_LightModeSpin, 0, UnknownLimit},
        {IDC_FramesUpDn, 1, 20},
    };
    // The range goes before the position, because a position is cut to the range in force. For an
    // up-down this also writes the minimum into its edit.
    for (const auto& [Control, Minimum, Maximum] : Ranges) {
        Window.SetRange(Control, Minimum, Maximum);
        Window.SetPosition(Control, Minimum);
    }
    // This text alone leaves TargetTemperatureMeant false, so OK does not send it.
    Window.SetText(IDC_TargetTempEdit, "0");
    Window.SetCaption(IDC_TUnitsLbl, TemperatureUnits);
}

// Settles which controls can be used before any value is read. The Load methods make the same
// tests of ParamFlags, so what is disabled here for want of a parameter block is not filled later
// either.
void TSivoConfigForm::UpdateControlStates() {
    const auto Disable = [this](std::initializer_list<TControlId> Controls) {
        for (const TControlId Control : Controls)
            Window.SetEnabled(Control, false);
    };

    Window.SetChecked(IDC_ReadTempChk, Settings.EnableTTimer);
    Window.SetEnabled(IDC_ReadTempChk, ParamFlags.Feature);
    Window.SetChecked(IDC_LockScanModeChk, Settings.LockScanMode);

    if (!ParamFlags.SubArrayBlocks())
        Disable(
            {IDC_hPosEdit, IDC_vPosEdit, IDC_hSizeEdit, IDC_vSizeEdit, IDC_ResetSubArrayBtn, IDC_FullCCDBtn});
    if (!ParamFlags.FeatureBlocks())
        Disable({IDC_BrightBar, IDC_ContrastBar, IDC_LightModeEdit, IDC_TargetTempEdit, IDC_SetTempBtn,
                 IDC_CoolerOnBtn, IDC_CoolerOffBtn});
    if (!ParamFlags.ScanModeBlocks())
        Disable({IDC_ScanModeEdit, IDC_LockScanModeChk});
    // A camera that has features may still lack this one, so it is asked for by itself.
    if (ParamFlags.Feature && !Params.GetFeatureValue(SIVO_FEATURE_LIGHT_MODE))
        Disable({IDC_LightModeEdit});

    // The option that brings these parts back stands on the advanced page, which is not among
    // them.
    if (!Settings.EnableExtended)
        for (const TControlId Part : {IDC_SubArrayBox, IDC_SettingsPage, IDC_TemperaturePage})
            Window.Hide(Part);
}

void TSivoConfigForm::LoadImageSettings() {
    // The list follows this fixed order, whatever the order of the bits in the capabilities.
    for (const std::int32_t Type : {SIVO_DATA_UINT8, SIVO_DATA_UINT16, SIVO_DATA_RGB24, SIVO_DATA_RGB48})
        if (HasFlags(DataTypeCaps, Type))
            Window.AddItem(IDC_TypeList, DataTypeName(Type));
    // If the call writes nothing, the member's initial value stands and is what the list shows.
    Api.sivo_getdatatype(Camera.Handle, &LoadedDataType);
    // A type that the capabilities did not list leaves the list without a selection.
    Window.SelectItem(IDC_TypeList, DataTypeName(LoadedDataType));

    for (const std::int32_t Binning : BinningSetFromCaps(CameraCaps))
        Window.AddItem(IDC_BinningList, std::to_string(Binning));
    Api.sivo_getbinning(Camera.Handle, &LoadedBinning);
    Window.SelectItem(IDC_BinningList, std::to_string(LoadedBinning));
}

void TSivoConfigForm::LoadSubArray() {
    if (!ParamFlags.SubArrayBlocks())
        return;
    // Limits first, for ShowSubArray's positions are cut to them. Where the camera gives none, the
    // wide ranges from LoadDefaults remain.
    LoadSubArrayLimits(LoadedBinning);
    const auto Area = Params.GetSubArray();
    // When the area cannot be read, the default one stands for it in the comparison that OK makes,
    // and the controls keep what LoadDefaults put there.
    LoadedSubArray = Area.value_or(TSubArray{});
    if (Area)
        ShowSubArray(*Area);
}

// Sets the ranges and steps that belong to one binning. An empty answer means that the camera told
// nothing, and that the earlier ranges and steps are still in force.
std::optional<subarray_inquiry_block> TSivoConfigForm::LoadSubArrayLimits(std::int32_t Binning) {
    const auto Limit = [this](TControlId UpDown, std::int32_t Maximum, std::int32_t Step) {
        Window.SetRange(UpDown, 0, Maximum);
        // A step of 0 means that any value will do.
        Window.SetIncrement(UpDown, std::max(Step, 1));
    };
    const auto Limits = Params.GetSubArrayInq(Binning);
    if (Limits) {
        // A position may go as far as a size may. Whether the two fit the sensor together is not
        // decided here: ApplySubArray learns that from the camera's refusal.
        Limit(IDC_hPosSpin, Limits->width_max, Limits->hpos_step);
        Limit(IDC_vPosSpin, Limits->height_max, Limits->vpos_step);
        Limit(IDC_hSizeSpin, Limits->width_max, Limits->hsize_step);
        Limit(IDC_vSizeSpin, Limits->height_max, Limits->vsize_step);
    }
    return Limits;
}

// Goes through the up-downs, which put the numbers into the edits that ApplySubArray reads later.
void TSivoConfigForm::ShowSubArray(const TSubArray& Area) {
    Window.SetPosition(IDC_hPosSpin, Area.HPos);
    Window.SetPosition(IDC_vPosSpin, Area.VPos);
    Window.SetPosition(IDC_hSizeSpin, Area.HSize);
    Window.SetPosition(IDC_vSizeSpin, Area.VSize);
}

void TSivoConfigForm::LoadAmplifier() {
    if (!ParamFlags.FeatureBlocks())
        return;
    // Enables a bar only if its value could be read, and answers whether it was. ApplyAmplifier
    // relies on that state to decide what it may send.
    const auto LoadBar = [this](TControlId Bar, std::int32_t Feature) {
        const auto Value = Params.GetFeatureValue(Feature);
        Window.SetEnabled(Bar, Value.has_value());
        if (Value)
            Window.SetPosition(Bar, Truncate(*Value));
        return Value.has_value();
    };
    // Moving a bar by message raises no scroll event, so its change handler is called by hand.
    if (LoadBar(IDC_BrightBar, SIVO_FEATURE_BRIGHTNESS))
        BrightBarChange();
    if (LoadBar(IDC_ContrastBar, SIVO_FEATURE_CONTRAST))
        ContrastBarChange();

    const auto LightMode = Params.GetFeatureValue(SIVO_FEATURE_LIGHT_MODE);
    // Needs both the value and its limits. If either is missing, LoadedLightMode and the edit both
    // stay at 0, so that OK sees no change.
    if (const auto Limits = LightMode ? Params.GetFeatureInq(SIVO_FEATURE_LIGHT_MODE) : std::nullopt) {
        LoadedLightMode = Truncate(*LightMode);
        Window.SetRange(IDC_LightModeSpin, Truncate(Limits->min), Truncate(Limits->max));
        Window.SetPosition(IDC_LightModeSpin, LoadedLightMode);
    }
}

void TSivoConfigForm::LoadScanMode() {
    if (!ParamFlags.ScanModeBlocks())
        return;
    const std::int32_t Fastest = Params.GetScanModeInq();
    const auto Present = Params.GetScanMode();
    // With the lock on, the camera counts as being in its fastest mode, whatever it reports.
    // Suppose that is 3: LoadedScanMode becomes 3, ApplyScanMode takes the up-down's maximum, also
    // 3, and sends nothing.
    LoadedScanMode = Settings.LockScanMode ? Fastest : Present.value_or(0);
    Window.SetRange(IDC_ScanModeSpin, SIVO_SCAN_MODE_SLOWEST, Fastest);
    // Without a reading the fastest mode is offered. Unlocked and with a fastest mode of 3, the
    // edit shows 3 while LoadedScanMode is 0, so OK sends 3.
    Window.SetPosition(IDC_ScanModeSpin, Present ? LoadedScanMode : Fastest);
    Window.SetEnabled(IDC_ScanModeEdit, !Settings.LockScanMode);
}

void TSivoConfigForm::LoadTemperature() {
    if (!ParamFlags.FeatureBlocks())
        return;
    if (const auto Range = Params.GetFeatureInq(SIVO_FEATURE_TEMPERATURE)) {
        // The units fill a fixed array. If no terminator is found, the search ends at the array's
        // end and the whole of it is taken. They must be stored before the next statement, since
        // TemperatureText appends them.
        TemperatureUnits.assign(std::begin(Range->units), std::ranges::find(Range->units, '\0'));
        Window.SetCaption(IDC_TempRangeLbl,
                          TemperatureText(Range->min) + " .. " + TemperatureText(Range->max));
        Window.SetCaption(IDC_TUnitsLbl, TemperatureUnits);
    }
    if (const auto Target = Params.GetFeatureValue(SIVO_FEATURE_TARGET_TEMPERATURE)) {
        Window.SetText(IDC_TargetTempEdit, FormatOneDecimal(*Target, Desktop.DecimalSeparator()));
        // From here on OK sends the target, even if the user does not touch it.
        TargetTemperatureMeant = true;
    }
    // Runs the timer's handler once, ahead of its first tick and even if the timer is not going to
    // run.
    TemperatureTimerTimer();
}

std::string TSivoConfigForm::TemperatureText(float Value) const {
    return FormatOneDecimal(Value, Desktop.DecimalSeparator()) + ' ' + TemperatureUnits;
}

void TSivoConfigForm::LoadTrigger() {
    const bool HasEdge = HasFlags(CameraCaps, SIVO_CAP_TRIGGER_EDGE);
    const bool HasLevel = HasFlags(CameraCaps, SIVO_CAP_TRIGGER_LEVEL);
    // Disabling both lists is also what makes ApplyTrigger leave the camera's trigger alone.
    if (!HasEdge && !HasLevel) {
        Window.SetEnabled(IDC_TrigModeList, false);
        Window.SetEnabled(IDC_TrigPolarityList, false);
        return;
    }

    if (HasEdge)
        Window.AddItem(IDC_TrigModeList, TriggerModeName(SIVO_TRIGGER_EDGE));
    if (HasLevel)
        Window.AddItem(IDC_TrigModeList, TriggerModeName(SIVO_TRIGGER_LEVEL));
    // The present mode may not be in the list, for instance when it is one that the capabilities
    // do not name. Edge is then preferred to level, and OK takes that choice into Camera.
    if (!Window.SelectItem(IDC_TrigModeList, TriggerModeName(Camera.TriggerMode)))
        Window.SelectItem(IDC_TrigModeList,
                          TriggerModeName(HasEdge ? SIVO_TRIGGER_EDGE : SIVO_TRIGGER_LEVEL));

    for (const std::int32_t Polarity : {SIVO_POLARITY_NEGATIVE, SIVO_POLARITY_POSITIVE})
        Window.AddItem(IDC_TrigPolarityList, PolarityName(Polarity));
    Window.SelectItem(IDC_TrigPolarityList, PolarityName(Camera.TriggerPolarity));
}

void TSivoConfigForm::LoadInformation() {
    static constexpr std::pair<TControlId, std::int32_t> Rows[] = {
        {IDC_VendorLbl, SIVO_STRING_VENDOR},
        {IDC_ModelLbl, SIVO_STRING_MODEL},
        {IDC_BusLbl, SIVO_STRING_BUS},
        {IDC_CameraIdLbl, SIVO_STRING_CAMERA_ID},
        {IDC_CameraVerLbl, SIVO_STRING_CAMERA_VERSION},
        {IDC_DriverVerLbl, SIVO_STRING_DRIVER_VERSION},
        {IDC_ModuleVerLbl, SIVO_STRING_MODULE_VERSION},
        {IDC_SivoVerLbl, SIVO_STRING_API_VERSION},
    };
    Window.SetCaption(IDC_IndexLbl, std::to_string(CameraIndex));
    // The strings are asked for by the camera's index, not by its handle as the image settings
    // are.
    for (const auto& [Label, StringId] : Rows)
        Window.SetCaption(Label, Api.GetModelString(CameraIndex, StringId));
}

// The counterpart of ApplyDriverOptions; a new option needs a line in both. The frame count is cut
// to the range from LoadDefaults: a stored 50 shows as 20, and OK then stores 20.
void TSivoConfigForm::LoadDriverOptions() {
    Window.SetChecked(IDC_StreamingChk, Settings.Streaming);
    Window.SetChecked(IDC_EnableExtendedChk, Settings.EnableExtended);
    Window.SetChecked(IDC_RegistryChk, Settings.RestoreCameras);
    Window.SetChecked(IDC_SimpleNamesChk, Settings.SimpleNames);
    Window.SetPosition(IDC_FramesUpDn, Settings.AllocCount);
    Window.SetText(IDC_TimeoutEdit, std::to_string(Settings.MinTimeout));
    Window.SetText(IDC_LibraryEdit, Settings.Library);
}

} // namespace imbsivo
