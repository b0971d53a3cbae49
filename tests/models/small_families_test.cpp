// What the K3460, K5027, K6204, K7083 and K7140 cameras are asked when they open, what they offer, and their
// first frame.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

using ids = std::vector<std::uint32_t>;

ids with_standard_ids(std::uint32_t own) {
    return {own, 0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2};
}

const ids standard_ids = {0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2};
const ids line_length_ids = {0xC00281E7, 0xC00001E1, 0x800001A1};

const std::string k3460_first =
    "AMD, ASH, AET, ATN, ACN, ATP, PET, SSP, SOP, SAG, SMD, SVO, SVW, SVB, SHA, SHB, SPX";
const std::string k3460_last = "TMP, CAI I, CAI S, CAI H, CAI V";
const std::string k3460_settings =
    queries(k3460_first + ", SFD, CEC, CEG, CEO, PSW, CSW, TST, CVG, CVO, " + k3460_last);
const std::string universal_settings = queries(k3460_first + ", CEC, CEG, CEO, PSW, CSW, TST, " + k3460_last);
const std::string k3460_4_settings =
    "SMD N; " + queries("AMD, AET, SHT, ACN, FCN, SSP, SAG, CEC, CEG, CEO, CAI H, CAI V, CAI I, CAI S");
const std::string k6204_7_settings =
    queries("AMD, EMD, SMD, AET, SSP, SPX, SHO, SHW, SHA, SVO, SVW, ATP, SFD, CEG, CEO, CAI I");
const std::string halt = "; RSE N; CAN";
const std::string one_frame = "ACN 1; ACQ; CAN";

struct family_case {
    std::vector<const char*> models;
    std::string opening;
    std::uint32_t capability;
    ids parameter_ids;
    std::array<int, 5> area_steps;
    std::string around_snap{};
    std::string after_identifying{};
};

const family_case families[] = {
    {{"K7083-41", "K2315-36DG"}, queries("AET, SAG, CEO, SMD, SPX"), 0xE, standard_ids, {15, 0, 8, 0, 8}},
    {{"K3460-10"}, k3460_settings, 0x3030E, {0xC00181E5}, {15, 0, 4, 1, 1024}, one_frame, halt},
    {{"K3460-61", "K5027-31"},
     k3460_settings + "; ?IGC; ?IIG",
     0x3030E,
     {0xC00181E5},
     {15, 0, 4, 1, 1024},
     one_frame,
     halt},
    {{"Universal", "K3460-27S-03B861"},
     universal_settings,
     0,
     {0xC00181E5, 0xC00281EA},
     {1, 0, 1, 0, 1},
     one_frame,
     halt},
    {{"K3460-41"}, k3460_4_settings, 0x13E, {0xC00281E5}, {15, 0, 6, 0, 6}, "MON; CAN", halt},
    {{"K5027-51"},
     queries("CEG, CEO, HVC, HVN, REC, RCN, BGC, BGO, CAI H, CAI V, CAI A"),
     0,
     with_standard_ids(0xC00181EA),
     {1, 0, 1, 0, 1}},
    {{"K5027-TDI"},
     queries("CEG, CEO, HVC, HVN, CAI H, CAI A"),
     0x4000,
     with_standard_ids(0xC00181EA),
     {1, 0, 1, 0, 1}},
    {{"K6204-81"},
     queries("CEG, CEO, REC, RCN, BGC, BGO, CAI H, CAI V, CAI A"),
     0,
     with_standard_ids(0xC00181EB),
     {1, 0, 1, 0, 1}},
    {{"K7083-91"},
     queries("CEG, HVC, HVN, CAI H, CAI V, CAI A, SPX"),
     0xE,
     with_standard_ids(0xC00181EA),
     {15, 0, 2, 0, 2}},
    {{"K6204-71"},
     k6204_7_settings,
     0x3030E,
     with_standard_ids(0xC00281E3),
     {15, 0, 4, 0, 4},
     "AET 1",
     "; SHA F"},
    {{"K7140-01"},
     queries("AMD, TMD, HLN, FBL, ATP, SVB, ESC, CEG, TPS") + "; UNQ 1,DDDDDD",
     0x3C000,
     line_length_ids,
     {8, 0, 0, 0, 0}},
    {{"K6652-03F"},
     queries("AMD, NMD, TMD, SVB, HLN, FBL, CEG, TPS"),
     0xC000,
     line_length_ids,
     {1, 0, 0, 0, 0},
     "NMD F"},
};

TEST(SmallFamilies, EachModelOpensAndCaptures) {
    for (const auto& family : families) {
        for (const char* model : family.models) {
            SCOPED_TRACE(model);
            rig rig{model, {.start = stage::powered}};
            EXPECT_EQ(rig.init(), done("?CAI T; ?VER" + family.after_identifying));
            ASSERT_EQ(rig.open(), done(family.opening));
            EXPECT_EQ(rig.capability(), family.capability);
            EXPECT_EQ(rig.parameter_ids(), family.parameter_ids);
            EXPECT_EQ(rig.area_steps(), family.area_steps);
            const auto& sensor = standin::find_camera_model(model);
            EXPECT_EQ(rig.data_max(), (1 << sensor.depth) - 1);
            EXPECT_EQ(rig.snap({.width = sensor.width, .height = sensor.height, .depth = sensor.depth}),
                      done(family.around_snap));
        }
    }
}

TEST(SmallFamilies, StartingSurvivesOnlyTheRefusalsThatDoNotMatter) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"K7083-41", "?SPX", false}, {"K3460-10", "RSE", false},  {"K3460-41", "CAN", false},
        {"K3460-61", "?IIG", false}, {"K3460-41", "SMD", true},   {"K3460-41", "?CAI S", false},
        {"K5027-51", "?BGO", false}, {"K6204-71", "SHA", true},   {"K6204-71", "?SHA", false},
        {"K7140-01", "UNQ", true},   {"K7140-01", "?TPS", false}, {"K6652-03F", "?TPS", false},
    };
    for (const auto& [model, command, starts] : cases) {
        rig rig{model, {.start = stage::powered}};
        rig.refuse(command);
        EXPECT_EQ(rig.init().ok && rig.open().ok, starts) << model << ' ' << command;
    }
}

TEST(SmallFamilies, TheSensorHasTheSizeThatTheCameraGives) {
    for (const char* model : {"K3460-10", "K3460-41", "K5027-51", "K6204-81", "K7083-91"}) {
        rig rig{model, {.values = {{"CAI H", "400"}, {"CAI V", "200"}}}};
        EXPECT_THAT(rig.snap({400, 200}), succeeds()) << model;
        EXPECT_THAT(rig.subarray_limits(), testing::ElementsAre(400, 200, 8, 8, 8, testing::_)) << model;
    }
}

TEST(SmallFamilies, NonsenseFromTheCameraFailsTheOpen) {
    const std::pair<const char*, standin::camera_values> cases[] = {
        {"K7083-41", {{"SMD", "S"}, {"SPX", "0"}}},
        {"K3460-10", {{"SMD", "B"}, {"SVB", "0"}}},
        {"K3460-10", {{"SMD", "A"}, {"SHA", "QL"}, {"CAI H", "-2147483648"}}},
        {"K3460-41", {{"CAI V", "2147483647"}}},
        {"K6204-81", {{"CAI H", "0"}}},
        {"K7083-91", {{"SPX", "-1"}}},
    };
    for (const auto& [model, values] : cases)
        EXPECT_FALSE(rig(model, {.values = values, .start = stage::initialised}).open().ok) << model;
}

TEST(SmallFamilies, ExposuresThatCannotBeSentAreRefused) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"K7083-41", {nan, 10, 10.5, 1e300}},
        {"K3460-10", {nan, -0.001, 3e6, 1e300}},
        {"K3460-41", {nan, -0.001, 1e8, 1e300}},
        {"K6204-71", {nan, -0.001, 1e8, 1e300}},
        {"K7140-01", {nan}},
        {"K6652-03F", {nan, -0.001, 1e8, 1e300}},
    };
    for (const auto& [model, times] : cases) {
        rig rig{model};
        for (const double seconds : times)
            EXPECT_EQ(rig.set_exposure(seconds), failed(invalid)) << model << ' ' << seconds;
    }
}

} // namespace
} // namespace support
