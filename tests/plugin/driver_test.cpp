// Opening and closing the driver, its cameras' names, exposure, trigger and text commands.
#include "platform/library.h"
#include "tests/plugin/driver_fixture.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace imbsivo {
namespace {

using PluginDriver = TDriverFixture;
using TLimits = std::numeric_limits<std::int32_t>;

// Covers the driver outside capture and the dialog: loading the library, opening and closing
// cameras, and the host's requests for names, exposure, trigger and text commands. Closing the
// driver closes its cameras but keeps the library loaded, so a second opening starts with "init";
// a library that proves unusable is unloaded and tried again next time. Refused requests return 0,
// and the call log shows whether the camera was asked at all. The question below appears whenever
// no usable library is found.
constexpr auto FindQuestion =
    "question: Can't find the Keldara SIVO library. Do you want to find it manually?";

TEST_F(PluginDriver, OpensEveryCameraForSnapshotsAndKeepsTheLibraryAfterClosing) {
    Api.Cameras = {{.Model = "K1", .Id = "COM1"}, {.Model = std::string(30, 'K'), .Id = "COM2"}};
    Driver.OpenDriver();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("load sivoapi", "init", "open 0", "precapture 0", "allocframe 1",
                                             "open 1", "precapture 0", "allocframe 1"));
    // The fixture starts in the root directory, so this shows that opening moved to the plugin's
    // folder. Appending an empty name adds the trailing separator that own_folder has.
    EXPECT_EQ(std::filesystem::current_path() / "", platform::own_folder());
    EXPECT_EQ(Driver.GetDeviceCount(), 2);
    EXPECT_EQ(Driver.GetDeviceName(), "K1 COM1");
    // With two cameras only index 1 is valid; the other two leave the selection as it is.
    for (const int Index : {1, 2, -1})
        Driver.SelectDevice(Index);
    EXPECT_EQ(Driver.SelectedDevice(), 1);
    // The full name would have 35 characters and is cut to 33.
    EXPECT_EQ(Driver.GetDeviceName(), std::string(30, 'K') + " CO");

    Driver.CloseDriver();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("close COM1", "close COM2"));
    EXPECT_EQ(Driver.GetDeviceCount(), 0);

    DriverKey().write_dword("SimpleNames", 1);
    Driver.OpenDriver();
    // No "load" comes first, as the library outlived the closing. The selection did too, so the
    // simple name ends in 1.
    EXPECT_EQ(Api.TakeCalls().front(), "init");
    EXPECT_EQ(Driver.GetDeviceName(), "SIVO1");
    EXPECT_THAT(Desktop.Shown, IsEmpty());
}

TEST_F(PluginDriver, OpeningTwiceClosesTheCamerasFirst) {
    // Without a model there is no proper name, and the numbered one is used even though simple
    // names are off.
    Camera().Model = "";
    Open();
    Driver.OpenDriver();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("close COM1", "init", "open 0", "precapture 0", "allocframe 1"));
    EXPECT_EQ(Driver.GetDeviceName(), "SIVO0");
}

TEST_F(PluginDriver, TheLibraryIsLookedForBesideThePluginAndLoadedOnce) {
    TSivoApi Binding{Api};
    Api.Files = {};
    EXPECT_FALSE(Binding.LoadSivoLibrary(""));
    EXPECT_EQ(std::filesystem::current_path() / "", platform::own_folder()) << "also after a failure";

    Api.Files = {"sivoapi", "other"};
    EXPECT_TRUE(Binding.LoadSivoLibrary(""));
    // Succeeds without looking at the name, because a library is already loaded; hence no "load
    // other" below.
    EXPECT_TRUE(Binding.LoadSivoLibrary("other"));
    // The first of these is the failed attempt. An empty name stands for sivoapi.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("load sivoapi", "load sivoapi"));
}

TEST_F(PluginDriver, AnUnusableLibraryIsReportedAndUnloaded) {
    Api.Missing = {"sivo_gettriggermode"};
    Driver.OpenDriver();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("load sivoapi", "unload"));

    // A library without this function is treated as if it were not found: the user is asked for
    // another instead of being shown an error.
    Api.Missing = {"sivo_init"};
    Driver.OpenDriver();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("load sivoapi", "unload"));

    Api.Missing = {};
    Api.Failing = {"init"};
    Driver.OpenDriver();
    // Unloaded after the failed start as well, so each attempt begins with a new load.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("load sivoapi", "init", "unload"));

    EXPECT_EQ(Driver.GetDeviceCount(), 0);
    EXPECT_THAT(Desktop.Shown, ElementsAre("error: Required functions are missing from the SIVO library",
                                           FindQuestion, "error: Unable to initialize the SIVO library"));
}

TEST_F(PluginDriver, TheUserMayFindAMissingLibrary) {
    Api.Files = {R"(C:\lab\api.dll)"};
    // Yes to the question in each of the two openings.
    Desktop.Answers = {true, true};
    Driver.OpenDriver(); // the file dialog is cancelled
    EXPECT_EQ(Driver.GetDeviceCount(), 0);
    EXPECT_THAT(
        Desktop.Shown,
        ElementsAre(FindQuestion, "file: Open SIVO Library, SIVO Library (*.dll)|*.dll|All Files (*.*)|*.*"));

    Desktop.File = R"(C:\lab\api.dll)";
    Driver.OpenDriver();
    EXPECT_EQ(Driver.GetDeviceName(), "K1");
    Driver.CloseDriver();
    EXPECT_EQ(DriverKey().read_string("Library"), Desktop.File);
}

TEST_F(PluginDriver, ACameraThatDidNotOpenReportsOnceAndKeepsItsStoredSettings) {
    Camera().Opens = false;
    CameraKey().write_dword("TriggerTimeout", 700);
    Open();
    // The camera keeps its place in the table, so the indexes of the others would not shift, but
    // it has no name.
    EXPECT_EQ(Driver.GetDeviceCount(), 1);
    EXPECT_EQ(Driver.GetDeviceName(), "");
    EXPECT_EQ(ErrorText(Driver.DeviceError()), "Open operation failed");
    // Reading the error also clears it.
    EXPECT_EQ(Driver.DeviceError(), 0);

    // OK would normally store the form's trigger settings, but nothing was read from this camera
    // that could replace the stored 700.
    Desktop.User = [](TFakeWindow& Form) { Form.Click(IDC_OKBtn); };
    Driver.ShowConfigForm(nullptr);
    Api.TakeCalls();
    Driver.CloseDriver();
    EXPECT_THAT(Api.TakeCalls(), IsEmpty());
    EXPECT_EQ(CameraKey().read_dword("TriggerTimeout"), 700);
}

TEST_F(PluginDriver, ASelectionBeyondTheTableCallsNothing) {
    Api.Cameras.resize(2);
    Open();
    Driver.SelectDevice(1);
    Driver.CloseDriver();
    // The selection survives the closing, so index 1 now points past a table of one camera. Each
    // request must notice this and answer 0 or false without a call.
    Api.Cameras.resize(1);
    Open();

    char Buffer[24] = "";
    Driver.SetContinuous(true);
    Driver.SetTriggerTimeout(5);
    Driver.ASyncAbort();
    Driver.ReadBuffer({}, Buffer);
    EXPECT_FALSE(Driver.DeviceReady() || Driver.Snapshot() || Driver.ASyncCapture() ||
                 Driver.GetContinuous());
    EXPECT_THAT(
        (std::vector{Driver.DeviceError(), Driver.ASyncStatus(), Driver.GetSampleFormat(),
                     Driver.SetExposureTime(5), Driver.GetExposureTime(), Driver.SetExposureMode(0),
                     Driver.GetExposureMode(), Driver.GetTriggerTimeout(), Driver.ShowConfigForm(nullptr),
                     Driver.Execute("getbinning", 0), Driver.GetFrameInfo().Width}),
        testing::Each(0));
    EXPECT_THAT(Api.TakeCalls(), IsEmpty());
}

TEST_F(PluginDriver, ExposureTravelsInWholeMilliseconds) {
    Open();
    // A negative time is in milliseconds, and the camera takes seconds: -250 becomes 0.25.
    EXPECT_EQ(Driver.SetExposureTime(-250), 1);
    EXPECT_EQ(Camera().Exposure, 0.25);
    // The lowest integer has no positive counterpart in 32 bits, so the sign must be changed in a
    // wider type.
    Driver.SetExposureTime(TLimits::min());
    EXPECT_EQ(Camera().Exposure, 2147483.648);

    // 45 s and 1 s less 1.7e-15 and 1.8e-15 of themselves: rounding errors that the module sends as whole
    // seconds, even where one product of the time with a unit falls a hair outside them.
    const std::pair<double, int> Readings[] = {{1.001, 1001},
                                               {18.776999999999965, 18777},
                                               {44.99999999999992, 45000},
                                               {0.9999999999999982, 1000},
                                               {0.0129, 12},
                                               {0.0129999, 12},
                                               {0.0129999999, 12},
                                               {1e300, TLimits::max()},
                                               {std::nan(""), 0}};
    // Fractions of a millisecond are dropped, 12.9 giving 12, unless the time misses a whole one
    // by no more than a rounding error. 12.9999999 is still too far off and stays 12. Times too
    // long for the result give the largest integer, and one that is not a number gives 0.
    for (const auto& [Seconds, Milliseconds] : Readings) {
        Camera().Exposure = Seconds;
        EXPECT_EQ(Driver.GetExposureTime(), Milliseconds) << Seconds;
    }
    Api.Failing = {"setexposuretime"};
    EXPECT_EQ(Driver.SetExposureTime(5), 0);
}

TEST_F(PluginDriver, TheTriggerIsArmedExactlyWhileTheCameraHasIt) {
    Open();
    // Returns the answer to the request along with the mode that the driver reports afterwards.
    const auto Ask = [&](int Mode, std::set<std::string> Failing) {
        Api.Failing = std::move(Failing);
        const int Result = Driver.SetExposureMode(Mode);
        return std::pair{Result, Driver.GetExposureMode()};
    };
    EXPECT_EQ(Ask(0, {}), std::pair(1, 0));
    // There are only modes 0 and 1; others are refused without a call.
    EXPECT_EQ(Ask(2, {}), std::pair(0, 0));
    EXPECT_EQ(Ask(1, {"settriggermode"}), std::pair(0, 0));
    // The camera took the mode but not the polarity: the request fails, yet the trigger is armed
    // and must be reported so.
    EXPECT_EQ(Ask(1, {"settriggerpolarity"}), std::pair(0, 1));
    EXPECT_EQ(Ask(1, {}), std::pair(1, 1));
    EXPECT_EQ(Ask(0, {"settriggermode"}), std::pair(0, 1));
    EXPECT_EQ(Ask(0, {}), std::pair(1, 0));
    // Seven requests but only four reach the camera: asking for the present mode succeeds without
    // a call. Arming sends mode 2, and disarming sends mode 1.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("settriggermode 2", "settriggermode 2", "settriggerpolarity 0",
                                             "settriggermode 1", "settriggermode 1"));
}

TEST_F(PluginDriver, AnArmedTriggerLengthensTheWaitButNeverMakesItEndless) {
    Open();
    Driver.SetTriggerTimeout(700);
    Driver.Snapshot();
    // Unarmed, the trigger's 700 ms do not count and the minimum of 5000 stands alone.
    EXPECT_EQ(Api.TakeCalls().back(), "wait 2 5000");

    Driver.SetExposureMode(1);
    // The sum with 5000 is kept between 0 and the largest integer: 700 gives 5700, the second
    // would overflow and stops at the top, and -6000 would give -1000 and becomes 0.
    const std::pair<int, const char*> Waits[] = {
        {700, "wait 2 5700"}, {TLimits::max(), "wait 2 2147483647"}, {-6000, "wait 2 0"}};
    for (const auto& [Timeout, Call] : Waits) {
        Driver.SetTriggerTimeout(Timeout);
        Driver.Snapshot();
        EXPECT_EQ(Api.TakeCalls().back(), Call);
    }
}

TEST_F(PluginDriver, TextCommands) {
    Open();
    Driver.SetContinuous(true);
    Api.TakeCalls();
    // The camera has binning 1 already and offers 2 and 4 besides. 260 is 256 + 4 and would pass
    // for 4 if cut to a byte.
    for (const int Refused : {1, 3, 8, 0, -4, 260})
        EXPECT_EQ(Driver.Execute("setbinning", Refused), 0);
    // A command must match in full, though its case does not matter.
    EXPECT_EQ(Driver.Execute("setbin", 4), 0);
    EXPECT_THAT(Api.TakeCalls(), IsEmpty());

    EXPECT_EQ(Driver.Execute("SETBINNING", 4), 4);
    // Frames depend on the binning, so a running stream is stopped, its frames are allocated anew
    // and it is started again.
    EXPECT_THAT(Api.TakeCalls(),
                ElementsAre("idle", "freeframe", "setbinning 4", "precapture 1", "allocframe 1", "capture"));
    Api.Failing = {"setbinning"};
    EXPECT_EQ(Driver.Execute("setbinning", 2), 0);
    // A refused binning must not cost the stream, and the old value of 4 is still reported.
    EXPECT_TRUE(Driver.GetContinuous());
    EXPECT_EQ(Driver.Execute("GetBinning", 0), 4);

    Api.TakeCalls();
    // Any use of -1 and 0 here leads to the same calls as the cooler buttons of the dialog, on and
    // off.
    Driver.Execute("cooler", -1);
    Driver.Execute("cooler", 0);
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("featuremode 15 1000002", "featuremode 15 2000000"));
}

} // namespace
} // namespace imbsivo
