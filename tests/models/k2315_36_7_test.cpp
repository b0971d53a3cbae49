// The cooled K2315-36, which is started and stopped for every capture.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto cooled = "K2315-36-71GN";
constexpr std::uint32_t cooled_block = 0xC00181E8;

TEST(K2315_36_7, OpenAsksTheCameraForItsSize) {
    {
        rig rig{cooled, {.values = {{"CAI H", "520"}}, .start = stage::initialised}};
        EXPECT_EQ(rig.open(),
                  done("SSP H; " + queries("AMD, EMD, SMD, AET, ACN, ATP, SPX, SFD, SVO, SVW, SHO, SHW, "
                                           "CEG, CEO, CSW, CAI I, CAI S, CAI H, CAI V, TST, TMP")));
        // The width follows the camera's own answer, 520 here, and an answer of 0 makes the open
        // fail.
        EXPECT_EQ(rig.data_size(), (std::array{520, 512}));
        EXPECT_THAT(rig.parameter_ids(),
                    testing::ElementsAre(cooled_block, 0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2,
                                         0xC00001E4, 0x800001A4));
    }
    EXPECT_FALSE(rig(cooled, {.values = {{"CAI V", "0"}}, .start = stage::initialised}).open().ok);

    rig rig{"K2315-36PLF", {.start = stage::initialised}};
    // This model is opened without asking for ACN or CSW.
    EXPECT_EQ(rig.open(), done("SSP H; " + queries("AMD, EMD, SMD, AET, ATP, SPX, SFD, SVO, SVW, SHO, SHW, "
                                                   "CEG, CEO, CAI I, CAI S, CAI H, CAI V, TST, TMP")));
    EXPECT_EQ(rig.data_size(), (std::array{768, 512}));
}

TEST(K2315_36_7, CaptureStartsTheCameraInItsShutterMode) {
    rig rig{cooled};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_SHUTTER), (feature_range{0x2010003, 0, 0, 1, {}}));
    // A capture first stops the camera, then sets the count, starts it in the stored shutter mode
    // and stops it again at the end. A snap of one frame sends ACN 1, a sequence ACN 0.
    EXPECT_EQ(rig.snap({512, 512}), done("ACT S; ACN 1; ACT I; ACT S"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_SHUTTER), (feature_state{SIVO_MODE_AUTO, {}}));

    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_SHUTTER, SIVO_MODE_OFF), done("ACT O"));
    EXPECT_EQ(rig.snap({512, 512}, SIVO_CAPTURE_SEQUENCE), done("ACT S; ACN 0; ACT O; ACT S"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_SHUTTER, 1, SIVO_MODE_MANUAL), done("ACT D (2x)"));
    rig.refuse("ACT");
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_SHUTTER, 1), failed(unhandled, "ACT D (3x)"));

    // The camera still refuses ACT here, yet the block succeeds, because this field only stores
    // the mode for the next start and sends nothing.
    EXPECT_EQ(rig.set_block(raw_block(cooled_block, 112).put(16, 0x1, 'I')), reported(0x1));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_SHUTTER), (feature_state{SIVO_MODE_AUTO, {}}));
}

TEST(K2315_36_7, RefusedStartStopsTheGrabber) {
    rig rig{cooled};
    const auto capture = [&] { return rig.attempt([&] { return sivo_capture(rig.handle()); }); };
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    // Without allocated frames the capture fails before the camera hears of it.
    EXPECT_EQ(capture(), failed(SIVO_ERR_NOT_READY));

    ASSERT_TRUE(sivo_allocframe(rig.handle(), 5));
    rig.refuse("ACN");
    // For a snap the count is the number of allocated frames. The refused count ends the attempt,
    // so the start command never goes out.
    EXPECT_EQ(capture(), failed(refused, "ACT S; ACN 5 (3x)"));
    rig.heal();

    ASSERT_TRUE(sivo_freeframe(rig.handle()) && sivo_precapture(rig.handle(), SIVO_CAPTURE_SEQUENCE) &&
                sivo_allocframe(rig.handle(), 3));
    rig.refuse("ACT I");
    // The three allocated frames do not set the count of a sequence, which is 0. After the refused
    // start the status must be back at ready, not capturing.
    EXPECT_EQ(capture(), failed(refused, "ACT S; ACN 0; ACT I (3x)"));
    EXPECT_EQ(rig.status(), SIVO_STATUS_READY);
    rig.refuse("ACT S");
    EXPECT_EQ(rig.attempt([&] { return sivo_idle(rig.handle()); }), failed(refused, "ACT S (3x)"));
}

TEST(K2315_36_7, ExposureIsCutToMillisecondsAndNotReadBack) {
    rig rig{cooled};
    expect_exposure_range(rig, 0.02, 7200, 0.001, 0.02);
    // Digits past the millisecond are dropped, so 0.0019 s is sent as 0.001, while the reading
    // keeps the 0.0019 s asked for. The text is minutes and seconds: 61.5 s goes out as 1:1.500.
    // 0.0019 s is also accepted although the range starts at 0.02 s.
    expect_exposures(
        rig,
        {{0.0019, "AET 0:0.001", 0.0019},
         // 1 s less a rounding error, which the cameras told microseconds or nanoseconds take as 1 s too.
         {0.9999999999999982, "AET 0:1.000", 1},
         {1.001, "AET 0:1.001", 1.001},
         {61.5, "AET 1:1.500", 61.5}},
        0x10);
    rig.camera().inject({.kind = standin::fault_kind::drop});
    // An unanswered exposure is not repeated, and the last accepted time stays in force.
    EXPECT_EQ(rig.set_exposure(2), failed(unanswered, "AET 0:2.000"));
    EXPECT_EQ(rig.exposure(), 61.5);
}

TEST(K2315_36_7, WholeWindowIsSentEveryTime) {
    rig rig{cooled};
    // Going from 512 to 64 columns, the size shrinks before the offset moves, so the window stays
    // on the sensor in between.
    EXPECT_EQ(rig.set_subarray(8, 16, 64, 32), done("SPX 1; SMD A; SHW 64; SHO 8; SVW 32; SVO 16", 0x92));
    // The same window is sent in full again, now with each offset ahead of its size, since the
    // size does not shrink.
    EXPECT_EQ(rig.set_subarray(8, 16, 64, 32), done("SHO 8; SHW 64; SVO 16; SVW 32", 0x92));
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
}

TEST(K2315_36_7, Cooling) {
    rig rig{cooled};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TEMPERATURE), (feature_range{0x2050002, -55, 50, 1, {}}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TARGET_TEMPERATURE), (feature_range{0x10002, -55, 50, 5, -30}));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), (feature_state{SIVO_MODE_OFF, {}}));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_MANUAL), done("CSW O"));
    rig.camera().set_value("TMP", "-12.5");
    // A reading exists only while cooling is on; before CSW O the feature reports just the mode
    // off.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), manual(-12.5));
    // Targets go to the nearest multiple of 5: -7 becomes -5, -2.4 becomes 0 and the halfway 2.5
    // goes up to 5.
    for (const auto& [degrees, sent] : {std::pair{-7.0F, "TST -5"}, {-2.4F, "TST 0"}, {2.5F, "TST 5"}})
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TARGET_TEMPERATURE, degrees), done(sent));
    // A target this far out of range fails without a command.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TARGET_TEMPERATURE, 1e30F), failed(unhandled));

    rig.refuse("");
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TARGET_TEMPERATURE, -30), failed(unhandled, "TST -30 (3x)"));
    // The refused target is not stored, so the last accepted 5 is still reported.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TARGET_TEMPERATURE), manual(5));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_OFF), failed(unhandled, "CSW F (3x)"));
    EXPECT_FALSE(rig.feature(SIVO_FEATURE_TEMPERATURE));
}

TEST(K2315_36_7, BlockFields) {
    // The sizes stand before the offsets because the fields are also written one by one: the
    // window has to be small already when its offset moves away from 0.
    const std::vector<field_case> fields{{20, 0x2, 'E', "AMD E", 0x20},
                                         {24, 0x4, 'L', "EMD L", 0x20},
                                         {28, 0x8, 'A', "SMD A", 0x83},
                                         {32, 0x10, 62.0, "AET 1:2.000", 0x10},
                                         {40, 0x20, 7, "ACN 7"},
                                         {44, 0x40, 'P', "ATP P", 0x20},
                                         {48, 0x80, 'S', "SSP S", 0x44},
                                         {52, 0x100, 'O', "SFD O", 0x82},
                                         {56, 0x200, 4, "SPX 4", 0x83},
                                         {64, 0x800, 32, "SVW 32", 0x82},
                                         {60, 0x400, 24, "SVO 24", 0x82},
                                         {72, 0x2000, 64, "SHW 64", 0x82, unchanged::sent_again},
                                         {68, 0x1000, 16, "SHO 16", 0x82, unchanged::sent_again},
                                         {76, 0x4000, 2, "CEG 2"},
                                         {80, 0x8000, 9, "CEO 9"},
                                         {84, 0x10000, 'O', "CSW O"},
                                         {96, 0x80000, -12, "TST -12"}};
    {
        rig rig{cooled};
        expect_fields(rig, cooled_block, 112, fields);
    }
    rig rig{cooled};
    // The extra mask asks for the shutter mode and three more bits. The mode is reported without a
    // command, and the three bits are left out of the 0x9FFFF written, though the later read does
    // report them.
    const auto all = block_of(cooled_block, 112, fields).put(16, 0x160001, 'D');
    EXPECT_EQ(rig.set_block(all),
              reported(0x9FFFF,
                       "AMD E; EMD L; SMD A; AET 1:2.000; ACN 7; ATP P; SSP S; SFD O; SPX 4; "
                       "SHO 0; SHW 64; SHO 16; SVW 0; SVO 24; SVW 32; CEO 9; CEG 2; CSW O; TST -12",
                       0xF7));
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    // Settings the camera already holds are reported without being sent; only window commands go
    // out again, without the unchanged SVO. They undo the preparation for the capture, so the
    // status falls back to unstable.
    EXPECT_EQ(rig.set_block(all), reported(0x9FFFF, "SHO 0; SHW 64; SHO 16; SVW 0; SVW 32", 0x82));
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);

    // The time is changed behind the library's back. The block fetches the new 0.5 s from the
    // camera, while the library's own exposure stays at 62 s.
    rig.camera().set_value("AET", "0:0.500");
    raw_block asked(cooled_block, 112, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0x1FFFFF, "?AET; ?TMP"));
    EXPECT_EQ((std::array{asked.int_at(16), asked.int_at(88), asked.int_at(92)}),
              (std::array<int, 3>{'D', 12, 14}));
    EXPECT_EQ((std::array{asked.real_at(32), asked.real_at(104), rig.exposure()}),
              (std::array{0.5, 21.5, 62.0}));
}

TEST(K2315_36_7, WindowLeftWithoutRowsCannotBeCaptured) {
    rig rig{cooled};
    rig.set_subarray(0, 0, 64, 32);
    const auto rows = raw_block(cooled_block, 112).put(60, 0x400, 8).put(64, 0x800, 16);
    // Refusing the full command lets SVW 0 through but not the final height, which leaves the
    // camera with no rows.
    rig.refuse("SVW 16");
    // Only the offset arrived, so its bit alone is reported. Once healed, the same block brings
    // both, 0xC00.
    EXPECT_EQ(rig.set_block(rows), reported(0x400, "SVW 0; SVO 8; SVW 16 (3x)", 0x82));
    EXPECT_EQ(rig.snap({64, 32}, SIVO_CAPTURE_SEQUENCE).remark, "no capture");
    rig.heal();
    EXPECT_EQ(rig.set_block(rows).reported, 0xC00U);
    EXPECT_THAT(rig.snap({64, 16}, SIVO_CAPTURE_SEQUENCE), succeeds());
}

} // namespace
} // namespace support
