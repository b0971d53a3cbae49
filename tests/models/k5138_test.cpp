// The K5138 and the K5138-15, which read a band of rows.
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

// Checks how two related models turn triggers, row bands and exposure times into commands, and
// which time each command really gives. Times up to about a frame become line counts, longer ones
// frame counts, and in trigger mode 2 a separate count is used. The exposure tests therefore
// depend on the binning, band and trigger set before them. The last tests write the same settings
// through a parameter block, first field by field and then all at once to fix the order of
// commands.
constexpr auto k5138 = "K5138-12";
constexpr auto k5138_15 = "K5138-15-17QTM";
constexpr std::uint32_t k5138_block = 0xC00181E3;
// An offset of 256 and a height of 256 give rows 256 to 511. As NMD S is among the replies, the
// first short exposure of these rigs sends SHT without NMD S before it.
const rig_options rows_256_to_511{.values = {{"NMD", "S"}, {"SMD", "A"}, {"SVO", "256"}, {"SVW", "256"}}};

TEST(K5138, FastRepeatComesWithTheModelTextOrAnOption) {
    EXPECT_EQ(rig(k5138).set_trigger(64), failed(invalid));
    EXPECT_EQ(rig(k5138, {.values = {{"CAI T", "K5138-12P"}}}).capability(), 0x32302U);
    // Here the model text stays as it was and the reply to CAI O brings the extra trigger mode,
    // which the plain camera above refuses.
    rig rig{k5138, {.values = {{"CAI O", "XP"}}, .registry = {{"trigger.source.software", "I"}}}};
    EXPECT_EQ(rig.capability(), 0x33302U);
    EXPECT_EQ(rig.set_trigger(64), done("AMD E; EMD F", 0x22));
}

TEST(K5138, TimeDelayIntegrationNarrowsTheFrame) {
    rig rig{k5138, {.version = "1.1a"}};
    EXPECT_EQ(rig.capability(), 0x34302U);
    EXPECT_THAT(rig.snap({1024, 1024}), succeeds());
    // TDI F goes out because the camera opened with this firmware starts in that mode: frames are
    // 1024 columns wide until it is switched off, then 1280, then 1024 again.
    EXPECT_EQ(rig.set_trigger(1), done("TDI F", 0x22));
    EXPECT_THAT(rig.snap({1280, 1024}), succeeds());
    EXPECT_EQ(rig.set_trigger(128), done("TDI O", 0x22));
    EXPECT_THAT(rig.snap({1024, 1024}), succeeds());
}

TEST(K5138, CameraCutsTheRowsAndTheGrabberTheColumns) {
    rig rig{k5138};
    EXPECT_EQ(rig.subarray_limits(), (std::array{1280, 512, 8, 16, 8, 16}));
    rig.refuse("SMD");
    // Once SMD A is refused, neither offset nor height may be sent, and the next frame is the
    // whole picture.
    EXPECT_EQ(rig.set_subarray(64, 256, 128, 256).sent, "SMD A (3x)");
    EXPECT_THAT(rig.snap({1280, 1024}), succeeds());
    rig.heal();

    // The band is made smaller before it is moved. On the way back, below, it is moved to 0 before
    // it grows to 512.
    EXPECT_EQ(rig.set_subarray(64, 256, 128, 256), done("SMD A; SVW 256; SVO 256", 0x92));
    EXPECT_EQ(rig.binning(), 1);
    // The camera sends only the band, so the frame starts at row 0 of what arrives, while the 64
    // columns on the left are still cut by the grabber.
    EXPECT_THAT(rig.snap({128, 256, 64, 0}), succeeds());
    EXPECT_EQ(rig.set_subarray(0, 0, 1280, 512), done("SVO 0; SVW 512", 0x92));

    EXPECT_EQ(rig.set_binning(4), failed(invalid));
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0x81));
    // With binning 2 no command is sent for the window. The grabber cuts rows as well, hence row
    // 400 in the expected frame.
    EXPECT_EQ(rig.set_subarray(8, 400, 64, 32), done("", 0x92));
    EXPECT_THAT(rig.snap({64, 32, 8, 400}), succeeds());
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
}

TEST(K5138, Exposure) {
    {
        rig rig{k5138};
        // The last value is the frame time: 1040 lines of 72.7 us are 75.608 ms. The smallest time
        // and the step belong to the EST count: 25.2 us plus one line of 106.9 us is 132.1 us.
        expect_exposure_range(rig, 132.1e-6, 1, 106.9e-6, 0.075608);
        // A line count gives 18.125 us plus 72.7 us a line, rounded up: 0.0755 s needs 1038.3
        // lines, so 1039 are sent. Half a second is 6.6 frames and becomes 7, but one second is
        // 13.2 frames and becomes 13.
        expect_exposures(rig, {{0.0755, "NMD S; SHT 1039", 0.075553425},
                               {0, "SHT 1", 90.825e-6},
                               {0.5, "NMD F; FBL 7", 0.529256},
                               {1, "FBL 13", 0.982904}});
        EXPECT_EQ(rig.set_exposure(1.01), failed(0));
        rig.set_binning(2);
        expect_exposures(rig, {{1, "FBL 25", 0.9763}, {0.01, "NMD S; SHT 133", 0.010008825}});
        rig.set_trigger(2);
        // In trigger mode 2 the time goes out as EST: 94 lines of 106.9 us plus 25.2 us make
        // 10.0738 ms.
        expect_exposures(rig, {{0.01, "EST 94", 0.0100738}});
    }
    rig banded{k5138, rows_256_to_511};
    // Lines are not all equally long with a band: 26 of them last 1.036 ms, for which a full frame
    // needs just 14.
    expect_exposures(banded, {{0.001, "SHT 26", 0.001036},
                              {0.01, "SHT 154", 0.0100686},
                              {0.0205, "SHT 302", 0.020521075},
                              {0.5, "NMD F; FBL 24", 0.5007612},
                              {1, "FBL 47", 0.98065735}});
}

// A time that ends where a line ends opens the next line, however the doubles round the sum: each time is
// the offset and 4, 10, 5, 29 or 12 lines, and the count is one more.
TEST(K5138, TimeOnALineBoundaryCountsOneLineMore) {
    const struct {
        const char* model;
        int binning;
        std::vector<exposure_case> exposures;
    } cases[] = {
        {k5138, 1, {{308.925e-6, "NMD S; SHT 5", 381.625e-6}, {745.125e-6, "SHT 11", 817.825e-6}}},
        {k5138, 2, {{396.025e-6, "NMD S; SHT 6", 471.125e-6}}},
        {k5138_15, 1, {{2284.62e-6, "NMD S; SHT 30", 2362.57e-6}}},
        {k5138_15, 2, {{1011.73e-6, "NMD S; SHT 13", 1094.18e-6}}},
    };
    for (const auto& [model, binning, exposures] : cases) {
        rig rig{model};
        rig.set_binning(binning);
        expect_exposures(rig, exposures);
    }
}

TEST(K5138_15, ExposureHasNoUpperLimit) {
    {
        rig rig{k5138_15};
        expect_exposure_range(rig, 102.02e-6, 1, 77.95e-6, 0.0823152);
        expect_exposures(rig, {{0.01, "NMD S; SHT 128", 0.01000167}, {5, "NMD F; FBL 60", 4.938912}});
        // Five seconds passed although the range names 1 as its end, so the refusal of these two
        // must come from the value itself.
        for (const double endless : {1e300, HUGE_VAL})
            EXPECT_EQ(rig.set_exposure(endless), failed(invalid)) << endless;
        rig.set_binning(2);
        expect_exposure_range(rig, 104.78e-6, 1, 82.45e-6, 0.0441932);
        expect_exposures(rig, {{0.5, "FBL 12", 0.5303184}, {0.01, "NMD S; SHT 122", 0.01008123}});
        rig.set_trigger(2);
        // The trigger mode brings back the smallest time and step of the unbinned camera, although
        // binning 2 is still set; the frame time stays the binned one.
        expect_exposure_range(rig, 102.02e-6, 1, 77.95e-6, 0.0441932);
        expect_exposures(rig, {{0.01, "EST 128", 0.01000167}});
    }
    rig banded{k5138_15, rows_256_to_511};
    expect_exposures(banded, {{0.001, "SHT 226", 0.00100202},
                              {0.01, "SHT 625", 0.01006697},
                              {0.023, "SHT 938", 0.02300307},
                              {0.5, "NMD F; FBL 22", 0.5175489}});
}

// Rows are applied from top to bottom. SVW stands before SVO, against their offsets, so that the
// band is made small before it is moved.
const std::vector<field_case> fields = {
    {16, 0x1, 'E', "AMD E", 0x20},         {24, 0x4, 'L', "EMD L", 0x20},    {28, 0x8, 'A', "SMD A", 0x83},
    {32, 0x10, 10, "ADS 10", 0xC4},        {36, 0x20, 20, "SHT 20", 0x10},   {40, 0x40, 3, "FBL 3", 0x10},
    {48, 0x400, 1, "SPX 1", 0x83},         {56, 0x200, 64, "SVW 64", 0x92},  {52, 0x100, 32, "SVO 32", 0x92},
    {60, 0x800, 93600, "EST 93600", 0x10}, {64, 0x1000, 'K', "SHA K", 0x82}, {68, 0x2000, 'O', "SFD O", 0x82},
    {72, 0x4000, 'P', "ATP P", 0x20},      {76, 0x8000, 5, "CEO 5"},         {80, 0x10000, 6, "CEG 6"},
};

TEST(K5138, BlockFieldByField) {
    rig rig{k5138_15};
    expect_fields(rig, k5138_block, 84, fields);
    EXPECT_EQ(rig.subarray(), (std::array{160, 32, 1024, 64}));
    EXPECT_EQ(rig.snap({.width = 1024, .height = 64, .depth = 10}), done());

    const auto block = [] { return raw_block(k5138_block, 84); };
    // None of the three is taken: a zero for EST, and two letters that the camera does not accept
    // in its present state. The 'A' at 20 is accepted below, where 'S' at 28 comes with it.
    EXPECT_EQ(rig.set_block(block().put(60, 0x800, 0).put(44, 0x80, 'I').put(20, 0x2, 'A')), reported(0));
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
    // One above the 93600 that the field table has just had accepted.
    EXPECT_EQ(rig.set_block(block().put(60, 0x800, 93601)), reported(0));
    EXPECT_EQ(rig.set_block(block().put(20, 0x2, 'A').put(28, 0x8, 'S')), reported(0xA, "SMD S", 0xA3));

    // The exposure mode is only noted, and decides what is sent before a capture.
    EXPECT_EQ(rig.set_block(block().put(16, 0x1, 'N').put(20, 0x2, 'F')), reported(0x3, "AMD N", 0x20));
    // FBL 3 goes out only now, with the count left from the field table, because mode 'F' was
    // noted by the block before.
    EXPECT_EQ(rig.snap({.width = 1024, .height = 1024, .depth = 10}), done("FBL 3"));

    raw_block short_block(k5138_block, 47, ~0U);
    // A field counts only if it fits whole. The one at 44 would end at byte 48 and is dropped,
    // which leaves the seven from 16 to 40.
    EXPECT_EQ(rig.get_block(short_block), reported(0x7F));
}

TEST(K5138, BlockOrder) {
    // The band is first cut to 16 rows, then moved and then given its height. The flags are those
    // of the single fields joined by OR.
    EXPECT_EQ(
        rig(k5138).set_block(block_of(k5138_block, 84, fields)),
        reported(0x1FF7D,
                 "AMD E; SMD A; EMD L; ADS 10; SHT 20; FBL 3; SPX 1; SVW 16; SVO 32; SVW 64; EST 93600; "
                 "SHA K; SFD O; ATP P; CEO 5; CEG 6",
                 0xF7));
    // The height is already 16, so the offset alone is sent. 1008 + 16 = 1024 just reaches the
    // last row.
    EXPECT_EQ(rig(k5138, {.values = {{"SVW", "16"}}})
                  .set_block(raw_block(k5138_block, 84).put(52, 0x100, 1008).put(56, 0x200, 16)),
              reported(0x300, "SVO 1008", 0x92));
}

} // namespace
} // namespace support
