// The K3460-4: its exposure of frames and rows, and its five-number window.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto k3460_4 = "K3460-41";
constexpr std::uint32_t own_block = 0xC00281E5;

raw_block window_block(const std::array<int, 5>& window) {
    raw_block block(own_block, 116);
    for (std::size_t i = 0; i < window.size(); ++i)
        block.put(48 + 4 * i, 0x100, window[i]);
    return block;
}

TEST(K3460_4, ExposureIsWholeFramesAndTheLastRowsOfOneMore) {
    rig rig{k3460_4};
    // Two frames and 70 us are still two frames; 80 us more are not; seven whole frames are seven.
    expect_exposures(rig,
                     {{0, "AET 1; SHT 0", 0.0358107},
                      {0.0716914, "AET 2; SHT 0", 0.0716214},
                      {0.0717014, "AET 3; SHT 2", 0.0717724},
                      {0.1, "AET 3; SHT 383", 0.1000045},
                      {0.2506749, "AET 7; SHT 0", 0.2506749}},
                     0x10);
    rig.set_binning(2);
    rig.set_trigger(2);
    expect_exposures(rig, {{0, "AET 1; SHT 0", 0.0183147}, {0.01, "AET 1; SHT 266", 0.0100906}}, 0x10);

    rig.refuse("AET");
    EXPECT_EQ(rig.set_exposure(0), failed(refused, "AET 1 (3x)"));
    EXPECT_NEAR(rig.exposure(), 0.0100906, 1e-9);
}

TEST(K3460_4, ATimeThatEndsOnARowTakesThatRowAndNoMore) {
    rig rig{k3460_4};
    // 102 rows of 74.1 us, as the shutter counts them from the second last row up, and one frame of
    // 35.8107 ms and 479 rows: the rows reach the time, so no row more is needed. A time above it by
    // 1e-12 of itself needs one. Each reads back with the last row of 76.9 us in place of the first.
    expect_exposures(rig,
                     {{0.0075582, "AET 1; SHT 102", 0.0075610},
                      {0.0075582 * (1 + 1e-12), "AET 1; SHT 103", 0.0076351},
                      {0.0713046, "AET 2; SHT 479", 0.0713074}},
                     0x10);
    // At binning 2 the rows alternate between 1.2 us and 74.1 us: 1000 frames of 18.3147 ms, then 29
    // rows of each.
    rig.set_binning(2);
    expect_exposures(rig, {{18.3168837, "AET 1001; SHT 58", 18.3169594}}, 0x10);
}

// A camera left with fewer than one frame, by another program or a block, reads as one: the fewest that a
// set sends.
TEST(K3460_4, AStateOfNoFramesReadsAsOneFrame) {
    struct state {
        int frames, rows;
        double read_back; // one frame of 35.8107 ms, or rows of 76.9 us and 74.1 us
    };
    for (const auto& [frames, rows, read_back] :
         std::vector<state>{{0, 0, 0.0358107}, {0, 5, 0.0003733}, {-2, 1, 0.0000769}, {-1, 0, 0.0358107}}) {
        SCOPED_TRACE(testing::Message() << "AET " << frames << ", SHT " << rows);
        const auto aet = std::to_string(frames);
        const auto sht = std::to_string(rows);
        EXPECT_NEAR(rig(k3460_4, {.values = {{"AET", aet}, {"SHT", sht}}}).exposure(), read_back, 1e-9);

        rig rig{k3460_4};
        EXPECT_THAT(rig.set_block(raw_block(own_block, 116).put(20, 0x2, frames).put(24, 0x4, rows)),
                    succeeds());
        EXPECT_NEAR(rig.exposure(), read_back, 1e-9);
    }
}

TEST(K3460_4, SlowReadoutCostsTimeOnlyInsideTheWindow) {
    rig rig{k3460_4, {.values = {{"SSP", "S"}}}};
    expect_exposures(rig, {{0, "AET 1; SHT 0", 0.9881307}, {0.5, "AET 1; SHT 243", 0.4981371}}, 0x10);

    // Rows 100 to 299. The times after the first end below the window, inside it and above it.
    rig.set_block(window_block({64, 100, 320, 200, 2}));
    expect_exposures(rig,
                     {{0, "AET 1; SHT 0", 0.0607632},
                      {0.001, "AET 1; SHT 88", 0.0010753},
                      {0.03, "AET 1; SHT 276", 0.0296511},
                      {0.06, "AET 1; SHT 431", 0.0600159}},
                     0x10);
    EXPECT_THAT(rig.snap({.width = 160, .height = 100, .depth = 16}), succeeds());
}

TEST(K3460_4, AShutterCountBeyondTheSensorGivesNoTime) {
    EXPECT_EQ(rig(k3460_4, {.values = {{"SHT", "2147483647"}}}).exposure(), 0);
}

TEST(K3460_4, AnyBinningUpTo32KeepsTheWholeSensorWithinReach) {
    rig rig{k3460_4};
    EXPECT_EQ(rig.set_binning(1), done());
    EXPECT_EQ(rig.set_binning(0), failed(invalid));
    EXPECT_EQ(rig.set_binning(33), failed(invalid));
    EXPECT_EQ(rig.set_binning(3), done("SMD E; SAR R; SAR 0,0,640,480,3", 0x81));
    EXPECT_THAT(rig.snap({213, 160}), succeeds());

    EXPECT_EQ(rig.set_binning(2), done("SMD E; SAR R; SAR 0,0,640,480,2", 0x81));
    EXPECT_EQ(rig.subarray_limits(), (std::array{320, 240, 4, 4, 8, 4}));
    EXPECT_EQ(rig.set_subarray(256, 200, 64, 40), done("", 0x92));
    EXPECT_THAT(rig.snap({64, 40, 256, 200}), succeeds());
}

TEST(K3460_4, ARefusedWindowKeepsTheBinning) {
    rig rig{k3460_4};
    rig.refuse("SAR 0");
    EXPECT_EQ(rig.set_binning(4), failed(refused, "SMD E; SAR R; SAR 0,0,640,480,4"));
    rig.refuse("SAR R");
    EXPECT_EQ(rig.set_binning(4), failed(unanswered, "SMD E; SAR R (3x)"));
    EXPECT_EQ(rig.binning(), 1);
    EXPECT_THAT(rig.snap({640, 480}), succeeds());
}

TEST(K3460_4, HasAnEdgeTriggerOfOnePolarityAndNoFeatures) {
    rig rig{k3460_4};
    EXPECT_EQ(rig.set_trigger(4), failed(invalid));
    EXPECT_EQ(rig.set_trigger(2), done("AMD E", 0x20));
    EXPECT_EQ(rig.snap({640, 480}, SIVO_CAPTURE_SEQUENCE), done("MON; CAN"));
    EXPECT_EQ(rig.set_trigger(1), done("AMD I", 0x20));
    EXPECT_EQ(rig.set_polarity(0), done());
    EXPECT_EQ(rig.set_polarity(1), failed(invalid));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), std::nullopt);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_EXPOSURE), std::nullopt);
}

const std::vector<field_case> fields = {
    {16, 0x1, 'E', "AMD E", 0x20}, {20, 0x2, 3, "AET 3", 0x10},    {24, 0x4, 7, "SHT 7", 0x10},
    {28, 0x8, 5, "ACN 5"},         {32, 0x10, 6, "FCN 6"},         {36, 0x20, 'S', "SSP S", 0xC4},
    {40, 0x40, 'H', "SAG H"},      {44, 0x80, 'E', "SMD E", 0x83}, {68, 0x1000, 'E', "CEC E"},
    {72, 0x2000, 8, "CEG 8"},      {76, 0x4000, 9, "CEO 9"},
};

TEST(K3460_4, BlockFields) {
    EXPECT_EQ(rig(k3460_4).set_block(block_of(own_block, 116, fields)),
              reported(0x70FF, "AMD E; AET 3; SHT 7; ACN 5; FCN 6; SSP S; SAG H; SMD E; CEC E; CEG 8; CEO 9",
                       0xF7));
    rig rig{k3460_4};
    expect_fields(rig, own_block, 116, fields);
    EXPECT_EQ(rig.set_block(raw_block(own_block, 116).put(44, 0x80, 'N')), reported(0));
}

// The camera is never asked for its scan mode, so none is known until one is set.
TEST(K3460_4, TheScanModeIsNoneUntilAWindowIsSet) {
    rig rig{k3460_4, {.start = stage::initialised}};
    EXPECT_THAT(rig.open().sent, testing::StartsWith("SMD N; ?AMD;"));
    raw_block asked = raw_block(own_block, 116).put(44, 0x80, 0);
    EXPECT_EQ(rig.get_block(asked), reported(0x80));
    EXPECT_EQ(asked.int_at(44), 0);

    EXPECT_EQ(rig.set_block(raw_block(own_block, 116).put(44, 0x80, 'N')), reported(0));
    EXPECT_EQ(rig.set_block(raw_block(own_block, 116).put(44, 0x80, 0)), reported(0x80));
    EXPECT_EQ(rig.binning(), 1);
    EXPECT_THAT(rig.snap({640, 480}), succeeds());
}

TEST(K3460_4, BlockWindowAndLiveReadings) {
    rig rig{k3460_4};
    const auto window = window_block({64, 96, 320, 200, 2});
    EXPECT_EQ(rig.set_block(window), reported(0x100, "SAR R (2x); SAR 64,96,320,200,2", 0x83));
    EXPECT_EQ(rig.set_block(window), reported(0x100));
    EXPECT_EQ(rig.set_block(window_block({0, 0, 640, 480, 0})),
              reported(0, "SAR R (2x); SAR 0,0,640,480,0 (rejected)"));
    EXPECT_EQ(rig.subarray(), (std::array{32, 48, 160, 100}));

    raw_block asked(own_block, 116, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0x7FF1FF, "?CVG; ?CVO; ?FRT; ?SCR"));
    EXPECT_DOUBLE_EQ(asked.real_at(88), 0.035811);
    for (const auto& [offset, value] : std::map<std::size_t, int>{{44, 'E'},
                                                                  {48, 64},
                                                                  {64, 2},
                                                                  {80, 3},
                                                                  {84, 4},
                                                                  {96, 'N'},
                                                                  {100, 640},
                                                                  {104, 480},
                                                                  {108, 12},
                                                                  {112, 16}})
        EXPECT_EQ(asked.int_at(offset), value) << offset;

    rig.refuse("?");
    EXPECT_EQ(rig.get_block(asked), reported(0x7871FF, "?CVG (3x); ?CVO (3x); ?FRT; ?SCR (3x)"));
    raw_block ends_inside_the_window(own_block, 64, ~0U);
    EXPECT_EQ(rig.get_block(ends_inside_the_window), reported(0xFF));
}

} // namespace
} // namespace support
