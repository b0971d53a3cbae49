// The K6652 with its two timing sets, and the K6917. The K6652's sub-array is tested with the K2315-31 WX.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto k6652 = "K6652-01";
constexpr auto k6652_71f = "K6652-71F";
constexpr std::uint32_t k6652_block = 0xC00181E7;

TEST(K6652, TriggerSourcesByModel) {
    const rig_options source_s{.registry = {{"trigger.source.software", "S"}}};
    EXPECT_EQ(rig(k6652, source_s).set_trigger(32), done("AMD E; ESC I", 0x22));
    EXPECT_EQ(rig(k6652_71f, source_s).set_trigger(32), done("AMD E; ESC S", 0x22));
    EXPECT_EQ(rig(k6652_71f).set_trigger(32), done("AMD E", 0x22));
    EXPECT_EQ(rig(k6652).set_trigger(64), failed(invalid));

    rig fast{"K6652-01P", {.values = {{"ESC", "I"}}}};
    EXPECT_EQ(fast.set_trigger(64), done("AMD E; EMD F; ESC M", 0x22));
    EXPECT_EQ(fast.trigger(), 64);
}

TEST(K6652, GainHasTwoLevelsAndThereIsNoOffset) {
    for (const auto& [reply, gain] :
         std::map<std::string, float>{{"H", 1}, {"1", 1}, {"L", 0}, {"0", 0}, {"X", 0}})
        EXPECT_EQ(rig(k6652, {.values = {{"CEG", reply}}}).feature(SIVO_FEATURE_GAIN), manual(gain)) << reply;

    rig rig{k6652};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, 1, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_LIGHT_MODE), (feature_range{0x10002, 0, 1, 0, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), std::nullopt);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), std::nullopt);
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 1), done("CEG 1"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 2), failed(unhandled, "CEG 2 (3x) (rejected)"));

    const auto modes =
        raw_block(0xC00181E1, 76).put(60, 0x10000, 9).put(64, 0x20000, 'L').put(72, 0x80000, 'F');
    EXPECT_EQ(rig.set_block(modes), reported(0xA0000, "SHA F; CEG 0", 0x82));
    EXPECT_EQ(rig.set_block(modes), reported(0xA0000));
    EXPECT_EQ(rig.subarray(), (std::array{32, 0, 1280, 1024}));
}

TEST(K6652, FullFrameExposure) {
    rig rig{k6652};
    expect_exposure_range(rig, 150.1e-6, 1.0773, 7.595e-6, 0.1197);
    expect_exposures(rig, {{0.01, "NMD S; SHT 88", 0.0100159}, {1.07, "NMD F; FBL 9", 1.0773}});
    EXPECT_EQ(rig.set_exposure(1.08), failed(0));
    rig.set_binning(2);
    expect_exposure_range(rig, 150.1e-6, 1.0926, 15.191e-6, 0.0607);
    rig.set_binning(4);
    expect_exposure_range(rig, 150.1e-6, 1.0976, 30.381e-6, 0.0343);
    expect_exposures(rig, {{0.5, "FBL 15", 0.5145}, {0.01, "NMD S; SHT 78", 0.0100597}});
    EXPECT_EQ(rig.set_binning(8), done("SPX 8", 0x81));
    expect_exposure_range(rig, 150.1e-6, 1.166, 60.764e-6, 0.022);
    expect_exposures(rig, {{0.01, "SHT 63", 0.0100887}, {0.5, "NMD F; FBL 23", 0.506}});

    rig.set_trigger(2);
    expect_exposure_range(rig, 150.1e-6, 1, 113.38e-6, 0.022);
    expect_exposures(rig, {{0.01, "EST 88", 0.01001416}});
    rig.set_subarray(0, 0, 64, 64);
    expect_exposure_range(rig, 150.1e-6, 1, 159.5e-6, 0.022);
    expect_exposures(rig, {{0.01, "EST 63", 0.0100887}});

    rig.set_trigger(1);
    rig.set_binning(816);
    EXPECT_EQ(rig.set_exposure(0.01), failed(0));
}

TEST(K6652, SubArrayExposure) {
    // Rows 256 to 511. The times end below the window, inside it and above it.
    const std::pair<const char*, std::vector<exposure_case>> binnings[] = {
        {"1",
         {{0.001, "SHT 113", 0.001000775}, {0.01, "SHT 576", 0.010018095}, {0.035, "SHT 983", 0.03500674}}},
        {"2",
         {{0.001, "SHT 57", 0.001000835}, {0.01, "SHT 320", 0.010101907}, {0.021, "SHT 527", 0.02100336}}},
        {"4",
         {{0.001, "SHT 30", 0.001019896},
          {0.0001, "SHT 1", 180.53e-6},
          {0.008, "SHT 165", 0.00801092},
          {0.014, "SHT 240", 0.014021089}}},
        {"8",
         {{0.001, "SHT 14", 0.001031218}, {0.007, "SHT 88", 0.007098894}, {0.011, "SHT 122", 0.01100021}}},
    };
    for (const auto& [binning, cases] : binnings) {
        rig rig{k6652,
                {.values = {{"NMD", "S"}, {"SMD", "A"}, {"SPX", binning}, {"SVO", "256"}, {"SVW", "256"}}}};
        expect_exposures(rig, cases);
    }
}

TEST(K6652, SubArrayTimeOfACountAtTheWindowGivesThatCount) {
    // Rows 0 to 7 at binning 4: T(261) = 180.53 + 261 x 30.382 - 128.58 us, which the rows inside the window
    // reach as -1 line times, and T(262) = 180.53 + 261 x 30.382 us.
    rig rig{k6652, {.values = {{"NMD", "S"}, {"SMD", "A"}, {"SPX", "4"}, {"SVO", "0"}, {"SVW", "8"}}}};
    expect_exposures(rig, {{0.007981652, "SHT 261", 0.007981652}, {0.008110232, "SHT 262", 0.008110232}});

    // Rows 0 to 15: T(259) = 180.53 + 259 x 30.382 - 128.58 us lies below T(258) = 169.2 + 256 x 30.382 us,
    // yet it is the time of the first count in the window.
    rig.set_subarray(0, 0, 336, 4);
    expect_exposures(rig, {{0.007920888, "SHT 259", 0.007920888}});
}

TEST(K6652, Block) {
    auto all =
        raw_block(k6652_block, 36).put(16, 0x1, 64).put(20, 0x2, 512).put(24, 0x4, 8).put(28, 0x8, 256);
    all.put(32, 0x10, 'H');
    raw_block asked(k6652_block, 36, ~0U);
    {
        rig rig{k6652, {.values = {{"SMD", "A"}}}};
        EXPECT_EQ(rig.set_block(all), reported(0x1F, "LMD H; SHW 512; SHO 64; SVW 256; SVO 8", 0x92));
        EXPECT_THAT(rig.snap({256, 128}), succeeds());
        EXPECT_EQ(rig.get_block(asked), reported(0x1F, "?SHW; ?SHO"));
        for (const std::size_t offset : {16U, 20U, 24U, 28U, 32U})
            EXPECT_EQ(asked.int_at(offset), all.int_at(offset)) << offset;
    }
    rig without_window{k6652_71f};
    EXPECT_EQ(without_window.set_block(all), reported(0x10, "LMD H"));
    EXPECT_EQ(without_window.get_block(asked), reported(0x10));
}

TEST(K6652_71F, BinsUnevenlyAndLeavesTheAreaToTheGrabber) {
    rig rig{k6652_71f};
    EXPECT_EQ(rig.set_binning(16), failed(invalid));
    EXPECT_EQ(rig.set_binning(816), done("SPX 816; SMD S", 0x81));
    EXPECT_EQ(rig.binning(), 816);
    EXPECT_THAT(rig.snap({168, 64}), succeeds());
    EXPECT_EQ(rig.set_binning(1), done("SMD N; SPX 2", 0x81));
    EXPECT_EQ(rig.set_subarray(64, 256, 512, 128), done("", 0x92));
    EXPECT_THAT(rig.snap({512, 128, 64, 256}), succeeds());
}

TEST(K6652_71F, ExposesForUpTo65535Frames) {
    const struct {
        int binning;
        double line, frame, longest;
        exposure_case shutter, frames;
    } rows[] = {
        {1,
         77.35e-6,
         0.0816816,
         5353.003656,
         {0.005, "NMD S; SHT 66", 0.0050322},
         {100, "NMD F; FBL 1225", 100.05996}},
        {2,
         81.75e-6,
         0.043818,
         2871.61263,
         {0.005, "NMD S; SHT 63", 0.00507735},
         {100, "NMD F; FBL 2283", 100.036494}},
        {4,
         90.55e-6,
         0.0244485,
         1602.2324475,
         {0.005, "NMD S; SHT 57", 0.0050885},
         {100, "NMD F; FBL 4091", 100.0188135}},
        {8,
         108.15e-6,
         0.0147084,
         963.914994,
         {0.005, "NMD S; SHT 47", 0.0050102},
         {100, "NMD F; FBL 6799", 100.0024116}},
        {816,
         143.35e-6,
         0.0097478,
         638.822073,
         {0.005, "NMD S; SHT 36", 0.00508775},
         {100, "NMD F; FBL 10259", 100.0026802}},
    };
    rig rig{k6652_71f};
    for (const auto& row : rows) {
        rig.set_binning(row.binning);
        expect_exposure_range(rig, 4.45e-6, row.longest, row.line, row.frame);
        expect_exposures(rig, {row.shutter, row.frames});
    }
    rig.set_trigger(2);
    expect_exposure_range(rig, 4.45e-6, 10, 77.35e-6, 0.0097478);
    expect_exposures(rig, {{0.005, "EST 66", 0.0050322}});
}

TEST(K6917, ExposureIsSentAsATimeOnTheGridOfTheBinning) {
    const std::tuple<const char*, const char*, const char*, double, double> rows[] = {
        {"1", "AET 0.016020", "AET 0.500014", 0.00501, 1.00002425},
        {"2", "AET 0.016020", "AET 0.500027", 0.005000875, 1.00000675},
        {"4", "AET 0.016028", "AET 0.500018", 0.00502425, 1.000028},
        {"8", "AET 0.016024", "AET 0.500014", 0.005041375, 1.000023625},
    };
    for (const auto& [binning, short_time, long_time, min, max] : rows) {
        SCOPED_TRACE(binning);
        rig rig{"K6917-01", {.values = {{"AMD", "E"}, {"SMD", "S"}, {"SPX", binning}}}};
        const auto range = rig.inquire(SIVO_FEATURE_EXPOSURE).value();
        EXPECT_FLOAT_EQ(range.min, static_cast<float>(min));
        EXPECT_FLOAT_EQ(range.max, static_cast<float>(max));
        EXPECT_FLOAT_EQ(range.step, 30e-6F);
        EXPECT_EQ(rig.set_exposure(0.016), done(short_time));
        EXPECT_EQ(rig.set_exposure(0.5), done(long_time));
        EXPECT_TRUE(rig.set_exposure(-1).ok);
        EXPECT_NEAR(rig.exposure(), min, 1e-9);
        EXPECT_TRUE(rig.set_exposure(1e300).ok);
        EXPECT_NEAR(rig.exposure(), max, 1e-9);

        rig.refuse("AET");
        EXPECT_EQ(rig.set_exposure(0.5), failed(refused, long_time));
        EXPECT_NEAR(rig.exposure(), max, 1e-9);
    }
}

// The time of a count gives that count: 1012 counts of 30 us, two of 2.125 us and 31 of 30 us at binning 1;
// five of 30 us and 500 of 32.125 us at binning 2.
TEST(K6917, TimeOfACountGivesThatCount) {
    const std::pair<const char*, exposure_case> cases[] = {
        {"1", {0.03129425, "AET 0.031294", 0.03129425}},
        {"2", {0.0162125, "AET 0.016213", 0.0162125}},
    };
    for (const auto& [binning, exposure] : cases) {
        rig rig{"K6917-01", {.values = {{"AMD", "E"}, {"SMD", "S"}, {"SPX", binning}}}};
        expect_exposures(rig, {exposure});
    }
}

TEST(K6917, BinningGainAndArea) {
    rig rig{"K6917-01"};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, 1, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), std::nullopt);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TEMPERATURE), std::nullopt);
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 2), failed(unhandled));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_MANUAL), failed(unhandled));
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0x81));
    EXPECT_EQ(rig.set_subarray(8, 4, 64, 32), done("?CAI C", 0x92));
    EXPECT_THAT(rig.snap({64, 32, 8, 4}), succeeds());
    EXPECT_EQ(rig.set_subarray(0, 0, 500, 500), done("?CAI C", 0x92));
    EXPECT_THAT(rig.snap({500, 500}), succeeds());
}

TEST(K6917, CoolerOfTheOneUnitThatHasIt) {
    rig rig{"K6917S-039455"};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TEMPERATURE), (feature_range{0x2050002, -50, 50, 1, {}}));
    rig.refuse("CSW");
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_MANUAL),
              failed(unhandled, "CSW O (3x)"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), (feature_state{SIVO_MODE_OFF, {}}));
    rig.heal();

    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TEMPERATURE, -10, SIVO_MODE_MANUAL), done("CSW O"));
    rig.camera().set_value("TMP", "-12.5");
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), manual(-12.5));
    rig.refuse("?TMP");
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), std::nullopt);
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_OFF), done("CSW F"));
}

} // namespace
} // namespace support
