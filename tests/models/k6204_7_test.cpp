// The K6204-7: an exposure of whole frames, and a window that a preset can set too.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto k6204_7 = "K6204-71";
constexpr std::uint32_t own_block = 0xC00281E3;

raw_block preset_block(const std::string& name) {
    return raw_block(own_block, 80).put(48, 0x100, name);
}

TEST(K6204_7, OnlyTheFirstFirmwareHasItsPresetReset) {
    EXPECT_EQ(rig(k6204_7, {.version = "2.10", .start = stage::powered}).init(), done("?CAI T; ?VER"));
}

TEST(K6204_7, FrameTimeGoesBySpeedBinningAndWindowHeight) {
    // For binning 1, 2, 4 and 8: of the whole sensor, and of a window of 240 rows.
    const struct {
        char speed;
        int max_count;
        std::array<double, 4> whole, window;
    } rows[] = {
        {'H',
         30,
         {0.03191667, 0.017, 0.009541667, 0.005859},
         {0.0188258322, 0.0113675, 0.00767649992, 0.0058435}},
        {'M',
         15,
         {0.06383333, 0.034, 0.01908333, 0.011718},
         {0.034784175, 0.0198675, 0.0124855008, 0.0088195}},
        {'S', 7, {0.1276667, 0.068, 0.03816667, 0.023436}, {0.069568322, 0.039735, 0.0249709992, 0.017639}},
    };
    rig rig{k6204_7, {.values = {{"SVW", "240"}}}};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < 4; ++column) {
            for (const auto& [mode, frame] :
                 {std::pair{'N', row.whole[0]}, {'S', row.whole[column]}, {'A', row.window[column]}}) {
                SCOPED_TRACE((std::string{row.speed, mode}));
                rig.set_block(raw_block(own_block, 80)
                                  .put(24, 0x4, mode)
                                  .put(32, 0x10, row.speed)
                                  .put(36, 0x20, 1 << column));
                expect_exposure_range(rig, frame, row.max_count * frame, frame, frame);
            }
        }
    }
}

TEST(K6204_7, ExposureRoundsUpToFramesAsFarAsTheLargestCount) {
    rig rig{k6204_7};
    expect_exposures(rig, {{0.1, "AET 4", 0.12766668}, {0, "AET 0", 0}});
    rig.set_binning(8);
    expect_exposures(rig, {{0.029295, "AET 5", 0.029295}}); // five frames of 5.859 ms

    rig.set_binning(2);
    rig.set_block(raw_block(own_block, 80).put(32, 0x10, 'S'));
    expect_exposures(rig, {{0.45, "AET 7", 0.476}, {0.5, "AET 7", 0.476}, {10, "AET 147", 9.996}});
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 0.1F), done("AET 2", 0x10));
    rig.refuse("AET");
    EXPECT_EQ(rig.set_exposure(0.45), failed(refused, "AET 7 (3x)"));
    EXPECT_EQ(rig.snap({320, 240}), done("AET 2 (3x)"));
}

TEST(K6204_7, AWindowOfNoHeightFitsNoExposure) {
    rig rig{k6204_7};
    rig.camera().inject({.kind = standin::fault_kind::garble, .command = "SVW", .garbled_reply = "SVW -200"});
    ASSERT_EQ(rig.set_block(raw_block(own_block, 80).put(24, 0x4, 'A').put(56, 0x400, -200)).reported,
              0x404U);
    EXPECT_EQ(rig.set_exposure(0.1), failed(invalid));
    // Fewer than no rows are no rows: a frame is the window's overhead alone, 6.280833 ms at high speed.
    const auto range = rig.inquire(SIVO_FEATURE_EXPOSURE);
    ASSERT_TRUE(range);
    EXPECT_FLOAT_EQ(range->min, 0.006280833F);
    EXPECT_FLOAT_EQ(range->max, 30 * 0.006280833F);
}

TEST(K6204_7, Triggers) {
    rig rig{k6204_7};
    EXPECT_EQ(rig.set_trigger(32), failed(invalid));
    EXPECT_EQ(rig.set_trigger(2), done("AMD E; EMD E", 0x20));
    EXPECT_DOUBLE_EQ(rig.exposure(), 0.03191667);
    EXPECT_EQ(rig.set_trigger(4), done("AMD E; EMD L", 0x20));
    EXPECT_EQ(rig.exposure(), 0);
    EXPECT_EQ(rig.snap({640, 480}), done());
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));
    EXPECT_EQ(rig.set_trigger(1), done("AMD N", 0x20));

    rig.refuse("EMD");
    EXPECT_EQ(rig.set_trigger(2), failed(refused, "AMD E; EMD E (3x)"));
    EXPECT_EQ(rig.trigger(), 4);
}

TEST(K6204_7, WindowAndBinning) {
    rig rig{k6204_7};
    EXPECT_EQ(rig.set_subarray(4, 0, 16, 16), failed(unhandled));
    EXPECT_EQ(rig.set_subarray(8, 24, 16, 32), done("SHW 16; SHO 8; SVW 32; SVO 24; SPX 1; SMD A", 0x92));
    EXPECT_THAT(rig.snap({16, 32}), succeeds());
    EXPECT_EQ(rig.set_subarray(0, 0, 640, 480), done("SHO 0; SHW 640; SVO 0; SVW 480", 0x92));
    EXPECT_EQ(rig.set_binning(2), done("SPX 2; SMD S", 0x81));
    EXPECT_EQ(rig.set_subarray(8, 4, 64, 32), done("SHW 128; SHO 16; SVW 64; SVO 8; SMD A", 0x92));
    EXPECT_THAT(rig.snap({64, 32}), succeeds());
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
    EXPECT_THAT(rig.snap({640, 480}), succeeds());
}

TEST(K6204_7, GainAndOffsetHaveValuesButNoModes) {
    rig rig{k6204_7};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 20, SIVO_MODE_MANUAL), done("CEG 20"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, 10, SIVO_MODE_MANUAL), done("CEO 10"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 200, SIVO_MODE_MANUAL), done("CEO 55"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), feature_state{});
}

const std::vector<field_case> fields = {
    {16, 0x1, 'E', "AMD E", 0x20},
    {20, 0x2, 'L', "EMD L", 0x20},
    {24, 0x4, 'A', "SMD A", 0x83},
    {28, 0x8, 3, "AET 3", 0x10},
    {32, 0x10, 'M', "SSP M"},
    {36, 0x20, 2, "SPX 2", 0x83},
    {44, 0x80, 64, "SHW 64", 0x82},
    {40, 0x40, 16, "SHO 16", 0x82},
    {48, 0x100, "HC", "SHA HC; ?SHO; ?SHW", 0x82},
    {56, 0x400, 48, "SVW 48", 0x82},
    {52, 0x200, 24, "SVO 24", 0x82},
    {60, 0x800, 'P', "ATP P", 0x20},
    {64, 0x1000, 'O', "SFD O", 0x82},
    {68, 0x4000, 5, "CEG 5"},
    {72, 0x2000, 6, "CEO 6"},
};

TEST(K6204_7, BlockFields) {
    rig rig{k6204_7};
    expect_fields(rig, own_block, 80, fields);
    EXPECT_EQ(rig.subarray(), (std::array{80, 12, 160, 24}));
    raw_block asked(own_block, 80, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0xFFFF));
    EXPECT_EQ(asked.int_at(76), 12);
}

TEST(K6204_7, BlockMakesRoomForItsWindowAndReadsAPresetBackLast) {
    rig rig{k6204_7};
    EXPECT_EQ(
        rig.set_block(block_of(own_block, 80, fields)),
        reported(0x7FFF,
                 "AMD E; EMD L; SMD A; SSP M; AET 3; SPX 2; SHW 8; SHO 16; SHW 64; SHA HC; SVW 8; SVO 24; "
                 "SVW 48; ATP P; SFD O; CEG 5; CEO 6; ?SHO; ?SHW",
                 0xB3));

    const auto columns = [](int offset, int width) {
        return raw_block(own_block, 80).put(40, 0x40, offset).put(44, 0x80, width);
    };
    EXPECT_EQ(rig.set_block(columns(160, 320)), reported(0xC0));
    rig.refuse("SHO");
    EXPECT_EQ(rig.set_block(columns(0, 320)), reported(0, "SHW 8; SHO 0 (3x)", 0x82));
    EXPECT_THAT(rig.snap({4, 24}), succeeds());
}

TEST(K6204_7, APresetIsSentAgainOnceTheColumnsHaveMoved) {
    rig rig{k6204_7};
    const auto sent_again = reported(0x100, "SHA F; ?SHO; ?SHW", 0x82);
    EXPECT_EQ(rig.set_block(preset_block("F")), reported(0x100));
    rig.set_block(raw_block(own_block, 80).put(44, 0x80, 64));
    EXPECT_EQ(rig.set_block(preset_block("F")), sent_again);
    rig.set_subarray(8, 0, 64, 64);
    EXPECT_EQ(rig.set_block(preset_block("F")), sent_again);
    EXPECT_THAT(rig.snap({640, 64}), succeeds());

    EXPECT_EQ(rig.set_block(preset_block("FULL")), reported(0));
}

TEST(K6204_7, APresetWhoseColumnsCouldNotBeReadIsReadByTheNextBlock) {
    rig rig{k6204_7, {.values = {{"SMD", "A"}}}};
    rig.refuse("?SHW");
    EXPECT_FALSE(rig.set_block(preset_block("EC")).ok);
    rig.heal();
    EXPECT_EQ(rig.set_block(preset_block("EC")), reported(0x100, "?SHO; ?SHW"));
    EXPECT_THAT(rig.snap({80, 480}), succeeds());
}

} // namespace
} // namespace support
