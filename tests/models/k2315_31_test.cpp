// The K2315-31 and its QTM variant.
#include "standins/board/control.h"
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

constexpr auto qt = "K2315-31-12QT";
constexpr auto qtm = "K2315-31-12QTM";
constexpr std::uint32_t mode_block = 0xC00181E1;

// Only what differs from the camera's state is sent. Binning 1 sends just SMD N and leaves SPX at
// 8, so the next binning of 4 needs both commands.
TEST(K2315_31, Binning) {
    rig rig{"K2315-31-12QTV"};
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0x81));
    EXPECT_EQ(rig.set_binning(8), done("SPX 8", 0x81));
    EXPECT_EQ(rig.snap({160, 128}), done("NMD S; NMD N"));
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
    EXPECT_EQ(rig.set_binning(3), failed(invalid));

    rig.refuse("SMD");
    // SPX 4 was taken before SMD was refused three times. Binning still reads 1 because SMD stayed
    // N, and after healing SMD S alone is enough, since the camera kept SPX 4.
    EXPECT_EQ(rig.set_binning(4), failed(SIVO_ERR_BINNING_COMMAND, "SPX 4; SMD S (3x)"));
    EXPECT_EQ(rig.binning(), 1);
    rig.heal();
    EXPECT_EQ(rig.set_binning(4), done("SMD S", 0x81));
}

TEST(K2315_31, BinningByModelAndApiVersion) {
    EXPECT_EQ(rig(qt).set_binning(8), failed(invalid));
    // From this API version on, a binning change also asks for CAI C afterwards.
    EXPECT_EQ(rig(qt, {.registry = {{"apiver", api_2_1_3}}}).set_binning(4),
              done("SPX 4; SMD S; ?CAI C", 0x81));

    rig plain{"K2315-31", {.values = {{"SMD", "S"}, {"CAI I", "10"}}}};
    EXPECT_EQ(plain.binning(), 2);
    EXPECT_EQ(plain.snap({.width = 640, .height = 512, .depth = 10}), done("NMD S; NMD N"));
    EXPECT_EQ(plain.set_binning(4), failed(invalid));
    // The opening of this model does not ask for SPX, as plain_settings shows, so the command is
    // sent although the binning already reads 2.
    EXPECT_EQ(plain.set_binning(2), done("SPX 2", 0x81));
}

TEST(K2315_31, TriggerAndPolarity) {
    // EMD and ESC start at values that no edge trigger uses, so the first change to mode 2 has to
    // send all three commands. After that, mode 4 sends only EMD L, and the return to mode 1
    // leaves EMD and ESC as they are.
    rig rig{qt, {.values = {{"EMD", "F"}, {"ESC", "X"}}}};
    // Modes 32 and 128 are invalid here because this rig has neither a software trigger source in
    // its registry nor the firmware "1.1c" that brings mode 128.
    for (const int mode : {0, 8, 32, 64, 128, 256})
        EXPECT_EQ(rig.set_trigger(mode), failed(invalid)) << mode;
    EXPECT_EQ(rig.set_trigger(1), done());
    EXPECT_EQ(rig.set_trigger(2), done("AMD E; EMD E; ESC B", 0x22));
    EXPECT_EQ(rig.set_trigger(4), done("EMD L", 0x22));
    EXPECT_EQ(rig.trigger(), 4);
    EXPECT_EQ(rig.set_trigger(1), done("AMD N", 0x22));

    EXPECT_EQ(rig.set_polarity(0), done());
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));
    EXPECT_EQ(rig.set_polarity(2), failed(invalid));

    // Commands are refused by their beginning, so "A" covers both AMD and ATP. After three tries
    // each, the driver still reports the trigger and polarity it had before.
    rig.refuse("A");
    EXPECT_EQ(rig.set_trigger(2), failed(refused, "AMD E (3x)"));
    EXPECT_EQ(rig.set_polarity(0), failed(refused, "ATP N (3x)"));
    EXPECT_EQ(rig.trigger(), 1);
    EXPECT_EQ(rig.polarity(), 1);
}

TEST(K2315_31, SoftwareTriggerRunsThroughTheBoard) {
    const auto board_trigger = [] { return standin::board::register_value(116); };
    // With source 'B' the camera cannot tell the software trigger from the external one.
    for (const std::string source : {"I", "B"}) {
        SCOPED_TRACE(source);
        rig rig{qt, {.registry = {{"trigger.source.software", source}}}};
        // The software trigger source adds 0x1000 to the 0x30306 that this model reports without
        // one.
        EXPECT_EQ(rig.capability(), 0x31306U);
        EXPECT_EQ(rig.set_trigger(32), done(source == "I" ? "AMD E; ESC I" : "AMD E", 0x22));
        EXPECT_EQ(rig.trigger(), 32);
        EXPECT_EQ(board_trigger(), 1U);
        EXPECT_EQ(rig.snap({1280, 1024}), done());

        // A refused change leaves the trigger as it was, on the board too.
        rig.refuse("AMD");
        EXPECT_EQ(rig.set_trigger(1), failed(refused, "AMD N (3x)"));
        EXPECT_EQ(board_trigger(), 1U);
        rig.heal();

        // With source 'I' the camera needs ESC B to leave the software trigger. With source 'B' it
        // needs nothing, so only the board register shows that the trigger has ended.
        EXPECT_EQ(rig.set_trigger(2), done(source == "I" ? "ESC B" : "", 0x22));
        EXPECT_EQ(rig.trigger(), 2);
        EXPECT_EQ(board_trigger(), 0U);
    }
    // This camera is already waiting for the software trigger when it is opened. The loop left the
    // register at 0, so the 1 proves that opening alone sets the board. The rig is named to keep
    // it alive for the check.
    const rig left_waiting{
        qt, {.values = {{"AMD", "E"}, {"ESC", "I"}}, .registry = {{"trigger.source.software", "I"}}}};
    EXPECT_EQ(board_trigger(), 1U);
}

TEST(K2315_31, TimeDelayIntegrationPutsTheBoardInLineMode) {
    rig rig{qt, {.version = "1.1c"}};
    // The helper captures first and then looks at the board, so each call also proves that a
    // capture of the full frame works in the current mode.
    const auto reads_areas = [&] {
        EXPECT_THAT(rig.snap({1280, 1024}), succeeds());
        return standin::board::parameter_value(20) == 1.0;
    };
    // Firmware "1.1c" makes the opening send TDI O, so mode 128 is in force before any trigger is
    // set. An area trigger has to send TDI F first, whereas the way back needs TDI O alone and
    // leaves AMD at E.
    EXPECT_EQ(rig.capability(), 0x34306U);
    EXPECT_EQ(rig.trigger(), 128);
    EXPECT_FALSE(reads_areas());
    EXPECT_EQ(rig.set_trigger(2), done("TDI F; AMD E", 0x22));
    EXPECT_TRUE(reads_areas());
    EXPECT_EQ(rig.set_trigger(128), done("TDI O", 0x22));
    EXPECT_FALSE(reads_areas());
    rig.set_data_type(SIVO_DATA_UINT16);
    EXPECT_FALSE(reads_areas());
}

TEST(K2315_31, ExposureChoosesShutterOrFrameBlanking) {
    rig rig{"K2315-31-12QTV"};
    // SHT n lasts 25.2 us + n x 106.9 us here, rounded up to a whole line: 1 ms is 9.1 lines and
    // takes 10, or 1094.2 us. The time 1.05 ms gives 10 again and sends nothing. One frame of
    // 0.1112 s needs NMD N, and longer times count frames: 0.5 s is 4.5 frames and takes 5.
    expect_exposure_range(rig, 132.1e-6, 10, 106.9e-6, 0.1112);
    expect_exposures(rig, {{0.001, "NMD S; SHT 10", 0.0010942},
                           {0.00105, "", 0.0010942},
                           {0, "SHT 0", 25.2e-6},
                           {0.111, "SHT 1039", 0.1110943},
                           {0.1112, "NMD N", 0.1112},
                           {0.5, "NMD F; FBL 5", 0.556},
                           {10, "FBL 90", 10.008}});
    EXPECT_EQ(rig.set_exposure(11), failed(0));
    // The capture sends the current count again. It is still 90, because the time of 11 s was
    // turned down without touching it.
    EXPECT_EQ(rig.snap({1280, 1024}), done("FBL 90"));

    rig.set_binning(2);
    expect_exposures(
        rig, {{0.5, "FBL 9", 0.5004}, {0.0556, "NMD N", 0.0556}, {0.055, "NMD S; SHT 515", 0.0550787}});
    EXPECT_EQ(rig.snap({640, 512}), done("SHT 515"));

    rig.set_binning(4);
    expect_exposure_range(rig, 132.07e-6, 10, 106.9e-6, 0.03442);
    expect_exposures(rig, {{100e-6, "SHT 1", 132.07e-6},
                           {300e-6, "SHT 2", 238.95e-6},
                           {0.02, "SHT 186", 0.02001545},
                           {10, "NMD F; FBL 291", 10.01622}});

    rig.set_binning(8);
    expect_exposure_range(rig, 132.07e-6, 10, 141.6e-6, 0.02207);
    expect_exposures(rig, {{0.5, "FBL 23", 0.50761}, {0.01, "NMD S; SHT 70", 0.01000935}});

    rig.set_trigger(2);
    // External counts start at 132.1 us for one line, whatever the binning: 10 lines last 132.1 +
    // 9 x 106.9 = 1094.2 us. A capture under this trigger sends no count.
    expect_exposures(rig, {{0.001, "EST 10", 0.0010942}, {0.5, "EST 4678", 0.5001034}});
    EXPECT_EQ(rig.snap({160, 128}), done());
}

// The time of a count, as the data sheet writes it, gives that count: 132.1 us is one line, 0.556 s five
// frames of 0.1112 s, 2.1913 ms the first line of 150.1 us and 18 more of 113.4 us, and 0.93265 ms the first
// of 4.45 us and 12 more of 77.35 us.
TEST(K2315_31, TimeOfACountGivesThatCount) {
    const struct {
        const char* model;
        int trigger;
        std::vector<exposure_case> exposures;
    } cases[] = {
        {"K2315-31",
         1,
         {{132.1e-6, "NMD S; SHT 1", 132.1e-6},
          {0.556, "NMD F; FBL 5", 0.556},
          {1.112, "FBL 10", 1.112},
          {1.8904, "FBL 17", 1.8904}}},
        {"K2315-31", 2, {{132.1e-6, "EST 1", 132.1e-6}}},
        {"K6652-01", 1, {{2.1913e-3, "NMD S; SHT 19", 2.1913e-3}}},
        {"K6652-71F", 1, {{0.93265e-3, "NMD S; SHT 13", 0.93265e-3}}},
    };
    for (const auto& [model, trigger, exposures] : cases) {
        SCOPED_TRACE(model);
        // Both counts start at 5 because a count that the camera already has is not sent again;
        // this way even a count of 1 shows up as a command.
        rig rig{model, {.values = {{"SHT", "5"}, {"EST", "5"}}}};
        rig.set_trigger(trigger);
        expect_exposures(rig, exposures);
    }
}

// Beyond the longest frame-blanking exposure a time is not taken, however many frames it would need.
TEST(K2315_31, ExposureBeyondTheRangeLeavesNoCode) {
    // These rigs use the internal trigger, where too long a time fails with code 0 and sends
    // nothing. Under the external trigger the same models report it as invalid.
    for (const auto* model : {"K2315-31", qt, "K2315-31-12WX", "K2315-31-12W07", "K6652-01", "K6652-71F"}) {
        SCOPED_TRACE(model);
        rig rig{model};
        for (const double seconds : {1e300, std::numeric_limits<double>::infinity()})
            EXPECT_EQ(rig.set_exposure(seconds), failed(0)) << seconds;
    }
    // A rounding error beyond the longest time is still that time: 90 frames of 111.2 ms reach 10 s.
    rig rig{"K2315-31"};
    expect_exposures(rig, {{std::nextafter(10.0, 11.0), "NMD F; FBL 90", 10.008}});
}

TEST(K2315_31, RefusedExposureKeepsWhatTheCameraAccepted) {
    for (const auto* model : {qt, qtm}) {
        SCOPED_TRACE(model);
        rig rig{model};
        rig.refuse("NMD");
        // The mode goes out before the count, so a refused NMD keeps SHT from being sent at all.
        EXPECT_EQ(rig.set_exposure(0.001), failed(refused, "NMD S (3x)"));
        rig.heal();
        rig.camera().inject({.kind = standin::fault_kind::drop, .command = "SHT"});
        EXPECT_EQ(rig.set_exposure(0.001).error, static_cast<std::uint32_t>(unanswered));
        // The failed time would have been 10 lines or so, but the capture goes back to the count
        // of 1 that the camera last accepted. SHT is still being dropped, hence three tries, and
        // the capture succeeds all the same.
        EXPECT_EQ(rig.snap({1280, 1024}), done("SHT 1 (3x)"));
    }
    EXPECT_EQ(rig(qt, {.values = {{"SMD", "S"}, {"SPX", "5"}}}).set_exposure(0.01), failed(0));
}

TEST(K2315_31, Features) {
    rig rig{qt, {.values = {{"CEG", "7"}}}};
    // Contrast and gain both stand for CEG: the 7 given to the camera reads back as contrast, and
    // setting the gain sends CEG.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_CONTRAST), manual(7));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), (feature_range{0x10002, 0, 255, 1, 255}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_EXPOSURE).value().capability, 0x50002U);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_LIGHT_MODE), std::nullopt);

    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 12.7F), done("CEG 12"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 256), failed(unhandled));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, 256), failed(unhandled));
    // Brightness is 255 minus CEO, so 200 gives CEO 55 and the offset then reads 55. A brightness
    // of 300 gives CEO -45, which is sent and rejected by the camera. For -3e9 the difference
    // exceeds a 32-bit int, and nothing is sent.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 200), done("CEO 55"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 300), failed(unhandled, "CEO -45 (3x) (rejected)"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, -3e9F), failed(unhandled));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_BRIGHTNESS), manual(200));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_OFFSET), manual(55));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 0.5), done("NMD F; FBL 5", 0x10));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_EXPOSURE), manual(0.556F));
}

TEST(K2315_31, GrabberCutsTheAreaFromThePresetWindow) {
    {
        rig rig{qt, {.values = {{"SHA", "K"}}}};
        // The preset 'K' starts at column 128. To cut at column 8 the driver first changes to SHA
        // F, and the grabber then uses 8 as it stands.
        EXPECT_EQ(rig.subarray(), (std::array{128, 0, 1024, 1024}));
        EXPECT_EQ(rig.set_subarray(8, 16, 64, 32), done("?CAI C; SHA F", 0x92));
        EXPECT_THAT(rig.snap({64, 32, 8, 16}), succeeds());
    }
    // With this answer to CAI C the preset stays in force, so columns are counted from its start
    // at 128: 136 reaches the grabber as 8. Column 8 lies left of the preset and is refused, after
    // which the whole preset window is captured.
    rig other_sensor{qt, {.values = {{"SHA", "K"}, {"CAI C", "ICX085"}}}};
    EXPECT_EQ(other_sensor.set_subarray(136, 16, 64, 32), done("?CAI C", 0x92));
    EXPECT_THAT(other_sensor.snap({64, 32, 8, 16}), succeeds());
    EXPECT_FALSE(other_sensor.set_subarray(8, 16, 64, 32).ok);
    EXPECT_THAT(other_sensor.snap({1024, 1024}), succeeds());
}

// Each row gives offset, valid bit, value, expected command and reported change. The fields lie
// four bytes apart, and the last one at 72 ends the block at 76. The order of the rows is also the
// order in which the commands are expected.
const std::vector<field_case> mode_fields = {
    {16, 0x1, 'E', "AMD E", 0x30},   {20, 0x2, 'S', "NMD S", 0x30},     {24, 0x4, 'L', "EMD L", 0x30},
    {28, 0x8, 'P', "ATP P", 0x20},   {32, 0x100, 20, "SHT 20", 0x10},   {36, 0x200, 30, "FBL 30", 0x10},
    {40, 0x400, 40, "EST 40", 0x10}, {44, 0x1000, 'O', "SFD O", 0x82},  {48, 0x2000, 'S', "SMD S", 0x93},
    {52, 0x4000, 4, "SPX 4", 0x83},  {56, 0x8000, 8, "ADS 8", 0xC4},    {60, 0x10000, 5, "CEO 5"},
    {64, 0x20000, 6, "CEG 6"},       {68, 0x40000, 'I', "ESC I", 0x20}, {72, 0x80000, 'K', "SHA K", 0x82},
};

TEST(K2315_31, ModeBlockFieldByField) {
    rig rig{qt};
    expect_fields(rig, mode_block, 76, mode_fields);
    // The fields set above remain in force: preset 'K' is 1024 pixels wide and binning 4 makes
    // that 256, at 8 bits. Nothing is sent, since AMD E put the camera under the external trigger.
    EXPECT_EQ(rig.snap({.width = 256, .height = 256, .depth = 8}), done());
    EXPECT_EQ(rig.set_block({mode_block, 76}), reported(0));
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
    // This block type must have its full 76 bytes. At 72 it is turned down as a whole, although
    // the field at 16 would fit.
    EXPECT_EQ(rig.set_block(raw_block(mode_block, 72).put(16, 0x1, 'N')), failed(SIVO_ERR_UNKNOWN_PARAMETER));
}

TEST(K2315_31, ModeBlockGoesOnAfterARefusedField) {
    rig rig{qt};
    rig.refuse("FBL");
    EXPECT_EQ(rig.set_block(block_of(mode_block, 76, mode_fields)),
              reported(0xFF50F,
                       "AMD E; NMD S; EMD L; ATP P; SHT 20; FBL 30 (3x); EST 40; SFD O; SMD S; SPX 4; ADS 8; "
                       "CEO 5; CEG 6; ESC I; SHA K",
                       0xF7));
}

TEST(K2315_31Qtm, ExposureRoundsToTheNearestCount) {
    // Binning 1 counts 142.528 us + (n - 1) x 112.132 us, so 11 and 12 lines last 1263.848 and
    // 1375.98 us, with 1319.914 us halfway. The repeated 0.05 shows that this variant sends its
    // commands again even when the count is unchanged. Times too short or too long take the first
    // or the last count.
    const std::pair<const char*, std::vector<exposure_case>> readouts[] = {
        {"1",
         {{0.05, "NMD S; SHT 446", 0.050041268},
          {0.05, "NMD S; SHT 446", 0.050041268},
          {0, "NMD S; SHT 1", 142.528e-6},
          {0.1184, "NMD S; SHT 1056", 0.118441788},
          {std::nextafter(0.1184202735508319, 0.0), "NMD F; FBL 1", 0.1184202736}, // the frame time
          {1.319914e-3, "NMD S; SHT 12", 1.37598e-3}, // halfway from 11 to 12 goes up
          {0.5, "NMD F; FBL 4", 0.4736810942},
          {1e300, "NMD F; FBL 90", 10.6578246196}}},
        {"2",
         {{0.0585, "NMD S; SHT 521", 0.058451168},
          {0.5, "NMD F; FBL 9", 0.526861137},
          {100, "NMD F; FBL 180", 10.5372227393}}},
        {"4",
         {{190e-6, "NMD S; SHT 1", 142.528e-6},
          {198.594e-6, "NMD S; SHT 1", 142.528e-6}, // and halfway from 1 to 2 down
          {310e-6, "NMD S; SHT 2", 254.66e-6},
          {320e-6, "NMD S; SHT 3", 378.148e-6},
          {0.0323, "NMD S; SHT 262", 0.03236154},
          {100, "NMD F; FBL 325", 10.5040319323}}},
        {"8",
         {{0.019, "NMD S; SHT 130", 0.018985668},
          {0.0191, "NMD S; SHT 131", 0.019132},
          {0.0193, "NMD S; SHT 132", 0.019278},
          {100, "NMD F; FBL 534", 10.3542752104}}},
    };
    for (const auto& [binning, cases] : readouts) {
        rig rig{qtm, {.values = {{"SMD", *binning == '1' ? "N" : "S"}, {"SPX", binning}}}};
        expect_exposures(rig, cases, 0x10);
    }

    rig rig{qtm};
    // A new camera reads as exposing for one full frame, the same time as FBL 1 at binning 1.
    EXPECT_NEAR(rig.exposure(), 0.1184202736, 1e-9);
    rig.set_trigger(2);
    expect_exposures(rig,
                     {{0.01, "EST 89", 0.010010144},
                      {1.319914e-3, "EST 12", 1.37598e-3},
                      {1e300, "EST 93600", 10.495585596}},
                     0x10);
    rig.set_trigger(4);
    // Under trigger 4 a time is accepted and reported as a change, but nothing is sent and the
    // exposure reads 0.
    expect_exposures(rig, {{0.01, "", 0}}, 0x10);
}

} // namespace
} // namespace support
