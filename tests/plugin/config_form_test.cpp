// The configuration dialog's rules, worked through ShowConfigForm without a screen.
#include "tests/plugin/driver_fixture.h"

#include <stdexcept>

namespace imbsivo {
namespace {

using testing::Contains;
using testing::Not;
using testing::StartsWith;

// Plays a user of the configuration dialog: each test hands Show a function that fills in controls
// and clicks buttons on a fake window while ShowConfigForm runs. Opening the dialog stops the
// camera and frees its frames, and leaving it prepares them again and resumes a stream. Most
// entries reach the camera only when OK is clicked, in a fixed order that the tests compare with
// the API's call log. Rejected entries leave the form open, and the outcome is 1 for OK and 2 for
// a cancelled dialog.
class ConfigForm : public TDriverFixture {
protected:
    int Show(const TFakeWindow::TUser& User) {
        // Opened only here if a test has not done so, which lets tests change the camera or the
        // registry first and have the driver see it.
        if (Driver.GetDeviceCount() == 0)
            Open();
        bool Shown = false;
        Desktop.User = [&](TFakeWindow& Form) {
            Shown = true;
            // Taking the calls here also empties the log, so what the user function finds later
            // was caused by the form alone.
            EXPECT_THAT(Api.TakeCalls(), testing::IsSupersetOf({"idle", "freeframe"}));
            User(Form);
        };
        const int Result = Driver.ShowConfigForm(nullptr);
        // Without this, a dialog that never appeared would pass, as none of the checks in the user
        // function would run.
        EXPECT_TRUE(Shown);
        return Result;
    }

    std::vector<std::string> SentByOK(TFakeWindow& Form) {
        // The log is not emptied before the click, so calls made by earlier buttons would be
        // returned too.
        Form.Click(IDC_OKBtn);
        return Api.TakeCalls();
    }

    int ShowAndEnterLibrary(const std::string& Library) {
        return Show([&](TFakeWindow& Form) {
            Desktop.File = Library;
            Form.Click(IDC_BrowseBtn);
            // Forgets the file dialog that Browse opened, so that only the questions and messages
            // after OK remain.
            Desktop.Shown.clear();
            SentByOK(Form);
        });
    }

    // Horizontal and vertical position, then horizontal and vertical size, separated by blanks.
    static std::string SubArray(TFakeWindow& Form) {
        return Form[IDC_hPosEdit].Text + ' ' + Form[IDC_vPosEdit].Text + ' ' + Form[IDC_hSizeEdit].Text +
               ' ' + Form[IDC_vSizeEdit].Text;
    }
};

TEST_F(ConfigForm, ShowsTheCameraAndTheDriver) {
    Camera().Area = {8, 4, 512, 256};
    // The decimal separator comes from the desktop, so temperatures are shown, and must be typed,
    // with a comma.
    Desktop.Separator = ",";
    Show([](TFakeWindow& Form) {
        EXPECT_EQ(Form.Page, IDC_ArrayPage);
        EXPECT_THAT(Form[IDC_TypeList].Items, ElementsAre("Unsigned 8-bit", "Unsigned 16-bit"));
        EXPECT_THAT(Form[IDC_BinningList].Items, ElementsAre("1", "2", "4"));
        EXPECT_THAT(Form[IDC_TrigModeList].Items, ElementsAre("Edge", "Level"));
        EXPECT_EQ(SubArray(Form), "8 4 512 256");
        EXPECT_THAT((std::vector{Form[IDC_hPosSpin].Increment, Form[IDC_vPosSpin].Increment,
                                 Form[IDC_hSizeSpin].Increment, Form[IDC_vSizeSpin].Increment}),
                    ElementsAre(8, 1, 16, 32));
        // The octal escape \260 is the degree sign. It ends after three digits, whereas a
        // hexadecimal one would take in the C that follows.
        const std::pair<TControlId, const char*> Texts[] = {{IDC_TypeList, "Unsigned 16-bit"},
                                                            {IDC_BinningList, "1"},
                                                            {IDC_BrightEdit, "127"},
                                                            {IDC_ContrastEdit, "30"},
                                                            {IDC_ScanModeEdit, "3"},
                                                            {IDC_LightModeEdit, "1"},
                                                            {IDC_CurrentTempLbl, "-12,3 \260C"},
                                                            {IDC_TempRangeLbl, "-50,0 \260C .. 20,5 \260C"},
                                                            {IDC_TargetTempEdit, "-20,0"},
                                                            {IDC_TrigModeList, "Edge"},
                                                            {IDC_TrigPolarityList, "Negative"},
                                                            {IDC_IndexLbl, "0"},
                                                            {IDC_BusLbl, "text 1"},
                                                            {IDC_CameraIdLbl, "COM1"},
                                                            {IDC_VendorLbl, "text 3"},
                                                            {IDC_ModelLbl, "K1"},
                                                            {IDC_CameraVerLbl, "text 5"},
                                                            {IDC_DriverVerLbl, "text 6"},
                                                            {IDC_ModuleVerLbl, "text 7"},
                                                            {IDC_SivoVerLbl, "text 8"},
                                                            {IDC_FrameCountEdit, "1"},
                                                            {IDC_TimeoutEdit, "5000"},
                                                            {IDC_LibraryEdit, "sivoapi"}};
        for (const auto& [Control, Text] : Texts)
            EXPECT_EQ(Form[Control].Text, Text);
        // The scan mode is locked by default, so its box cannot be edited until the lock is taken
        // off.
        EXPECT_FALSE(Form[IDC_ScanModeEdit].Enabled);
        // The temperature is not read repeatedly until the user asks for it.
        EXPECT_EQ(Form.TimerInterval, 0);
    });
}

TEST_F(ConfigForm, OKSendsInOrderSavesAndResumesTheStream) {
    Desktop.Separator = ",";
    Open();
    Driver.SetContinuous(true);
    // With the trigger armed, OK sends the new trigger mode to the camera at once. Unarmed, as in
    // the other tests, the mode is only stored and just the polarity is sent.
    Driver.SetExposureMode(1);
    const int Result = Show([&](TFakeWindow& Form) {
        Form.Enter(IDC_TypeList, "Unsigned 8-bit");
        Form.Enter(IDC_BinningList, "2");
        // A leading blank and a plus sign are both accepted in whole numbers, as the 4 and 64 in
        // the subarray call show.
        Form.Enter(IDC_hPosEdit, " 4");
        Form.Enter(IDC_hSizeEdit, "+64");
        Form.Slide(IDC_ContrastBar, 200);
        EXPECT_EQ(Form[IDC_ContrastEdit].Text, "200");
        Form.Enter(IDC_LightModeEdit, "0");
        // Takes the lock off, without which the scan mode could not be entered.
        Form.Toggle(IDC_LockScanModeChk);
        Form.Enter(IDC_ScanModeEdit, "2");
        Form.Enter(IDC_TargetTempEdit, "-7,5");
        Form.Enter(IDC_TrigModeList, "Level");
        Form.Enter(IDC_TrigPolarityList, "Positive");
        Form.Toggle(IDC_SimpleNamesChk);
        Form.Toggle(IDC_RegistryChk);
        Form.SetPosition(IDC_FramesUpDn, 4);
        Form.Enter(IDC_TimeoutEdit, "750");
        // Differs from the loaded library only in case, so it is no new library: no question is
        // asked and the stored name stays as it was.
        Form.Enter(IDC_LibraryEdit, "SIVOAPI");
        // Binning goes before the sub-array, whose limits depend on it: the untouched height is
        // 256 because 512 lines are halved. Brightness is sent although nobody changed it.
        EXPECT_THAT(SentByOK(Form),
                    ElementsAre("setdatatype 1", "setbinning 2", "subarray 4 0 64 256", "feature 1 127",
                                "feature 2 200", "feature 17 0", "scanmode 2", "feature 21 -7.5",
                                "settriggermode 4", "settriggerpolarity 1"));
        EXPECT_TRUE(Form.Closed);
    });
    EXPECT_EQ(Result, 1);
    // The stream comes back with the 4 frames just chosen in the dialog.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("precapture 1", "allocframe 4", "capture"));
    EXPECT_THAT(Desktop.Shown, IsEmpty());
    EXPECT_EQ(CameraKey().read_dword("TriggerMode"), 4);
    EXPECT_EQ(CameraKey().read_dword("TriggerPolarity"), 1);
    EXPECT_EQ(DriverKey().read_dword("MinTimeout"), 750);
    EXPECT_EQ(DriverKey().read_dword("SimpleNames"), 1);
    EXPECT_EQ(DriverKey().read_dword("RestoreCameras"), 0);
    EXPECT_EQ(DriverKey().read_string("Library"), "sivoapi");
}

TEST_F(ConfigForm, CancelSendsNothingButKeepsTheTwoBoxesThatActAtOnce) {
    const int Result = Show([](TFakeWindow& Form) {
        Form.Enter(IDC_BinningList, "2");
        Form.Enter(IDC_TrigModeList, "Level");
        Form.Enter(IDC_TimeoutEdit, "750");
        // This box and the next take effect when toggled, so Cancel does not undo them.
        Form.Toggle(IDC_LockScanModeChk);
        Form.Toggle(IDC_ReadTempChk);
        Form.Click(IDC_CancelBtn);
        EXPECT_TRUE(Form.Closed);
    });
    EXPECT_EQ(Result, 2);
    // Only the snapshot setup that opening the dialog took down is restored; no setting is sent.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("precapture 0", "allocframe 1"));
    EXPECT_EQ(Driver.GetMinTimeout(), 5000);

    Show([&](TFakeWindow& Form) {
        EXPECT_EQ(Form[IDC_TrigModeList].Text, "Edge");
        EXPECT_EQ(Form.TimerInterval, 2000);
        // The lock is still off, so the box shows 1. Once it is locked again, OK sends 3, the
        // value that a locked box shows.
        EXPECT_EQ(Form[IDC_ScanModeEdit].Text, "1");
        Form.Toggle(IDC_LockScanModeChk);
        EXPECT_FALSE(Form[IDC_ScanModeEdit].Enabled);
        // Data type, binning and sub-array were not changed and are left out. The target of -20 is
        // sent as it stood.
        EXPECT_THAT(SentByOK(Form), ElementsAre("feature 1 127", "feature 2 30", "scanmode 3",
                                                "feature 21 -20", "settriggerpolarity 0"));
    });
}

// OK checks each entry just before sending it, so whatever precedes the bad one has already
// reached the camera. SentBefore counts those calls.
TEST_F(ConfigForm, AnInvalidEntryStopsOKWhereItStands) {
    // Unlocks the scan mode for its entry below. Unlocked and unchanged it also sends nothing,
    // which is why the temperature entries still count only 2 calls.
    DriverKey().write_dword("LockScanMode", 0);
    Desktop.Separator = ",";
    const struct {
        TControlId Edit;
        const char *Text, *Message;
        std::size_t SentBefore;
    } Entries[] = {
        {IDC_vSizeEdit, "12x", "Invalid sub-array values", 0},
        {IDC_hPosEdit, "4294967296", "Invalid sub-array values", 0},
        {IDC_hPosEdit, "3", "Selected sub-array is not allowed", 1},
        {IDC_LightModeEdit, "", "Invalid light mode", 2},
        {IDC_ScanModeEdit, "1,5", "Invalid scan mode", 2},
        {IDC_TargetTempEdit, "-20.5", "Invalid target temperature", 2},
        {IDC_TargetTempEdit, "nan", "Invalid target temperature", 2},
        {IDC_TargetTempEdit, "1e99", "Invalid target temperature", 2},
    };
    // Stays in force for all entries but matters to one only, as an unchanged sub-array is not
    // sent.
    Api.Failing = {"subarray"};
    for (const auto& Entry : Entries) {
        SCOPED_TRACE(Entry.Text);
        Show([&](TFakeWindow& Form) {
            Form.Enter(Entry.Edit, Entry.Text);
            EXPECT_EQ(SentByOK(Form).size(), Entry.SentBefore);
            EXPECT_FALSE(Form.Closed);
        });
        // Emptied on each round, so that one entry's message does not count for the next.
        EXPECT_THAT(std::exchange(Desktop.Shown, {}), ElementsAre(std::string{"error: "} + Entry.Message));
    }
}

TEST_F(ConfigForm, ABadTimeOutIsPointedAt) {
    for (const char* Text : {"soon", "-1"})
        Show([&](TFakeWindow& Form) {
            Form.Enter(IDC_TimeoutEdit, Text);
            Form.Click(IDC_OKBtn);
            EXPECT_FALSE(Form.Closed);
            // Instead of a message box, the form turns to the page with the bad entry and puts the
            // focus there.
            EXPECT_EQ(Form.Page, IDC_AdvancedPage);
            EXPECT_EQ(Form.Focused, IDC_TimeoutEdit);
        });
    EXPECT_EQ(Driver.GetMinTimeout(), 5000);
    EXPECT_THAT(Desktop.Shown, IsEmpty());
}

TEST_F(ConfigForm, TheSubArrayFollowsTheBinning) {
    Camera().Area = {0, 0, 512, 256};
    Show([&](TFakeWindow& Form) {
        Form.Enter(IDC_BinningList, "4");
        // The chip has 1024 by 512 pixels, which binning by 4 leaves as 256 by 128, so the 512 by
        // 256 shown before no longer fits. The step of the width shrinks likewise, from 16 to 4.
        EXPECT_EQ(SubArray(Form), "0 0 256 128");
        EXPECT_EQ(Form[IDC_hSizeSpin].Increment, 4);
        // Reset goes back to the camera's present binning and area, while the next button selects
        // the whole chip.
        Form.Click(IDC_ResetSubArrayBtn);
        EXPECT_EQ(Form[IDC_BinningList].Text, "1");
        EXPECT_EQ(SubArray(Form), "0 0 512 256");
        Form.Click(IDC_FullCCDBtn);
        EXPECT_EQ(SubArray(Form), "0 0 1024 512");
        // All this has changed the form alone.
        EXPECT_THAT(Api.TakeCalls(), IsEmpty());

        // The full frame at this binning has the same numbers as the quarter that the camera reads now.
        Form.Enter(IDC_BinningList, "2");
        EXPECT_THAT(SentByOK(Form), Contains("subarray 0 0 512 256"));
    });
}

TEST_F(ConfigForm, ASubArrayWithoutKnownLimitsIsShownAndKept) {
    Api.Failing = {"subarrayinquiry"};
    Show([&](TFakeWindow& Form) {
        EXPECT_EQ(SubArray(Form), "0 0 1024 512");
        // With no limits to check against, the area is shown for information and OK leaves the
        // camera's own in place.
        EXPECT_THAT(SentByOK(Form), Not(Contains(StartsWith("subarray"))));
    });
}

TEST_F(ConfigForm, TemperatureButtonsActAtOnce) {
    Show([&](TFakeWindow& Form) {
        Form.Enter(IDC_TargetTempEdit, "-25.0");
        Form.Click(IDC_SetTempBtn);
        Form.Click(IDC_CoolerOnBtn);
        // The camera stops giving its temperature, so the click on the next line, which refreshes
        // the label, finds none to show.
        Camera().Features.erase(15);
        Form.Click(IDC_CoolerOffBtn);
        EXPECT_THAT(Api.TakeCalls(),
                    ElementsAre("feature 21 -25", "featuremode 15 1000002", "featuremode 15 2000000"));
        EXPECT_EQ(Form[IDC_CurrentTempLbl].Text, "???");

        Form.Toggle(IDC_ReadTempChk);
        EXPECT_EQ(Form.TimerInterval, 2000);
        Camera().Features[15] = 3;
        // Stands for one tick of the timer, which reads the temperature again.
        Form.Click(IDC_TemperatureTimer);
        EXPECT_EQ(Form[IDC_CurrentTempLbl].Text, "3.0 \260C");
        Form.Toggle(IDC_ReadTempChk);
        EXPECT_EQ(Form.TimerInterval, 0);
    });
}

TEST_F(ConfigForm, OKSendsNoTargetThatNobodyChose) {
    // Only contrast is left, so the controls of the other features are disabled, and no target
    // temperature may be made up on OK.
    Camera().Features = {{2, 30}};
    Show([&](TFakeWindow& Form) {
        EXPECT_FALSE(Form[IDC_BrightBar].Enabled || Form[IDC_LightModeEdit].Enabled);
        EXPECT_THAT(SentByOK(Form), ElementsAre("feature 2 30", "settriggerpolarity 0"));
    });
    Show([&](TFakeWindow& Form) {
        // A typed 0 is a choice like any other and must not be taken for an absent target.
        Form.Enter(IDC_TargetTempEdit, "0");
        EXPECT_THAT(SentByOK(Form), Contains("feature 21 0"));
    });
}

TEST_F(ConfigForm, ACameraThatOffersNothingIsSentNothing) {
    // The current data type, 0x400, is not among the types on offer, so nothing is selected in the
    // list and OK has no type to send.
    Camera() = {.Caps = 0x6, .DataTypes = 0x1, .DataType = 0x400, .Binning = 8, .Blocks = {}};
    Show([&](TFakeWindow& Form) {
        for (const TControlId Control :
             {IDC_hPosEdit, IDC_vPosEdit, IDC_hSizeEdit, IDC_vSizeEdit, IDC_ResetSubArrayBtn, IDC_FullCCDBtn,
              IDC_BrightBar, IDC_ContrastBar, IDC_ScanModeEdit, IDC_LockScanModeChk, IDC_LightModeEdit,
              IDC_TargetTempEdit, IDC_SetTempBtn, IDC_ReadTempChk, IDC_CoolerOnBtn, IDC_CoolerOffBtn,
              IDC_TrigModeList, IDC_TrigPolarityList})
            EXPECT_FALSE(Form[Control].Enabled) << Control;
        EXPECT_EQ(Form[IDC_TypeList].Text, "");
        EXPECT_THAT(SentByOK(Form), IsEmpty());
        EXPECT_TRUE(Form.Closed);
    });
}

TEST_F(ConfigForm, ACameraThatCannotTellWhatItOffersKeepsWhatItHas) {
    Open();
    // Set after opening, so that only the dialog is refused. Its lists then hold just the current
    // values, and OK cannot move the camera to something it may not support.
    Api.Failing = {"getcapability"};
    Show([&](TFakeWindow& Form) {
        EXPECT_THAT(Form[IDC_TypeList].Items, ElementsAre("Unsigned 16-bit"));
        EXPECT_EQ(Form[IDC_TypeList].Text, "Unsigned 16-bit");
        EXPECT_THAT(Form[IDC_BinningList].Items, ElementsAre("1"));
        EXPECT_FALSE(Form[IDC_TrigModeList].Enabled || Form[IDC_TrigPolarityList].Enabled);
    });
}

TEST_F(ConfigForm, WithoutExtendedFunctionsTheirPagesAreHidden) {
    DriverKey().write_dword("EnableExtended", 0);
    // Offers the level trigger alone. The trigger is unarmed, so the mode goes to the registry and
    // only the polarity to the camera.
    Camera().Caps = 0x200;
    Show([&](TFakeWindow& Form) {
        EXPECT_TRUE(Form[IDC_SubArrayBox].Hidden && Form[IDC_SettingsPage].Hidden &&
                    Form[IDC_TemperaturePage].Hidden);
        EXPECT_THAT(SentByOK(Form), ElementsAre("settriggerpolarity 0"));
    });
    EXPECT_EQ(CameraKey().read_dword("TriggerMode"), 4) << "the only mode on offer";
}

TEST_F(ConfigForm, ANewLibraryIsLoadedNowOrNextTime) {
    Api.Files = {"sivoapi", "second", "third"};
    // No answer is prepared, which counts as no: the new name is stored for the next start and the
    // loaded library stays.
    EXPECT_EQ(ShowAndEnterLibrary("second"), 1);
    EXPECT_THAT(Desktop.Shown, ElementsAre("question: Do you want to load the new SIVO library now?"));
    EXPECT_THAT(Api.TakeCalls(), Not(Contains("unload")));
    EXPECT_EQ(DriverKey().read_string("Library"), "second");

    // Also shows that a stream outlasts the change, although its camera is closed and opened
    // through another library.
    Driver.SetContinuous(true);
    Desktop.Answers = {true};
    EXPECT_EQ(ShowAndEnterLibrary("third"), 1);
    const auto Calls = Api.TakeCalls();
    // Only the exchange of the libraries is compared; the opening of the cameras follows it.
    EXPECT_THAT(std::vector(Calls.begin(), Calls.begin() + 4),
                ElementsAre("close COM1", "unload", "load third", "init"));
    EXPECT_TRUE(Driver.GetContinuous());
}

TEST_F(ConfigForm, ALibraryThatDoesNotLoadGivesWayToThePreviousOne) {
    // Yes to loading the library now, then no to searching for it by hand, which brings back the
    // previous one.
    Desktop.Answers = {true, false};
    EXPECT_EQ(ShowAndEnterLibrary("absent"), 1);
    EXPECT_THAT(Desktop.Shown,
                ElementsAre(StartsWith("question: Do you want"), StartsWith("question: Can't find"),
                            "information: The previous SIVO library has been reloaded"));
    // The name that could not be loaded must not remain in the registry, or the next start would
    // fail as well.
    EXPECT_EQ(DriverKey().read_string("Library"), "sivoapi");
    EXPECT_TRUE(Driver.Snapshot());

    // Now the previous library cannot be found either, so the driver is left without devices and
    // claims no reload.
    Api.Files = {};
    Desktop.Answers = {true};
    EXPECT_EQ(ShowAndEnterLibrary("absent"), 1);
    EXPECT_THAT(Desktop.Shown, Not(Contains(StartsWith("information"))));
    EXPECT_EQ(Driver.GetDeviceCount(), 0);
}

TEST_F(ConfigForm, ADialogThatFailsCountsAsCancelled) {
    Open();
    Driver.SetContinuous(true);
    // No user function is set yet, so the fake desktop has no window to offer.
    EXPECT_EQ(Driver.ShowConfigForm(nullptr), 2) << "without a window";
    // The exception must not leave ShowConfigForm, and the stream stopped for the dialog must
    // start again in spite of it.
    EXPECT_EQ(Show([](TFakeWindow&) { throw std::runtime_error{"lost"}; }), 2);
    EXPECT_TRUE(Driver.GetContinuous());
}

} // namespace
} // namespace imbsivo
