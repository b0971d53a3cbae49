// The settings in the registry: their names and formats, and the order in which a camera gets them back.
#include "tests/plugin/driver_fixture.h"

namespace imbsivo {
namespace {

class PluginSettings : public TDriverFixture {
protected:
    using TNumbers = std::initializer_list<std::pair<const char*, std::int32_t>>;

    static void Store(const platform::registry_key& Key, TNumbers Values) {
        for (const auto& [Name, Value] : Values)
            Key.write_dword(Name, Value);
    }

    static void ExpectStored(const platform::registry_key& Key, TNumbers Values) {
        for (const auto& [Name, Value] : Values)
            EXPECT_EQ(Key.read_dword(Name), Value) << Name;
    }

    static void StoreACamera() {
        CameraKey().write_string("CameraModel", "k1");
        CameraKey().write_double("ExposureTime", 0.556);
        CameraKey().write_double("TargetTemperature", -30.5);
        Store(CameraKey(), {{"DataType", 1},
                            {"Binning", 2},
                            {"HPos", 8},
                            {"VPos", 0},
                            {"HSize", 64},
                            {"VSize", 32},
                            {"Brightness", 10},
                            {"Contrast", 0},
                            {"LightMode", 1},
                            {"ScanMode", 2},
                            {"TriggerMode", 4},
                            {"TriggerPolarity", 1},
                            {"TriggerTimeout", 900}});
    }

    // What a camera is sent between being opened and being prepared for snapshots.
    std::vector<std::string> Restored() {
        Driver.OpenDriver();
        const auto Calls = Api.TakeCalls();
        return {std::ranges::find(Calls, "open 0") + 1, std::ranges::find(Calls, "precapture 0")};
    }
};

TEST_F(PluginSettings, AFirstRunStoresTheDefaultsAndTheCamera) {
    EXPECT_THAT(Restored(), IsEmpty());
    Driver.SetTriggerTimeout(250);
    Driver.CloseDriver();

    EXPECT_EQ(DriverKey().read_string("Library"), "sivoapi");
    ExpectStored(DriverKey(), {{"SimpleNames", 0},
                               {"Streaming", 1},
                               {"AllocCount", 1},
                               {"MinTimeout", 5000},
                               {"MaxFrameRate", 30},
                               {"EnableTTimer", 0},
                               {"TemperatureTime", 2000},
                               {"RestoreCameras", 1},
                               {"EnableExtended", 1},
                               {"LockScanMode", 1}});
    EXPECT_EQ(CameraKey().read_string("CameraModel"), "K1");
    EXPECT_EQ(CameraKey().read_double("ExposureTime"), 0.1);
    EXPECT_EQ(CameraKey().read_double("TargetTemperature"), -20.0);
    ExpectStored(CameraKey(), {{"DataType", 2},
                               {"Binning", 1},
                               {"HPos", 0},
                               {"VPos", 0},
                               {"HSize", 1024},
                               {"VSize", 512},
                               {"Brightness", 127},
                               {"Contrast", 30},
                               {"LightMode", 1},
                               {"ScanMode", 1},
                               {"TriggerMode", 2},
                               {"TriggerPolarity", 0},
                               {"TriggerTimeout", 250}});
}

TEST_F(PluginSettings, UnreadableDriverValuesKeepThePresentSetting) {
    Store(DriverKey(), {{"MinTimeout", 800}, {"MaxFrameRate", 12}, {"SimpleNames", 5}});
    DriverKey().write_string("Library", "");
    Open();
    EXPECT_EQ(Driver.GetDeviceName(), "SIVO0");
    Driver.CloseDriver();

    DriverKey().write_string("MaxFrameRate", "99");
    Store(DriverKey(), {{"MinTimeout", -1}});
    Open();
    EXPECT_EQ(Driver.GetMaxFrameRate(), 12);
    EXPECT_EQ(Driver.GetMinTimeout(), 800);
}

TEST_F(PluginSettings, RestoresInOrderAndEndsAtTheStoredExposure) {
    StoreACamera();
    Api.Failing = {"setdatatype", "subarray"};
    EXPECT_THAT(Restored(),
                ElementsAre("setdatatype 1", "setexposuretime 0.556", "setbinning 2", "subarray 8 0 64 32",
                            "feature 1 10", "feature 2 0", "feature 17 1", "scanmode 3", "feature 21 -30.5",
                            "settriggermode 1", "setexposuretime 0.556"));
    EXPECT_EQ(Driver.GetTriggerTimeout(), 900);
    Driver.SetExposureMode(1);
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("settriggermode 4", "settriggerpolarity 1"));
}

TEST_F(PluginSettings, SkipsWhatIsNotStoredOrAlreadySo) {
    StoreACamera();
    Store(DriverKey(), {{"LockScanMode", 0}});
    Store(CameraKey(),
          {{"DataType", 2}, {"Binning", 0}, {"VSize", -1}, {"Brightness", -1}, {"LightMode", -1}});
    CameraKey().write_double("TargetTemperature", 100);
    EXPECT_THAT(Restored(),
                ElementsAre("setexposuretime 0.556", "feature 2 0", "scanmode 2", "settriggermode 1"));
}

TEST_F(PluginSettings, AScanModeWithoutAKnownFastestIsLockedToTheFirst) {
    StoreACamera();
    std::erase(Camera().Blocks, SIVO_ID_SCAN_MODE_INQUIRY);
    EXPECT_THAT(Restored(), testing::Contains("scanmode 1"));
}

TEST_F(PluginSettings, AnotherModelGetsNothing) {
    StoreACamera();
    Camera().Model = "K2";
    EXPECT_THAT(Restored(), IsEmpty());
    EXPECT_EQ(Driver.GetTriggerTimeout(), 0);
}

TEST_F(PluginSettings, WithRestoringOffTheCameraIsStillSaved) {
    StoreACamera();
    Store(DriverKey(), {{"RestoreCameras", 0}});
    EXPECT_THAT(Restored(), IsEmpty());
    Api.Failing = {"getbinning"};
    Camera().Features.erase(1);
    Driver.CloseDriver();
    ExpectStored(CameraKey(), {{"DataType", 2}, {"Contrast", 30}, {"Binning", 2}, {"Brightness", 10}});
}

TEST_F(PluginSettings, WithoutExtendedFunctionsNoBlockIsRestoredOrSaved) {
    StoreACamera();
    Store(DriverKey(), {{"EnableExtended", 0}});
    Store(CameraKey(), {{"ExposureTime", 1}}); // not a double
    EXPECT_THAT(Restored(), ElementsAre("setdatatype 1", "setbinning 2", "settriggermode 1"));
    Driver.CloseDriver();
    ExpectStored(CameraKey(), {{"HSize", 64}, {"Brightness", 10}, {"ScanMode", 2}});
}

} // namespace
} // namespace imbsivo
