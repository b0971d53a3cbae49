// The 1344-pixel K2315-31: the WX with its sub-array, and the W07 with its timing window.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// Both models take the window block, but the timing block and its inquiry exist on the W07 alone
// among the models of the opening table.
constexpr auto wx = "K2315-31-12WX";
constexpr auto w07 = "K2315-31-12W07";
constexpr std::uint32_t window_block = 0xC00181E2;
constexpr std::uint32_t timing_block = 0xC00001E5;
constexpr std::uint32_t timing_inquiry = 0x800001A5;

// The K6652 has the same sub-array.
class WideSensor : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(, WideSensor, testing::Values(wx, "K6652-01"));

TEST_P(WideSensor, WindowNeverLeavesTheSensor) {
    rig rig{GetParam()};
    EXPECT_EQ(rig.subarray_limits(), (std::array{1344, 1024, 8, 8, 8, 8}));
    // The size shrinks before the offset moves: at the full width of 1344, an offset of 1336 would
    // reach to 2680. On the way back the offset goes to 0 first and the size grows after it.
    EXPECT_EQ(rig.set_subarray(1336, 256, 8, 128),
              done("SHW 8; SHO 1336; SVW 128; SVO 256; SPX 1; SMD A", 0x92));
    EXPECT_THAT(rig.snap({8, 128}), succeeds());
    EXPECT_EQ(rig.set_subarray(0, 0, 1344, 1024), done("SHO 0; SHW 1344; SVO 0; SVW 1024", 0x92));

    EXPECT_EQ(rig.set_binning(2), done("SPX 2; SMD S", 0x81));
    // The camera counts its window in unbinned pixels, so at binning 2 everything doubles: width
    // 256 is sent as SHW 512 and row 128 as SVO 256. SMD A is needed again because the binning
    // change had switched to SMD S.
    EXPECT_EQ(rig.set_subarray(32, 128, 256, 64), done("SHW 512; SHO 64; SVW 128; SVO 256; SMD A", 0x92));
    EXPECT_EQ(rig.subarray(), (std::array{32, 128, 256, 64}));
    EXPECT_THAT(rig.snap({256, 64}), succeeds());
}

TEST_P(WideSensor, RefusedWindowLeavesTheGrabberOnWhatTheCameraReads) {
    for (const auto* command : {"SHW", "SHO", "SVO", "SPX", "SMD"}) {
        SCOPED_TRACE(command);
        rig rig{GetParam()};
        rig.refuse(command);
        EXPECT_FALSE(rig.set_subarray(64, 256, 512, 128).ok);
        // SMD A goes out last, so when an earlier command is refused the camera stays in its
        // normal readout and still delivers the full frame, whatever the window values hold by
        // then.
        EXPECT_EQ(rig.camera().value("SMD"), "N");
        EXPECT_THAT(rig.snap({1344, 1024}), succeeds());
    }
    rig rig{GetParam()};
    rig.set_subarray(64, 256, 512, 128);
    rig.refuse("SVO");
    EXPECT_FALSE(rig.set_subarray(0, 0, 64, 64).ok);
    // In sub-array mode every accepted command takes effect at once. The new column and both sizes
    // were taken and only the row stayed at 256, so the driver has to report and capture this
    // mixture.
    EXPECT_EQ(rig.subarray(), (std::array{0, 256, 64, 64}));
    EXPECT_THAT(rig.snap({64, 64}), succeeds());
}

TEST(K2315_31Wx, WindowIsRightAfterABinningChangeHasResetThePreset) {
    rig rig{wx, {.registry = {{"apiver", api_2_1_3}}}};
    rig.set_subarray(1024, 512, 64, 64);
    // SHA M puts the window of the camera back to the full sensor. The driver has to know that:
    // afterwards it sends only the width, as column 0, row 0 and height 1024 are already right.
    // Had it kept the old window of 64 by 64, the height would stay wrong without a command, so
    // the camera's own values are checked as well.
    EXPECT_EQ(rig.set_binning(4), done("SPX 4; SMD S; SHA M", 0x81));
    EXPECT_EQ(rig.set_binning(2), done("SPX 2", 0x81));
    EXPECT_EQ(rig.set_subarray(0, 0, 256, 512), done("SHW 512; SMD A", 0x92));
    for (const auto& [name, value] :
         standin::camera_values{{"SHO", "0"}, {"SHW", "512"}, {"SVO", "0"}, {"SVW", "1024"}})
        EXPECT_EQ(rig.camera().value(name), value) << name;
}

TEST(K2315_31Wx, FullFrameExposure) {
    for (const auto* model : {wx, w07}) {
        SCOPED_TRACE(model);
        rig rig{model};
        // The last figure is the frame time, which the longer exposures count: 0.5 s is 4.2 frames
        // of 0.1197 s and takes 5, or 0.5985 s. The rig is carried from binning to binning, so NMD
        // appears only where the mode changes.
        expect_exposure_range(rig, 138.75e-6, 10, 7.0529e-6, 0.1197);
        expect_exposures(rig, {{0.1196, "NMD S; SHT 1055", 0.11964127}, {0.5, "NMD F; FBL 5", 0.5985}});
        rig.set_binning(2);
        expect_exposure_range(rig, 138.75e-6, 10, 15.19e-6, 0.06077);
        expect_exposures(rig, {{0.5, "FBL 9", 0.54693}, {0.01, "NMD S; SHT 88", 0.01000281}});
        rig.set_binning(4);
        expect_exposure_range(rig, 138.75e-6, 10, 30.381e-6, 0.03442);
        expect_exposures(rig, {{0.01, "SHT 78", 0.01003941}, {0.5, "NMD F; FBL 15", 0.5163}});
        rig.set_trigger(2);
        // The external trigger counts lines of 113.38 us: 4410 of them last 138.75 + 4409 x 113.38
        // = 500031.17 us.
        expect_exposure_range(rig, 138.75e-6, 10, 113.38e-6, 0.03442);
        expect_exposures(rig, {{0.5, "EST 4410", 0.50003117}});
    }
    rig rig{wx, {.values = {{"SMD", "S"}, {"SPX", "8"}}}};
    expect_exposure_range(rig, 138.75e-6, 10, 61.306e-6, 0.02207);
    expect_exposures(rig, {{0.01, "NMD S; SHT 63", 0.01002775}, {0.5, "NMD F; FBL 23", 0.50761}});
}

TEST(K2315_31Wx, SubArrayExposureCrossesFastAndSlowRows) {
    // Rows 256 to 511. The times end below the window, inside it, above it, and beyond one frame.
    const std::pair<const char*, std::vector<exposure_case>> binnings[] = {
        {"1",
         {{0.001, "SHT 123", 0.0010067909},
          {0.0001, "SHT 1", 138.75e-6},
          {0.01, "SHT 579", 0.0100633167},
          {0.035, "SHT 1037", 0.0350059662},
          {0.5, "NMD F; FBL 15", 0.5279885325}}},
        {"2",
         {{0.001, "SHT 58", 0.00100403},
          {0.01, "SHT 321", 0.01010543},
          {0.021, "SHT 527", 0.02100762},
          {0.5, "NMD F; FBL 24", 0.508481808}}},
        {"4",
         {{0.001, "SHT 30", 0.001019868},
          {0.008, "SHT 164", 0.008036823},
          {0.014, "SHT 241", 0.014025494},
          {0.5, "NMD F; FBL 34", 0.505682}}},
        {"8",
         {{0.001, "SHT 16", 0.001058405},
          {0.007, "SHT 88", 0.00714167},
          {0.011, "SHT 122", 0.011009822},
          {0.5, "NMD F; FBL 42", 0.504731556}}},
    };
    for (const auto& [binning, cases] : binnings) {
        rig rig{wx,
                {.values = {{"NMD", "S"}, {"SMD", "A"}, {"SPX", binning}, {"SVO", "256"}, {"SVW", "256"}}}};
        expect_exposures(rig, cases);
    }
}

TEST(K2315_31Wx, SubArrayExposureWithinAJumpOfTimeTakesTheCountAfterIt) {
    // Entering rows 0 + 1024 at binning 1, the time jumps from T(12) = 153.39 + 10 x 7.0529 us to
    // T(13) = 138.75 + 11 x 7.0529 + 113.38 us. Leaving rows 0 + 8, it jumps from
    // T(1037) = 138.75 + 1027 x 7.0529 + 9 x 113.38 us to T(1038) = 40.01 + 12 x 113.38 + 1027 x 7.0529 us.
    const standin::camera_values full_height{{"SVO", "0"}, {"SVW", "1024"}};
    // T(12) comes to 223.919 us and T(13) to 329.7119 us, so no count ends at 300 or at 320 us.
    // Both take 13, and the second sends nothing because the count is already set.
    const struct {
        const char* model;
        const char* binning;
        standin::camera_values window; // the W07 keeps the full height of its preset
        std::vector<exposure_case> cases;
    } windows[] = {
        {wx, "1", full_height, {{0.0003, "SHT 13", 329.7119e-6}, {0.00032, "", 329.7119e-6}}},
        {wx, "1", {{"SVO", "256"}, {"SVW", "256"}}, {{0.0039, "SHT 525", 3940.7967e-6}}},
        {wx, "2", full_height, {{0.00042, "SHT 14", 434.41e-6}}},
        {wx, "4", full_height, {{0.0004, "SHT 7", 419.235e-6}}},
        {wx, "8", full_height, {{0.00065, "SHT 8", 666.086e-6}}},
        {wx, "1", {{"SVO", "0"}, {"SVW", "8"}}, {{0.00864, "SHT 1038", 8643.8983e-6}}},
        {w07, "1", {}, {{0.0003, "SHT 13", 329.7119e-6}}},
        {"K6652-01", "1", full_height, {{0.0003, "SHT 13", 347.075e-6}}},
        {"K6652-01", "2", full_height, {{0.00042, "SHT 13", 430.631e-6}}},
        {"K6652-01", "4", {{"SVO", "0"}, {"SVW", "8"}}, {{0.00865, "SHT 264", 8661.981e-6}}},
    };
    for (const auto& [model, binning, window, cases] : windows) {
        SCOPED_TRACE(model);
        // The row is const and inserting changes the values, so the window is copied before the
        // settings common to the rows are added.
        auto values = window;
        values.insert({{"NMD", "S"}, {"SMD", "A"}, {"SPX", binning}});
        rig rig{model, {.values = values}};
        expect_exposures(rig, cases);
    }
}

TEST(K2315_31Wx, AnEmptyWindowRefusesOnlyTheExposuresThatFollowIt) {
    // Binning 8 and seven rows: not one binned row.
    rig rig{wx, {.values = {{"SMD", "A"}, {"SPX", "8"}, {"SVO", "0"}, {"SVW", "7"}, {"AMD", "N"}}}};
    // The camera opens with such a window, and the refusal comes only when a time has to be
    // converted into rows. The external trigger ignores the window, so the same rig can expose
    // right after.
    EXPECT_EQ(rig.set_exposure(0.01), failed(invalid));
    // The external lines are 138.75 us + (n - 1) x 113.38 us at every binning: 87 lines end at 9889.43 us.
    ASSERT_TRUE(rig.set_trigger(SIVO_TRIGGER_EDGE).ok);
    EXPECT_EQ(rig.set_exposure(0.01).sent, "EST 88");
    EXPECT_DOUBLE_EQ(rig.exposure(), 0.01000281);
}

TEST(K2315_31Wx, LightMode) {
    for (const auto* model : {wx, w07}) {
        SCOPED_TRACE(model);
        rig rig{model};
        EXPECT_EQ(rig.inquire(SIVO_FEATURE_LIGHT_MODE), (feature_range{0x10002, 0, 1, 1, 0}));
        expect_fields(rig, window_block, 36, {{32, 0x20000, 'H', "LMD H"}});
        EXPECT_EQ(rig.feature(SIVO_FEATURE_LIGHT_MODE), manual(1));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_LIGHT_MODE, 0), done("LMD L"));
    }
    // The W07 takes the light mode from this block but not the window: the width is neither sent
    // nor reported.
    EXPECT_EQ(rig(w07).set_block(raw_block(window_block, 36).put(20, 0x20, 512)), reported(0));
}

TEST(K2315_31Wx, WindowBlock) {
    rig rig{wx};
    const auto block = [] { return raw_block(window_block, 36); };
    // Outside the sub-array mode the window does not show.
    EXPECT_EQ(rig.set_block(
                  block().put(16, 0x10, 64).put(20, 0x20, 512).put(28, 0x10000, 256).put(32, 0x20000, 'H')),
              reported(0x38030, "LMD H; SHW 512; SHO 64; SVW 256"));
    EXPECT_EQ(rig.data_size(), (std::array{1344, 1024}));
    // A column of 4 is not a multiple of 8, and row 776 with the current height of 256 would end
    // at 1032, beyond 1024. Such a field is skipped without an error.
    EXPECT_EQ(rig.set_block(block().put(16, 0x10, 4)), reported(0));
    EXPECT_EQ(rig.set_block(block().put(24, 0x8000, 776)), reported(0));

    rig.set_subarray(64, 0, 512, 256);
    EXPECT_EQ(rig.set_block(block().put(20, 0x20, 128)), reported(0x30, "SHW 128", 0x92));
    EXPECT_THAT(rig.snap({128, 256}), succeeds());

    // The value is changed behind the driver's back to show that a get asks the camera for the
    // horizontal window. The refused SHW loses its bit 0x20, while SHO returns the new 72. The
    // height comes back without a query.
    rig.camera().set_value("SHO", "72");
    rig.refuse("?SHW");
    raw_block asked(window_block, 36, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0x38010, "?SHW (3x); ?SHO"));
    EXPECT_EQ(asked.int_at(16), 72);
    EXPECT_EQ(asked.int_at(28), 256);

    // Only fields that fit whole are used: the one at 16 ends at byte 20, but the width at 20
    // would need 24 bytes. Its bit is therefore ignored, unlike in the mode block, where a short
    // size is an error.
    EXPECT_EQ(rig.set_block(raw_block(window_block, 22, 0x38020).put(16, 0x10, 80)).sent, "SHO 80");
}

TEST(K2315_31W07, EdgeTriggerBringsTheMgsFeature) {
    rig rig{w07};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_MGS), (feature_range{0x10002, 1, 3000, 1, 1}));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_MGS), (feature_state{SIVO_MODE_OFF, {}}));
    // The feature is off until the edge trigger is set, and it cannot be switched on by itself.
    // This model also refuses trigger 4.
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_MGS, SIVO_MODE_MANUAL), failed(unhandled));
    EXPECT_EQ(rig.set_trigger(4), failed(invalid));
    rig.refuse("AMD");
    EXPECT_EQ(rig.set_trigger(2), failed(refused, "AMD E (3x)"));
    rig.heal();

    // The edge trigger of this model uses EMD U. When AMD is refused, EMD is not tried.
    EXPECT_EQ(rig.set_trigger(2), done("AMD E; EMD U", 0x22));
    EXPECT_EQ(rig.trigger(), 2);
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_MGS, 3000), done("MGS 3000"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_MGS, 3000), done());
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_MGS, 0), failed(unhandled));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_MGS), manual(3000));
    EXPECT_EQ(rig.set_trigger(1), done("AMD N", 0x22));

    // This model has no sub-array of its own, so nothing is sent and the grabber does the cutting.
    EXPECT_EQ(rig.set_subarray(8, 16, 64, 32), done("", 0x92));
    EXPECT_THAT(rig.snap({64, 32, 8, 16}), succeeds());
}

// One count of the timing window in seconds. A width is n ticks, an offset 15.8 us plus n ticks.
constexpr double tick = 67.81e-9;

TEST(K2315_31W07, TimingWindowKeepsItsCountsWithinTheLine) {
    rig rig{w07};
    const auto block = [] { return raw_block(timing_block, 48); };
    // Offsets round down and widths up, so half a tick towards the other side still gives the count.
    const auto counts = [&](int offset, int width) {
        return block().put(32, 0x4, 15.8e-6 + (offset + 0.5) * tick).put(40, 0x8, (width - 0.5) * tick);
    };
    // Offset and width together stay within 1815 counts. With a width of 1700 an offset of 200 is
    // cut to 115, and at offset 50 the largest width is 1765. A width of 0 becomes 1, and a NaN is
    // ignored.
    EXPECT_EQ(rig.set_block(counts(100, 1700)), reported(0xC, "USW 1700; USO 100"));
    EXPECT_EQ(rig.set_block(counts(100, 1700).put(16, 0x1, 4)), reported(0x1));
    EXPECT_EQ(rig.set_block(counts(200, 1700)), reported(0x4, "USO 115"));
    EXPECT_EQ(rig.set_block(counts(1000, 1000)), reported(0));
    EXPECT_EQ(rig.set_block(counts(50, 1000)), reported(0xC, "USO 50; USW 1000"));
    EXPECT_EQ(rig.set_block(block().put(40, 0x8, 1e300)), reported(0x8, "USW 1765"));
    EXPECT_EQ(rig.set_block(block().put(40, 0x8, 0.0)), reported(0x8, "USW 1"));
    EXPECT_EQ(rig.set_block(block().put(32, 0x4, std::numeric_limits<double>::quiet_NaN())), reported(0));

    rig.refuse("USW");
    // The width goes first here, and its refusal keeps the offset from being sent. The block read
    // next therefore shows the old pair: offset 50, or 15.8 + 50 x 0.06781 = 19.1905 us, and a
    // width of one tick.
    EXPECT_EQ(rig.set_block(counts(60, 2)), reported(0, "USW 2 (3x)"));
    raw_block asked(timing_block, 48, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0xD));
    EXPECT_EQ(asked.int_at(16), 1);
    EXPECT_NEAR(asked.real_at(32), 19.1905e-6, 1e-15);
    EXPECT_NEAR(asked.real_at(40), tick, 1e-15);
}

// The times of whole counts, and those that a get gives back, keep their counts.
TEST(K2315_31W07, TimingWindowTimesOfWholeCountsKeepThem) {
    rig rig{w07};
    for (const auto& [offset, width] : {std::pair{2, 5}, {9, 10}, {100, 13}}) {
        SCOPED_TRACE(offset);
        raw_block window(timing_block, 48);
        // Rounding down and up makes whole counts delicate: an error in the last digit of the
        // quotient could turn offset 9 into 8 or width 10 into 11. The times that are read back
        // have to survive the same conversion.
        window.put(32, 0x4, 15.8e-6 + offset * tick).put(40, 0x8, width * tick);
        EXPECT_EQ(rig.set_block(window).reported, 0xCU);
        EXPECT_EQ((std::array{rig.camera().value("USO"), rig.camera().value("USW")}),
                  (std::array{std::to_string(offset), std::to_string(width)}));

        raw_block asked(timing_block, 48, 0xC);
        rig.get_block(asked);
        raw_block again(timing_block, 48);
        again.put(32, 0x4, asked.real_at(32)).put(40, 0x8, asked.real_at(40));
        EXPECT_EQ(rig.set_block(again), reported(0)); // nothing to change
    }
}

TEST(K2315_31W07, TimingWindowExistsForTheEdgeTriggerOnly) {
    rig rig{w07};
    // The trigger mode can be asked for under any trigger and reads 2. The limits selected by the
    // other bits are left out until that mode is set.
    auto which_mode = raw_block(timing_inquiry, 96, 0x7E1).put(16, 0x2, 0);
    EXPECT_EQ(rig.get_block(which_mode), reported(0x2));
    EXPECT_EQ(which_mode.int_at(16), 2);

    raw_block limits(timing_inquiry, 96, 0x7E1);
    EXPECT_EQ(rig.get_block(limits), reported(0));
    rig.set_trigger(2);
    EXPECT_EQ(rig.get_block(limits), reported(0x7E1));
    EXPECT_EQ(limits.int_at(20), 4);
    // Three values for the offset are followed by three for the width, each set being smallest,
    // largest and step. The largest width is 1815 ticks, and the largest offset is 15.8 us + 1814
    // ticks, which leaves room for a width of one.
    for (std::size_t offset = 48;
         const double limit : {15.8e-6, 138.80734e-6, tick, tick, 123.07515e-6, tick}) {
        EXPECT_NEAR(limits.real_at(offset), limit, 1e-15) << offset;
        offset += 8;
    }
}

} // namespace
} // namespace support
