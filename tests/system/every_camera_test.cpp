// Every class of camera as a laboratory uses it: through the built plug-in, dispatcher and camera module.
#include "standins/board/pattern.h"
#include "standins/camera/catalogue.h"
#include "tests/plugin/real_plugin.h"
#include "tests/support/rig/expected_frame.h"

#include <sivo/constants.h>

#include <algorithm>

namespace imbsivo {
namespace {

using standin::camera_values;
using support::expected_frame;

// Who makes the sub-array, if the camera offers one to the plug-in.
enum TAreaBy { Nobody, CameraWindow, BoardCut };

// What one model is expected to do. The test takes from it both the settings it makes and the
// state it then demands of the camera.
struct TCameraCase {
    std::string Model;
    // Sent to the plug-in and also used to divide the full frame's width and height.
    int Binning;
    int Milliseconds; // 0: the exposure cannot be set
    // The commands that hold the exposure. None where setting a time that was read back gives the next count.
    std::vector<std::string> ExposureIn;
    bool HasTrigger;
    TAreaBy Area = Nobody;
    camera_values Levels{}; // what the camera holds for the other settings of StoreDialogSettings
};

const std::vector<std::string> Frames{"NMD", "FBL"}, Time{"AET"};
const camera_values Gain{{"CEG", "1"}}, GainAndLight{{"CEG", "1"}, {"LMD", "H"}},
    GainAndOffset{{"CEG", "1"}, {"CEO", "195"}}, GainAndOffsetOf100{{"CEG", "1"}, {"CEO", "40"}},
    AllLevels{{"CEG", "1"}, {"CEO", "195"}, {"LMD", "H"}}, SlowWithGain{{"SSP", "S"}, {"CEG", "1"}};

// clang-format off
const TCameraCase Cases[] = {
    // model        binning  ms  exposure  trigger  sub-array     levels
    {"K2315-31-12QT",    2, 500, Frames,   true,    BoardCut,     GainAndOffset},
    {"K2315-31-12QTM",   2, 500, Frames,   true},
    {"K2315-31-12WX",    2, 500, Frames,   true,    CameraWindow, AllLevels},
    {"K2315-31-12W07",   2, 500, Frames,   true,    Nobody,       AllLevels},
    {"K2315-31-12YZ",    4, 500, {},       true,    CameraWindow, GainAndOffset},
    {"K6652-01",         4, 500, Frames,   true,    CameraWindow, GainAndLight},
    {"K6917-01",         2, 500, {},       true,    BoardCut,     Gain},
    {"K5138-12",         2, 500, Frames,   true},
    {"K5138-15-17QTM",   2, 500, Frames,   true},
    {"K2315-36-12",      8, 500, Time,     true,    CameraWindow, SlowWithGain},
    {"K2315-36WX",       2, 500, Time,     true,    CameraWindow, AllLevels},
    {"K2315-36YZ",       4, 500, Time,     true,    CameraWindow, SlowWithGain},
    {"K2315-36-71JB",    2, 500, Time,     true,    CameraWindow, {{"CEG", "1"}, {"CEO", "195"}, {"TST", "-20"}}},
    {"K5561-10",         2, 500, {},       true},
    {"K5561-20",         4, 500, {"MST"},  true},
    {"K7083-41",         2, 500, Time,     false,   BoardCut,     {{"SAG", "H"}, {"CEO", "195"}}},
    {"K3460-10",         2, 500, Time,     true},
    {"K3460-61",         8, 500, Time,     true},
    {"Universal",        1, 500, Time,     false},
    {"K3460-41",         2, 500, {},       true},
    {"K5027-51",         1,   0, {},       false,   BoardCut,     GainAndOffsetOf100},
    {"K6204-81",         1,   0, {},       false,   BoardCut,     GainAndOffsetOf100},
    {"K6204-71",         2, 500, Time,     true,    CameraWindow, GainAndOffset},
    {"K7140-01",         1, 100, {"FBL"},  false,   Nobody,       Gain},
    {"K6652-03F",        1, 500, Frames,   false,   Nobody,       Gain},
    {"K7083-91",         2,   0, {},       false,   BoardCut,     {{"CEG", "1"}, {"CEO", "60"}}},
};
// clang-format on

// In binned pixels.
constexpr int AreaLeft = 32, AreaTop = 16, AreaWidth = 96, AreaHeight = 64;
// Set once, then expected again after each power cycle.
constexpr int TriggerTimeout = 1234;
constexpr int SlowDepth = 14;

// The tests run over the catalogue, not over this table, so a class without a row fails here
// instead of going untested.
const TCameraCase& CaseOf(std::string_view Model) {
    const auto* Found = std::ranges::find(Cases, Model, &TCameraCase::Model);
    if (Found == std::end(Cases))
        throw std::invalid_argument("the table has no row for " + std::string(Model));
    return *Found;
}

class EveryCamera : public TRealPluginFixture, public testing::WithParamInterface<std::size_t> {
protected:
    // Static, because the constructor needs it for the base class, before Case and Image exist.
    static const standin::camera_model& Model() { return standin::camera_classes()[GetParam()]; }

    EveryCamera() : TRealPluginFixture(Model().text) {
        DriverKey().write_dword("MinTimeout", 60'000); // for an emulator on a loaded machine
    }

    // The camera is replaced by a fresh one of the same model, so settings found on it later were
    // sent by the plug-in after this point. An ASSERT leaves only this function, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    void SwitchOn() {
        Camera.replace(Model().text);
        Plugin.OpenDriver();
        ASSERT_EQ(Plugin.DeviceError(), 0);
        ASSERT_EQ(standin::text_of(Plugin.GetDeviceName), Model().text);
    }

    void SetExposure() {
        // Where the row says 0 milliseconds, the call has to be refused.
        EXPECT_EQ(Plugin.SetExposureTime(Case.Milliseconds), Case.Milliseconds > 0);
        if (Case.Milliseconds > 0) { // to the next whole frame
            // The division is in whole numbers: 500 ms may be off by 62, and 100 ms by 12.
            EXPECT_NEAR(Plugin.GetExposureTime(), Case.Milliseconds, Case.Milliseconds / 8);
        }
    }

    // What only the dialog can set, as it leaves it behind.
    void StoreDialogSettings() const {
        // Must run while the driver is closed, so that the next SwitchOn finds the values. Area,
        // contrast, light mode and temperature are stored for cameras without them too; these must
        // then cope with settings they cannot use. Brightness and scan mode are stored only where
        // the row expects their effect.
        const auto Key = CameraKey();
        Key.write_dword("HPos", AreaLeft);
        Key.write_dword("VPos", AreaTop);
        Key.write_dword("HSize", AreaWidth);
        Key.write_dword("VSize", AreaHeight);
        Key.write_dword("Contrast", 1);
        Key.write_dword("LightMode", 1);
        Key.write_double("TargetTemperature", -20);
        if (Case.Levels.contains("CEO"))
            Key.write_dword("Brightness", 60);
        if (Case.Levels.contains("SSP")) {
            DriverKey().write_dword("LockScanMode", 0);
            Key.write_dword("ScanMode", 1);
        }
    }

    void ExpectCameraHolds(const camera_values& Values) {
        for (const auto& [Name, Value] : Values)
            EXPECT_EQ(Camera.value(Name), Value) << Name;
    }

    // Reads the newest frame and checks all of it. Answers its number, which its first sample tells.
    int ExpectFrame() {
        const int Channels = Model().channels;
        // Samples take 16 bits whatever the camera's depth, so a 12-bit image is also described
        // with 16.
        const std::tuple Described{Image.width, Image.height, 16, Channels};
        EXPECT_EQ(FrameInfo(), Described);
        // The expectation above does not stop the function. Without this return, ReadFrame would
        // fill a buffer measured for another size.
        if (FrameInfo() != Described)
            return -1;
        std::vector<std::uint16_t> Samples(static_cast<std::size_t>(Image.width * Image.height * Channels));
        Plugin.ReadFrame(Samples.data());

        // Tries frame numbers until the pattern's first sample matches the one read, at most 4096
        // of them at a depth of 12. The number found is then used to check the whole frame, so a
        // chance match in the first sample is not enough.
        int Number = 0;
        while (Number < 1 << Image.depth &&
               standin::board::mono_sample(Image.left, Image.top, Number, Image.depth) != Samples.front())
            ++Number;
        EXPECT_EQ(support::compare_frame(Image, Number, Channels == 1 ? SIVO_DATA_UINT16 : SIVO_DATA_RGB48,
                                         Samples.data(), Image.width * Channels * 2),
                  "");
        return Number;
    }

    // A single capture starts counting afresh, so its frame has to be number 0.
    void ExpectSnapshot() {
        EXPECT_TRUE(Plugin.Snapshot());
        EXPECT_EQ(ExpectFrame(), 0);
    }

    // Leaves the stream running; the power cycle that follows in the test closes the driver in
    // that state.
    void ExpectStream() {
        Plugin.SetContinuous(true);
        EXPECT_TRUE(Plugin.GetContinuous());
        EXPECT_TRUE(Plugin.Snapshot());
        const int First = ExpectFrame();
        // The first wait may still be answered by the frame that was just read.
        EXPECT_TRUE(Plugin.Snapshot() && Plugin.Snapshot());
        EXPECT_NE(ExpectFrame(), First);
    }

    // Held is a copy that gains the exposure commands as they stand now. For a row with Frames
    // these are NMD and FBL. They and the exposure time have to be read before the driver closes,
    // since SwitchOn then replaces the camera. Nothing is set again in between, so what matches
    // afterwards was restored by the plug-in.
    void ExpectBackAfterPowerCycle(camera_values Held) {
        const int Exposure = Plugin.GetExposureTime();
        for (const std::string& Name : Case.ExposureIn)
            Held[Name] = Camera.value(Name);
        Plugin.CloseDriver();
        EXPECT_THAT(Camera.take_rejected(), testing::IsEmpty());

        ASSERT_NO_FATAL_FAILURE(SwitchOn());
        ExpectSnapshot();
        EXPECT_EQ(Plugin.Execute("getbinning", 0), Case.Binning);
        EXPECT_EQ(Plugin.GetExposureTime(), Exposure);
        EXPECT_EQ(Plugin.GetTriggerTimeout(), TriggerTimeout);
        ExpectCameraHolds(Held);
        EXPECT_THAT(Camera.take_rejected(), testing::IsEmpty());
    }

    const TCameraCase& Case = CaseOf(Model().text);
    // Starts as the full frame and is changed by the test along with the settings, so that
    // ExpectFrame knows what should arrive.
    expected_frame Image{.width = Model().width,
                         .height = Model().height,
                         .depth = Model().depth,
                         .layout = Model().channels == 1 ? support::readout::mono
                                                         : support::readout::planar_colour};
};

// Two rounds, each ending with a power cycle: first the settings a host can make, then those
// stored for the dialog. The second round builds on the binning and trigger timeout of the first.
TEST_P(EveryCamera, CapturesAndComesBackAsItWasLeft) {
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    ExpectSnapshot();
    {
        SCOPED_TRACE("with the host's settings");
        Plugin.Execute("setbinning", Case.Binning);
        Image.width /= Case.Binning;
        Image.height /= Case.Binning;
        Plugin.SetTriggerTimeout(TriggerTimeout);
        Plugin.SetExposureMode(HOST_TRIGGER_EXTERNAL);
        // External mode may take hold only on cameras with a trigger. The return to internal mode
        // has to succeed everywhere, or the captures below would wait for a signal that nobody
        // gives.
        EXPECT_EQ(Plugin.GetExposureMode() == HOST_TRIGGER_EXTERNAL, Case.HasTrigger);
        EXPECT_EQ(Plugin.SetExposureMode(HOST_TRIGGER_INTERNAL), 1);
        SetExposure();
        ExpectSnapshot();
        ExpectStream(); // and it is closed while it streams
        ASSERT_NO_FATAL_FAILURE(ExpectBackAfterPowerCycle({}));
    }
    // Rows such as K5138-12 have neither a sub-array nor levels, so the second round would have
    // nothing to show.
    if (Case.Area == Nobody && Case.Levels.empty())
        return;

    SCOPED_TRACE("with the dialog's settings");
    camera_values Held = Case.Levels;
    if (Held.contains("SSP"))
        Image.depth = SlowDepth;
    if (Case.Area != Nobody) {
        Image.width = AreaWidth;
        Image.height = AreaHeight;
    }
    // When the board cuts, the camera still sends its full picture, and the pattern in the result
    // starts at 32, 16. When the camera sends a window, the board sees just that window and the
    // pattern starts at 0, 0.
    if (Case.Area == BoardCut) {
        Image.left = AreaLeft;
        Image.top = AreaTop;
    } else if (Case.Area == CameraWindow) {
        // The camera's window commands count unbinned pixels. At binning 4 the area of 32, 16, 96
        // and 64 is held as SHO 128, SVO 64, SHW 384 and SVW 256.
        const auto Unbinned = [&](int Pixels) { return std::to_string(Pixels * Case.Binning); };
        Held.insert({{"SMD", "A"},
                     {"SPX", Unbinned(1)},
                     {"SHO", Unbinned(AreaLeft)},
                     {"SVO", Unbinned(AreaTop)},
                     {"SHW", Unbinned(AreaWidth)},
                     {"SVW", Unbinned(AreaHeight)}});
    }
    // Closed first, so that the stored values are not met by a driver that is still running.
    Plugin.CloseDriver();
    StoreDialogSettings();
    ASSERT_NO_FATAL_FAILURE(SwitchOn());
    SetExposure();
    ExpectStream();
    ExpectBackAfterPowerCycle(Held);
}

// One test for each class in the catalogue, named after the class instead of its index.
INSTANTIATE_TEST_SUITE_P(, EveryCamera, testing::Range(std::size_t{0}, standin::camera_classes().size()),
                         [](const auto& Row) {
                             return std::string(standin::camera_classes()[Row.param].class_name);
                         });

} // namespace
} // namespace imbsivo
