// What each camera of the K2315-31 line is asked when it opens, what it offers, and its first frame.
#include "standins/board/control.h"
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// These strings are compared whole with what the camera was sent, so the order of the names is
// part of the expectation: window asks SHO before SHW, while wx_first asks SHW before SHO.
const std::string modes = queries("AMD, NMD, SMD, EMD, ATP, SPX, SFD, ADS, SHT, FBL, EST, CEO, CEG");
const std::string settings = modes + "; ?ESC; ?SHA";
const std::string window = queries("SHO, SHW, SVO, SVW");
const std::string plain_settings =
    queries("AMD, NMD, SMD, EMD, SFD, SHT, FBL, EST, CEO, CEG, ESC, SHA, CAI I");
const std::string wx_first = queries("SHW, SHO, SVW, SVO, LMD");
const std::string yz_settings = modes + "; " + queries("ESC, SHW, SHO, SVW, SVO, AET");
const std::string k6917_settings = queries("AET, AMD, SMD, EMD, ATP, SPX, ADS, CEG, ESC");
const std::string k5138_settings = modes + "; " + queries("SHA, SVO, SVW");
const std::string refresh = "NMD S; NMD N";

// Takes the list by value and returns it with four more ids at its end. The result is compared in
// order, so a model's own ids have to come first.
std::vector<std::uint32_t> with_standard_ids(std::vector<std::uint32_t> ids) {
    ids.insert(ids.end(), {0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2});
    return ids;
}

// These lists and the strings above are built at start-up in the order in which they are written,
// and models copies from them, so they have to stay above it.
const auto family_ids = with_standard_ids({0xC00181E1});
const auto yz_ids = with_standard_ids({0xC00181E1, 0xC00181E9});
const auto k6652_ids = with_standard_ids({0xC00181E1, 0xC00181E7});

// Rows fill the members by position, so a new member belongs at the end. The last two have
// defaults for rows that don't name them; the K5138 rows repeat refresh just to reach area_steps.
struct model_case {
    std::string model;
    std::string opening;
    std::uint32_t capability;
    std::vector<std::uint32_t> ids;
    std::string before_capture = refresh;
    std::array<int, 5> area_steps = {15, 0, 4, 0, 4};
};

// ExposuresThatFitNoCountSendNothing walks this table too, so a new row must also hold there or be
// excepted by name. The QTM, the W07 and the K5138 rows spell out their ids because they lack some
// of the standard ones.
const model_case models[] = {
    {"K2315-31", plain_settings, 0x30302, family_ids},
    {"K2315-31-12QT", settings, 0x30306, family_ids},
    {"K2315-31-12QTV", settings, 0x3030E, family_ids},
    {"K2315-31-12QTM", settings, 0x30306, {0xC00181E1, 0xC00281E4}},
    {"K2315-31-12WX", wx_first + "; " + settings + "; " + window, 0x30306,
     with_standard_ids({0xC00181E1, 0xC00181E2})},
    {"K2315-31-12W07",
     "?LMD; ?MGS; SHA M; " + settings + "; ?LMD",
     0x2,
     {0xC00181E1, 0xC00181E2, 0xC00001E1, 0x800001A1, 0xC00001E5, 0x800001A5}},
    {"K2315-31-12YZ", yz_settings + "; %AET", 0x30306, yz_ids, "AET 0.100000", {7, 0, 3, 0, 3}},
    {"K2315-62-12YZ", yz_settings, 0x30306, yz_ids, "AET 0.100000", {7, 0, 3, 0, 3}},
    {"K6652-01", "SHA M; " + settings + "; " + window + "; ?LMD", 0x31306, k6652_ids},
    {"K6652-01P", "SHA M; " + settings + "; " + window + "; ?LMD", 0x33306, k6652_ids},
    {"K6652-71F", "SHA M; " + settings + "; ?LMD", 0x31306, k6652_ids},
    {"K6917-01", k6917_settings, 0x30306, family_ids, "AET 0.030000"},
    {"K6917S-039455", k6917_settings + "; ?CSW", 0x30306, family_ids, "AET 0.030000"},
    {"K5138-12", "?CAI O; SHA F; " + k5138_settings, 0x30302, {0xC00181E3}, refresh, {3, 0, 2, 1, 1024}},
    {"K5138-15-17QTM",
     "?CAI O; SHA M; " + k5138_settings,
     0x30302,
     {0xC00181E3},
     refresh,
     {3, 0, 2, 1, 1024}},
};

// The rig starts at the powered stage so that the commands of init and of open can be told apart.
// A wrong opening ends the whole test, not just its row, since what follows needs an open camera.
TEST(K2315_31Line, EachModelOpensAndCaptures) {
    for (const auto& row : models) {
        SCOPED_TRACE(row.model);
        rig rig{row.model, {.start = stage::powered}};
        EXPECT_EQ(rig.init(), done("?CAI T; ?VER"));
        ASSERT_EQ(rig.open(), done(row.opening));
        EXPECT_EQ(rig.capability(), row.capability);
        EXPECT_EQ(rig.parameter_ids(), row.ids);
        EXPECT_EQ(rig.area_steps(), row.area_steps);
        const auto& sensor = standin::find_camera_model(row.model);
        EXPECT_EQ(rig.snap({sensor.width, sensor.height}), done(row.before_capture));
    }
}

TEST(K2315_31Line, OpeningFollowsTheApiVersionAndTheFirmware) {
    const rig_options new_api{.registry = {{"apiver", api_2_1_3}}};
    // Firmware text is matched exactly: "1.1c" adds the TDI commands to the QT's opening and
    // "1.1C" does not, and the two K5138 models react to different letters. The 12YZ row drops the
    // closing %AET that the same model sends in the table above. For the K6917, substr(4) cuts the
    // leading "?AET" so that "?CAI C" can go in right behind it.
    const std::tuple<const char*, rig_options, std::string> cases[] = {
        {"K2315-31-12QT", new_api, "?CAI C; SHA F; " + settings},
        {"K2315-31-12QT", {.registry = {{"apiver", 0x020102FF}}}, settings},
        {"K2315-31-12QT", {.version = "1.1c"}, settings + "; ?TDI; TDI O"},
        {"K2315-31-12QT", {.version = "1.1C"}, settings},
        {"K2315-31-12WX", new_api, wx_first + "; SHA M; " + settings + "; " + window},
        {"K2315-31-12YZ", {.version = "1.03.4", .registry = new_api.registry}, yz_settings},
        {"K6917-01", new_api, "?AET; ?CAI C" + k6917_settings.substr(4)},
        {"K5138-12", {.version = "1.1a"}, "?CAI O; SHA F; " + k5138_settings + "; ?TDI; TDI O"},
        {"K5138-12", {.version = "1.1c"}, "?CAI O; SHA F; " + k5138_settings},
        {"K5138-15-17QTM", {.version = "1.1a"}, "?CAI O; SHA M; " + k5138_settings},
        {"K5138-15-17QTM", {.version = "1.1c"}, "?CAI O; SHA M; " + k5138_settings + "; ?TDI; TDI O"},
    };
    // Each row is copied, not bound by reference, because the start stage is written into its
    // options and the table is const.
    for (auto [model, options, opening] : cases) {
        options.start = stage::initialised;
        EXPECT_EQ(rig(model, options).open(), done(opening)) << model << ' ' << options.version;
    }
}

TEST(K2315_31Line, OpeningSurvivesOnlyTheRefusalsThatDoNotMatter) {
    // The last member tells whether the open succeeds although that one command is refused. On the
    // 12YZ, for example, a refused %AET is tolerated but a refused ?AET is not.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"K2315-31", "?CAI I", true},      {"K2315-31", "?CEG", false},      {"K2315-31-12W07", "SHA", true},
        {"K2315-31-12W07", "?MGS", false}, {"K2315-31-12WX", "?LMD", false}, {"K2315-31-12YZ", "%AET", true},
        {"K2315-31-12YZ", "?AET", false},  {"K6917-01", "?AET", false},      {"K5138-12", "?CAI O", false},
    };
    for (const auto& [model, command, opens] : cases) {
        rig rig{model, {.start = stage::initialised}};
        rig.refuse(command);
        EXPECT_EQ(rig.open().ok, opens) << model << ' ' << command;
    }
}

TEST(K2315_31Line, NonsenseFromTheCameraFailsTheOpen) {
    // The numbers still fit a 32-bit int, but arithmetic on them may not: SVO and SVW of
    // 2147483647 add up to 4294967294. SPX 0 would be a divisor of zero, and %AET holds one number
    // where a pair is expected.
    const std::pair<const char*, standin::camera_values> cases[] = {
        {"K2315-31-12QT", {{"SMD", "S"}, {"SPX", "0"}}},
        {"K2315-31-12YZ", {{"%AET", "20.0"}}},
        {"K2315-31-12YZ", {{"SMD", "A"}, {"SVO", "2147483647"}, {"SVW", "2147483647"}}},
        {"K5138-12", {{"SMD", "A"}, {"SVW", "2000000000"}}},
    };
    for (const auto& [model, values] : cases)
        EXPECT_FALSE(rig(model, {.values = values, .start = stage::initialised}).open().ok) << model;
}

TEST(K2315_31Line, BoardTriggerEndsWithTheSoftwareTrigger) {
    // The register is read without naming a rig, so the board is shared state. The rigs of the
    // loop below are therefore created and destroyed one at a time.
    const auto board_trigger = [] { return standin::board::register_value(116); };
    // These two are not told the source, and so read back as edge-triggered.
    const std::pair<const char*, rig_options> sourceless[] = {
        {"K6652-71F", {}}, {"K5138-12", {.registry = {{"trigger.source.software", "I"}}}}};
    for (const auto& [model, options] : sourceless) {
        for (const int next : {SIVO_TRIGGER_INTERNAL, SIVO_TRIGGER_EDGE}) {
            SCOPED_TRACE(testing::Message() << model << " to mode " << next);
            rig rig{model, options};
            rig.set_trigger(SIVO_TRIGGER_SOFTWARE);
            EXPECT_EQ(board_trigger(), 1U);
            // For the edge trigger the camera already has the right mode, so nothing is sent, yet
            // the change is still reported and the board register has to be cleared.
            EXPECT_EQ(rig.set_trigger(next), done(next == SIVO_TRIGGER_INTERNAL ? "AMD N" : "", 0x22));
            EXPECT_EQ(board_trigger(), 0U);
        }
    }

    // Going to binning 4 keeps the software trigger waiting on the board, while going to binning 1
    // ends it. A binning change can thus change the trigger as well.
    rig yz{"K2315-31-12YZ", {.values = {{"SMD", "S"}}, .registry = {{"trigger.source.software", "B"}}}};
    yz.set_trigger(SIVO_TRIGGER_SOFTWARE);
    yz.set_binning(4);
    EXPECT_EQ(board_trigger(), 1U);
    yz.set_binning(1);
    EXPECT_EQ(board_trigger(), 0U);
}

TEST(K2315_31Line, ExposuresThatFitNoCountSendNothing) {
    for (const auto& row : models) {
        SCOPED_TRACE(row.model);
        // With AMD E the exposure is a count of the external trigger. Under the internal trigger
        // some of these models fail a time of 1e300 with code 0 instead, as
        // ExposureBeyondTheRangeLeavesNoCode expects.
        rig rig{row.model, {.values = {{"AMD", "E"}}}};
        EXPECT_EQ(rig.set_exposure(std::numeric_limits<double>::quiet_NaN()), failed(invalid));
        if (!row.model.starts_with("K6917")) {
            EXPECT_EQ(rig.set_exposure(-0.001), failed(invalid));
        }
        // The K6917 and the QTM clamp instead.
        if (!row.model.starts_with("K6917") && row.model != "K2315-31-12QTM") {
            // The QTM is excepted here but not for the negative time above: it turns -0.001 down
            // and cuts 1e300 to its largest count.
            EXPECT_EQ(rig.set_exposure(1e300), failed(invalid));
        }
    }
}

} // namespace
} // namespace support
