/*
 * Moves the driver's settings and each camera's state between memory, the registry and the camera.
 * The driver's values lie in one key, and each camera has a key below it, named by its index.
 * Saving asks the camera for its present state, and restoring sends the stored values back in a
 * fixed order, because some settings change what others mean. The exposure is therefore set early
 * and checked again at the end. The public functions swallow every exception, so a failure ends
 * the work at that point and keeps what was done before it.
 */
#include "plugin/settings.h"

#include "plugin/camera_params.h"
#include "plugin/numbers.h"
#include "plugin/registry_manager.h"

#include <limits>

namespace imbsivo {
namespace {

// Works as a default only for values that are never negative when valid; the readers take any
// negative number for a missing one.
constexpr std::int32_t NotStored = -1;
// Doubles as the upper limit: a stored target of 100 or more is treated like a missing one.
constexpr double NoTargetTemperature = 100.0;

struct TStoredFeature {
    TText Name;
    std::int32_t Feature;
};

// Saving and restoring both walk this table, so a feature added here is handled in both
// directions. It must suit storage as a whole number that is not negative.
constexpr TStoredFeature IntegerFeatures[] = {
    {TText::Brightness, SIVO_FEATURE_BRIGHTNESS},
    {TText::Contrast, SIVO_FEATURE_CONTRAST},
    {TText::LightMode, SIVO_FEATURE_LIGHT_MODE},
};

std::string CameraKeyName(std::int32_t Index) {
    return LoadText(TText::CameraKey) + std::to_string(Index);
}

// The result of opening is not checked, since a manager without a key gives defaults and writes
// nothing.
TRegistryManager OpenDriverKey() {
    TRegistryManager Registry;
    Registry.OpenSubKey(LoadText(TText::DriverKey));
    return Registry;
}

// The second call builds on the path of the first, so the camera's key lies below the driver's as
// long as its name does not begin with a backslash.
TRegistryManager OpenCameraKey(std::int32_t Index) {
    TRegistryManager Registry = OpenDriverKey();
    Registry.OpenSubKey(CameraKeyName(Index));
    return Registry;
}

// All four numbers or none: a single one that is missing or negative leaves the camera's sub-array
// alone.
void RestoreSubArray(const TRegistryManager& Registry, const TCameraParams& Params) {
    const TSubArray Area{
        Registry.ReadIntegerDef(TText::HPos, NotStored), Registry.ReadIntegerDef(TText::VPos, NotStored),
        Registry.ReadIntegerDef(TText::HSize, NotStored), Registry.ReadIntegerDef(TText::VSize, NotStored)};
    if (Area.HPos >= 0 && Area.VPos >= 0 && Area.HSize >= 0 && Area.VSize >= 0)
        Params.SetSubArray(Area);
}

void RestoreIntegerFeatures(const TRegistryManager& Registry, const TCameraParams& Params) {
    for (const auto& [Name, Feature] : IntegerFeatures)
        if (const std::int32_t Value = Registry.ReadIntegerDef(Name, NotStored); Value >= 0)
            Params.SetFeatureValue(Feature, static_cast<float>(Value));
}

// With the lock on, the stored mode is not even read, and the camera gets the mode that
// GetScanModeInq answers.
void RestoreScanMode(const TRegistryManager& Registry, const TCameraParams& Params, bool LockScanMode) {
    if (LockScanMode) {
        Params.SetScanMode(Params.GetScanModeInq());
        return;
    }
    const std::int32_t Stored = Registry.ReadIntegerDef(TText::ScanMode, 0);
    // A camera that cannot tell its mode is taken to be in the stored one already, so nothing is
    // sent to it.
    if (Stored > 0 && Params.GetScanMode().value_or(Stored) != Stored)
        Params.SetScanMode(Stored);
}

void RestoreTargetTemperature(const TRegistryManager& Registry, const TCameraParams& Params) {
    const double Target = Registry.ReadFloatDef(TText::TargetTemperature, NoTargetTemperature);
    // The lower bound keeps the conversion to float within range, and NaN fails both comparisons.
    // A stored -20 passes; the default of 100 does not.
    if (Target < NoTargetTemperature && Target >= std::numeric_limits<float>::lowest())
        Params.SetFeatureValue(SIVO_FEATURE_TARGET_TEMPERATURE, static_cast<float>(Target));
}

// An exact comparison is meant: the stored exposure was itself a camera's report, so the same
// state should give the same number. A failed query counts as a different exposure.
bool ReportsExposure(const TSivoApi& Api, sivo_camera_handle Handle, double Exposure) {
    double Reported = 0;
    return Api.sivo_getexposuretime(Handle, &Reported) && Reported == Exposure;
}

// The largest size is asked for the given binning. If the camera reports no sub-array, the
// comparison with the empty optional is false.
bool SubArrayIsWholeFrame(const TCameraParams& Params, std::int32_t Binning) {
    const auto Limits = Params.GetSubArrayInq(Binning);
    return Limits && Params.GetSubArray() == TSubArray{0, 0, Limits->width_max, Limits->height_max};
}

// Cameras count their exposure in lines or frames, and binning, sub-array and scan mode have just changed how
// long those take.
void SettleExposure(const TSivoApi& Api, sivo_camera_handle Handle, double Exposure, bool HasSubArray) {
    // Goes on only if the exposure was wrong, the camera accepted the new one, and it still
    // reports another. A refusal ends the attempt, as setting it again would not help.
    if (ReportsExposure(Api, Handle, Exposure) || !Api.sivo_setexposuretime(Handle, Exposure) ||
        ReportsExposure(Api, Handle, Exposure))
        return;

    // A whole frame is stored as a sub-array too. Some cameras read that out a little faster than the plain
    // frame, so that one frame's exposure would come back as two. Setting the binning ends sub-array mode.
    std::int32_t Binning = 0;
    // The order of the conditions matters: the binning must be known before the frame can be
    // compared with it, and it is set again, to the same value, only for a whole frame. A real
    // sub-array would be lost by that.
    if (HasSubArray && Api.sivo_getbinning(Handle, &Binning) &&
        SubArrayIsWholeFrame({Api, Handle}, Binning) && Api.sivo_setbinning(Handle, Binning))
        Api.sivo_setexposuretime(Handle, Exposure);
}

} // namespace

// Each read passes the present value as its default, which is how a missing entry leaves the
// setting unchanged. After an exception the settings already read keep their new values and the
// rest their old ones.
void LoadDriverSettings(TDriverSettings& Settings) try {
    const TRegistryManager Registry = OpenDriverKey();
    Settings.Library = Registry.ReadStringDef(TText::Library, Settings.Library);
    Settings.SimpleNames = Registry.ReadBoolDef(TText::SimpleNames, Settings.SimpleNames);
    Settings.Streaming = Registry.ReadBoolDef(TText::Streaming, Settings.Streaming);
    Settings.AllocCount = Registry.ReadIntegerDef(TText::AllocCount, Settings.AllocCount);
    // The camera API would take a negative time-out for an endless one.
    if (const auto Timeout = Registry.ReadIntegerDef(TText::MinTimeout, NotStored); Timeout >= 0)
        Settings.MinTimeout = Timeout;
    Settings.MaxFrameRate = Registry.ReadIntegerDef(TText::MaxFrameRate, Settings.MaxFrameRate);
    Settings.EnableTTimer = Registry.ReadBoolDef(TText::EnableTTimer, Settings.EnableTTimer);
    Settings.TemperatureTime = Registry.ReadIntegerDef(TText::TemperatureTime, Settings.TemperatureTime);
    Settings.RestoreCameras = Registry.ReadBoolDef(TText::RestoreCameras, Settings.RestoreCameras);
    Settings.EnableExtended = Registry.ReadBoolDef(TText::EnableExtended, Settings.EnableExtended);
    Settings.LockScanMode = Registry.ReadBoolDef(TText::LockScanMode, Settings.LockScanMode);
} catch (...) {
}

void SaveDriverSettings(const TDriverSettings& Settings) try {
    const TRegistryManager Registry = OpenDriverKey();
    Registry.WriteStringSafe(TText::Library, Settings.Library);
    Registry.WriteBoolSafe(TText::SimpleNames, Settings.SimpleNames);
    Registry.WriteBoolSafe(TText::Streaming, Settings.Streaming);
    Registry.WriteIntegerSafe(TText::AllocCount, Settings.AllocCount);
    Registry.WriteIntegerSafe(TText::MinTimeout, Settings.MinTimeout);
    Registry.WriteIntegerSafe(TText::MaxFrameRate, Settings.MaxFrameRate);
    Registry.WriteBoolSafe(TText::EnableTTimer, Settings.EnableTTimer);
    Registry.WriteIntegerSafe(TText::TemperatureTime, Settings.TemperatureTime);
    Registry.WriteBoolSafe(TText::RestoreCameras, Settings.RestoreCameras);
    Registry.WriteBoolSafe(TText::EnableExtended, Settings.EnableExtended);
    Registry.WriteBoolSafe(TText::LockScanMode, Settings.LockScanMode);
} catch (...) {
}

// A setting that the camera refuses does not keep the others from being tried.
void RestoreCameraSettings(const TSivoApi& Api, const TDriverSettings& Settings, std::int32_t Index,
                           TCameraRec& Camera) try {
    if (!Settings.RestoreCameras)
        return;
    const TRegistryManager Registry = OpenCameraKey(Index);
    // The index alone does not identify a camera, as another model may now have it. A key without
    // a stored model reads as "?", which does not match a real model name.
    if (!SameText(Registry.ReadStringDef(TText::CameraModel, "?"),
                  Api.GetModelString(Index, SIVO_STRING_MODEL)))
        return;

    const TCameraParams Params{Api, Camera.Handle};
    // Decides which of the blocks below are tried at all.
    const TParamFlags Listed = Params.ProbeExtendedParams(Settings.EnableExtended);

    std::int32_t PresentType = 0;
    Api.sivo_getdatatype(Camera.Handle, &PresentType);
    if (const std::int32_t DataType = Registry.ReadIntegerDef(TText::DataType, 0); DataType != PresentType)
        Api.sivo_setdatatype(Camera.Handle, DataType);
    // Read once and kept, because the same value is needed again after the other settings. With 0,
    // the default, both steps are left out.
    const double Exposure = Registry.ReadFloatDef(TText::ExposureTime, 0);
    if (Exposure > 0)
        Api.sivo_setexposuretime(Camera.Handle, Exposure);
    if (const std::int32_t Binning = Registry.ReadIntegerDef(TText::Binning, 0); Binning > 0)
        Api.sivo_setbinning(Camera.Handle, Binning);

    // Comes after the binning, since the limits of a sub-array depend on it.
    if (Listed.SubArray)
        RestoreSubArray(Registry, Params);
    if (Listed.Feature)
        RestoreIntegerFeatures(Registry, Params);
    if (Listed.ScanMode)
        RestoreScanMode(Registry, Params, Settings.LockScanMode);
    if (Listed.Feature)
        RestoreTargetTemperature(Registry, Params);

    // The camera itself starts on the internal trigger whatever is stored. The stored trigger
    // mode, polarity and time-out further down go only into the camera's record.
    Camera.ExposureMode = false;
    Api.sivo_settriggermode(Camera.Handle, SIVO_TRIGGER_INTERNAL);

    // Has to follow binning, sub-array and scan mode, or they could shift the exposure again.
    if (Exposure > 0)
        SettleExposure(Api, Camera.Handle, Exposure, Listed.SubArray);

    Camera.TriggerMode = Registry.ReadIntegerDef(TText::TriggerMode, SIVO_TRIGGER_EDGE);
    Camera.TriggerPolarity = Registry.ReadIntegerDef(TText::TriggerPolarity, SIVO_POLARITY_NEGATIVE);
    Camera.TriggerTimeout = Registry.ReadIntegerDef(TText::TriggerTimeout, 0);
} catch (...) {
}

void SaveCameraSettings(const TSivoApi& Api, const TDriverSettings& Settings, std::int32_t Index,
                        const TCameraRec& Camera) try {
    // A camera that did not open has nothing to tell, and what is stored for it is still good.
    if (!Camera.Opened)
        return;
    const TRegistryManager Registry = OpenCameraKey(Index);
    // RestoreCameraSettings compares this name before it uses anything else in the key.
    Registry.WriteStringSafe(TText::CameraModel, Api.GetModelString(Index, SIVO_STRING_MODEL));

    if (std::int32_t DataType = 0; Api.sivo_getdatatype(Camera.Handle, &DataType))
        Registry.WriteIntegerSafe(TText::DataType, DataType);
    if (double Exposure = 0; Api.sivo_getexposuretime(Camera.Handle, &Exposure))
        Registry.WriteFloatSafe(TText::ExposureTime, Exposure);
    if (std::int32_t Binning = 0; Api.sivo_getbinning(Camera.Handle, &Binning))
        Registry.WriteIntegerSafe(TText::Binning, Binning);

    const TCameraParams Params{Api, Camera.Handle};
    const TParamFlags Listed = Params.ProbeExtendedParams(Settings.EnableExtended);
    // What the camera does not list or cannot report is not written, so an earlier stored value
    // stays in place. The same goes for the features and the scan mode below.
    if (const auto Area = Listed.SubArray ? Params.GetSubArray() : std::nullopt) {
        Registry.WriteIntegerSafe(TText::HPos, Area->HPos);
        Registry.WriteIntegerSafe(TText::VPos, Area->VPos);
        Registry.WriteIntegerSafe(TText::HSize, Area->HSize);
        Registry.WriteIntegerSafe(TText::VSize, Area->VSize);
    }
    // The fraction is dropped, so a feature at 2.7 is stored as 2 and comes back as 2.
    for (const auto& [Name, Feature] : IntegerFeatures)
        if (const auto Value = Listed.Feature ? Params.GetFeatureValue(Feature) : std::nullopt)
            Registry.WriteIntegerSafe(Name, Truncate(*Value));
    if (const auto Mode = Listed.ScanMode ? Params.GetScanMode() : std::nullopt)
        Registry.WriteIntegerSafe(TText::ScanMode, *Mode);
    if (const auto Target =
            Listed.Feature ? Params.GetFeatureValue(SIVO_FEATURE_TARGET_TEMPERATURE) : std::nullopt)
        Registry.WriteFloatSafe(TText::TargetTemperature, *Target);

    Registry.WriteIntegerSafe(TText::TriggerMode, Camera.TriggerMode);
    Registry.WriteIntegerSafe(TText::TriggerPolarity, Camera.TriggerPolarity);
    Registry.WriteIntegerSafe(TText::TriggerTimeout, Camera.TriggerTimeout);
} catch (...) {
}

} // namespace imbsivo
