// The K5561 colour cameras, whose channels each have their own exposure and gain.
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

// Follows a colour camera from opening through formats, exposure and features to its parameter
// blocks. The firmware text decides which commands are used: counts or times for the exposure, one
// gain or three. Exposure and gain are each held as one value and three ratios, so setting either
// sends commands for the channels again. Output is either planar, where the grabber cuts the
// window, or packed, where the camera does, and both sides must agree after a refused command too.
// Several tests depend on the state left by their previous lines.
constexpr auto k5561 = "K5561-20";
constexpr std::uint32_t mode_block = 0xC00181E1;
constexpr std::uint32_t param_block = 0xC00181EC;
constexpr std::uint32_t ratio_block = 0xC00481E2;
constexpr std::uint32_t adjust_block = 0xC00281E6;

using triple = std::array<double, 3>;

// An empty block of full length; with no mask given, fields count only once put() adds their bits.
raw_block params(std::uint32_t mask = 0) {
    return raw_block(param_block, 120, mask);
}

// Writes red, green and blue as 8-byte reals one after the other. The mask stays as it is, so the
// caller has to choose the bits.
raw_block with_reals(raw_block block, std::size_t offset, const triple& values) {
    return block.put(offset, 0, values[0]).put(offset + 8, 0, values[1]).put(offset + 16, 0, values[2]);
}

triple reals_at(const raw_block& block, std::size_t offset) {
    return {block.real_at(offset), block.real_at(offset + 8), block.real_at(offset + 16)};
}

// The three ratios fill bytes 16 to 39 under the single bit 0x1; those of the gain follow from 40
// to 63 under 0x2. One bit thus takes or refuses a whole triple.
outcome set_exposure_ratios(rig& tested, const triple& ratios) {
    return tested.set_block(with_reals(raw_block(ratio_block, 64, 0x1), 16, ratios));
}

outcome set_gain_ratios(rig& tested, const triple& ratios) {
    return tested.set_block(with_reals(raw_block(ratio_block, 64, 0x2), 40, ratios));
}

// Those of the exposure, and those of the gain.
std::pair<triple, triple> ratios_of(rig& tested) {
    raw_block asked(ratio_block, 64, 0x3);
    EXPECT_EQ(tested.get_block(asked), reported(0x3));
    return {reals_at(asked, 16), reals_at(asked, 40)};
}

// ---- Opening ----

TEST(K5561, OpenAsksWhatTheFirmwareKnows) {
    const auto settings =
        queries("AMD, NMD, EMD, ATP, SMD, SFD, SPX, SHA, ADS, MST, RAT/R, LMD, SHO, SHW, SVO, SVW, MTX");
    const struct {
        // The version is not compared as a plain number: 1.19 gets the queries of 1.1A, while 1.1b
        // adds the ranges, and 1.1c and 1.20 also the separate gains.
        const char *version, *rest;
        int lines_per_frame;
    } firmwares[] = {{"1.1A", "?CEG; ?AET/R; ?AET/G; ?AET/B", 3168},
                     {"1.1b", "?CEG; ?AET/R; ?AET/G; ?AET/B; %AET; %SHT", 3168},
                     {"1.1c", "?MCG; ?AET/R; ?AET/G; ?AET/B; %AET; %SHT", 3168},
                     {"1.19", "?CEG; ?AET/R; ?AET/G; ?AET/B", 3168},
                     {"1.20", "?MCG; ?AET/R; ?AET/G; ?AET/B; %AET; %SHT", 3156}};
    for (const auto& [version, rest, lines_per_frame] : firmwares) {
        SCOPED_TRACE(version);
        rig rig{k5561, {.version = version, .start = stage::initialised}};
        EXPECT_EQ(rig.open(), done("SHA M; WBL L,4; ?OMD; " + settings + "; " + rest + "; OMD S; ADS 12"));
        // The exposure at opening is one full frame: 3156 lines of 104.5 us are 0.329802 s, and
        // 3168 are 0.331056 s.
        EXPECT_NEAR(rig.exposure(), lines_per_frame * 104.5e-6, 1e-9);
        EXPECT_EQ(rig.capability(), 0x3030EU);
        // The adjust block is not listed here, although the camera takes it in the last test.
        EXPECT_THAT(rig.parameter_ids(), testing::ElementsAre(mode_block, param_block, ratio_block));
    }
}

TEST(K5561, CameraIsReadInPackedModeAndPutBack) {
    rig rig{k5561, {.values = {{"OMD", "S"}, {"ADS", "12,12"}}, .start = stage::initialised}};
    // The mode found is S, so P is set before the settings are read and S again after the last
    // query. ADS is not sent, as the camera already holds 12.
    EXPECT_THAT(rig.open().sent,
                testing::AllOf(testing::HasSubstr("?OMD; OMD P; ?AMD"), testing::EndsWith("%SHT; OMD S")));
    EXPECT_EQ(rig.data_type(), SIVO_DATA_RGB48);
}

TEST(K5561, KeepsItsCameraIdInsteadOfThePortName) {
    rig rig{k5561, {.registry = {{"01\\camera.id", "Bench"}}}};
    char id[32]{};
    ASSERT_TRUE(sivo_getstring(rig.handle(), SIVO_STRING_CAMERA_ID, id, sizeof id));
    EXPECT_STREQ(id, "Bench");
}

TEST(K5561, OpenEndsAtTheFirstFailure) {
    for (const std::string last :
         {"WBL L,4", "?ADS", "?MST", "?RAT/R", "?MCG", "?MTX (3x)", "?AET/B (3x)", "%SHT (3x)"}) {
        rig rig{k5561, {.start = stage::initialised}};
        // Cuts off the retry mark to get the bare command: "?MTX (3x)" becomes "?MTX". Without a
        // mark find() gives npos and the text stays whole.
        rig.refuse(last.substr(0, last.find(" (")));
        const auto seen = rig.open();
        EXPECT_FALSE(seen.ok) << last;
        // Nothing may be sent after the refused command, hence the comparison with the end of the
        // text.
        EXPECT_THAT(seen.sent, testing::EndsWith(last));
    }
    // A range needs two values with a comma between them, so a single one must make the opening
    // fail.
    EXPECT_FALSE(rig(k5561, {.values = {{"%AET", "10.0"}}, .start = stage::initialised}).open().ok);
}

TEST(K5561, OpenFallsBackTo24BitColour) {
    // No board can take the packed 12 bits that this camera wakes up with.
    rig rig{k5561, {.values = {{"ADS", "12,12"}, {"SMD", "S"}, {"SPX", "8"}}, .start = stage::initialised}};
    rig.refuse("OMD");
    // Since OMD S is refused three times, the camera stays packed, and the depth goes down to 8
    // instead.
    EXPECT_THAT(rig.open().sent, testing::EndsWith("OMD S (3x); ADS 8"));
    EXPECT_EQ(rig.data_type(), SIVO_DATA_RGB24);
    EXPECT_THAT(rig.snap({168, 128, 0, 0, 8, readout::packed_colour}), succeeds());
}

TEST(K5561, RatiosComeFromWhatTheCameraHolds) {
    const auto ratios = [](const standin::camera_values& values) {
        rig rig{k5561, {.values = values}};
        return ratios_of(rig);
    };
    const triple ones{1, 1, 1};
    // Without NMD S or T in the replies, neither the counts nor the times say anything about the
    // ratios, so all are 1.
    EXPECT_EQ(ratios({{"MST", "1,2,3"}, {"AET/G", "0:2.000"}}), std::pair(ones, ones));
    // With three times of zero there is no greatest value to divide by, and the ratios must fall
    // back to 1.
    EXPECT_EQ(ratios({{"NMD", "T"}, {"AET/R", "0:0.0"}, {"AET/G", "0:0.0"}, {"AET/B", "0:0.0"}}).first, ones);
    // Each value is divided by the greatest of its triple: times 1, 4, 2 give 0.25, 1, 0.5, and
    // gains 2, 1, 0 give 1, 0.5, 0.
    EXPECT_EQ(
        ratios({{"NMD", "T"}, {"AET/R", "0:1.0"}, {"AET/G", "0:4.0"}, {"AET/B", "0:2.0"}, {"MCG", "2,1,0"}}),
        std::pair(triple{0.25, 1, 0.5}, triple{1, 0.5, 0}));
    // The ratio is one of times, not of counts. With the offset of 23.375 us, 100 and 200 lines
    // last 10473.375 and 20923.375 us, which is slightly more than one half.
    EXPECT_THAT(ratios({{"NMD", "S"}, {"MST", "100,200,200"}}).first,
                testing::ElementsAre(testing::DoubleNear(10473.375 / 20923.375, 1e-12), 1, 1));
}

// Of three values, the first two count only when a comma ends them and the last unless a semicolon does.
TEST(K5561, TriplesAreReadValueByValue) {
    // In the last reply the 2 is not ended by a comma and no third value follows, so both read as
    // 0.
    const struct {
        const char* reply;
        std::array<int, 3> counts;
    } replies[] = {{"4;5,6", {0, 5, 6}}, {"7,8;9", {7, 0, 9}}, {"1,2,3;", {1, 2, 0}}, {"1,2", {1, 0, 0}}};
    for (const auto& [reply, counts] : replies) {
        SCOPED_TRACE(reply);
        rig rig{k5561, {.values = {{"MST", reply}}}};
        auto asked = params(0xE);
        EXPECT_EQ(rig.get_block(asked), reported(0xE));
        EXPECT_EQ((std::array{asked.int_at(24), asked.int_at(28), asked.int_at(32)}), counts);
    }
}

// ---- Formats and geometry ----

TEST(K5561, DataTypeChoosesTheOutputMode) {
    for (const auto* model : {"K5561-10", k5561}) {
        SCOPED_TRACE(model);
        rig rig{model};
        EXPECT_EQ(rig.capability(SIVO_QUERY_DATA_TYPES), 0x141400U);
        EXPECT_EQ(rig.set_data_type(SIVO_DATA_UINT16), failed(invalid));
        EXPECT_EQ(rig.set_binning(4), done("SPX 4; SMD S", 0x81));
        EXPECT_EQ(rig.snap({336, 256, 0, 0, 12, readout::planar_colour}), done("AMD N"));

        // The order matters, as each type is set on top of the one before. Changing between RGB
        // and BGR sends nothing; changing the depth sends both OMD and ADS.
        const std::tuple<int, const char*, int, readout> types[] = {
            {SIVO_DATA_BGR48, "", 12, readout::planar_colour},
            {SIVO_DATA_RGB24, "OMD P; ADS 8", 8, readout::packed_colour},
            {SIVO_DATA_BGR24, "", 8, readout::packed_colour},
            {SIVO_DATA_RGB48, "OMD S; ADS 12", 12, readout::planar_colour}};
        for (const auto& [type, sent, depth, layout] : types) {
            EXPECT_EQ(rig.set_data_type(type), done(sent, 0x44));
            EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
            EXPECT_THAT(rig.snap({336, 256, 0, 0, depth, layout}), succeeds());
            EXPECT_EQ(rig.data_type(), type);
        }

        rig.refuse("OMD");
        EXPECT_EQ(rig.set_data_type(SIVO_DATA_RGB24), failed(refused, "OMD P (3x)"));
        // After the refused OMD no ADS was sent, so the frames must still be planar and 12 bits
        // deep.
        EXPECT_THAT(rig.snap({336, 256, 0, 0, 12, readout::planar_colour}), succeeds());
        EXPECT_EQ(rig.set_binning(1), done("SPX 1; SMD N", 0x81));
    }
}

TEST(K5561, GrabberFollowsAHalfRefusedDataType) {
    rig rig{k5561};
    rig.set_binning(4);
    // Puts the camera at 10 bits, a depth that neither data type uses, so that the frame shows
    // which half of the change was carried out.
    rig.set_block(raw_block(mode_block, 76).put(56, 0x8000, 10));
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    rig.refuse("ADS");
    EXPECT_EQ(rig.set_data_type(SIVO_DATA_RGB24), failed(refused, "OMD P; ADS 8 (3x)"));

    // The call failed, so the caller has no reason to prepare the capture again.
    std::int32_t events = SIVO_EVENT_FRAME_READY;
    std::int32_t row_bytes = 0;
    void* top = nullptr;
    // Uses the plain calls because the capture must run on the preparation made before the failed
    // change.
    ASSERT_TRUE(sivo_allocframe(rig.handle(), 1) && sivo_capture(rig.handle()) &&
                sivo_wait(rig.handle(), &events, 60'000, nullptr) &&
                sivo_lockdata(rig.handle(), &top, &row_bytes, 0));
    // OMD P was taken and ADS 8 was not, so the frame is packed but still 10 bits deep. An empty
    // text means that no difference was found.
    EXPECT_EQ(compare_frame({336, 256, 0, 0, 10, readout::packed_colour}, 0, rig.data_type(), top, row_bytes),
              "");
}

TEST(K5561, BlockReachesTheOtherFormats) {
    rig rig{k5561};
    rig.set_binning(4);
    // The last row keeps the depth of the row before, so that OMD P is all that is sent.
    const std::tuple<int, char, const char*, readout> formats[] = {
        {8, 'S', "ADS 8,12", readout::planar_colour},
        {10, 'S', "ADS 10,12", readout::planar_colour},
        {10, 'P', "OMD P", readout::packed_colour}};
    for (const auto& [bits, mode, sent, layout] : formats) {
        EXPECT_EQ(rig.set_block(params().put(16, 0x1, bits).put(20, 0, 12).put(108, 0x80000, mode)),
                  reported(0x80001, sent, mode == 'S' ? 0x44 : 0));
        EXPECT_THAT(rig.snap({336, 256, 0, 0, bits, layout}), succeeds());
    }
}

TEST(K5561, OnlyPackedOutputHasAWindow) {
    rig rig{k5561};
    // Planar output sends no command for the window; the grabber cuts it, and the expected frame
    // starts at column 16 and row 8.
    EXPECT_EQ(rig.set_subarray(16, 8, 64, 32), done("", 0x92));
    EXPECT_THAT(rig.snap({64, 32, 16, 8, 12, readout::planar_colour}), succeeds());

    rig.set_data_type(SIVO_DATA_RGB24);
    EXPECT_EQ(rig.set_subarray(0, 0, 1344, 1024), done("", 0x92));
    // Packed output has the camera cut the window, so the frame below starts at 0, 0. Sizes go
    // before offsets, and SMD A turns the window on last.
    EXPECT_EQ(rig.set_subarray(1280, 256, 64, 128), done("SHW 64; SHO 1280; SVW 128; SVO 256; SMD A", 0x92));
    EXPECT_THAT(rig.snap({64, 128, 0, 0, 8, readout::packed_colour}), succeeds());
    expect_exposure_range(rig, 127.875e-6, 10, 104.5e-6, 0.020429);

    rig.refuse("SMD");
    // The window must be ended before the output mode changes. If that is refused, neither OMD nor
    // ADS may follow.
    EXPECT_EQ(rig.set_data_type(SIVO_DATA_RGB48), failed(refused, "SMD N (3x)"));
    rig.heal();
    EXPECT_EQ(rig.set_data_type(SIVO_DATA_RGB48), done("SMD N; OMD S; ADS 12", 0xC5));
    // The window belonged to the packed output and is gone with it, so the whole sensor is in use
    // again.
    EXPECT_EQ(rig.subarray(), (std::array{0, 0, 1344, 1024}));
}

// ---- Exposure ----

TEST(K5561, LongExposuresAreSentAsTimes) {
    rig rig{k5561, {.values = {{"%AET", "0.0001,25.5"}}}};
    // The upper end is the second value of the %AET reply. The lowest time is the offset of 23.375
    // us and one line of 104.5 us.
    expect_exposure_range(rig, 127.875e-6, 25.5, 104.5e-6, 0.329802);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_EXPOSURE)->capability, 0x50002U);
    // The camera counts to 9999.
    expect_exposures(rig, {{0.01, "NMD S; MST 96,96,96", 0.010055375},
                           {0, "MST 1,1,1", 127.875e-6},
                           {1.0448, "MST 9999,9999,9999", 1.0448955},
                           {1.0449, "NMD T; AET 0:1.044900/A", 1.045},
                           {2, "NMD S; NMD T; AET 0:2.000/A", 2.0000255}});
    // Times are sent as minutes and seconds, and 32768 minutes are refused just like values that
    // are no usable number.
    for (const double seconds : {-1.0, std::nan(""), 32768 * 60.0, HUGE_VAL})
        EXPECT_EQ(rig.set_exposure(seconds), failed(invalid)) << seconds;

    rig.set_binning(4);
    // Binning lengthens the step and shortens the frame, but the lowest time stays that of one
    // unbinned line.
    expect_exposure_range(rig, 127.875e-6, 25.5, 118.5e-6, 0.0867595);
    rig.set_binning(8);
    expect_exposure_range(rig, 127.875e-6, 25.5, 146.5e-6, 0.0471975);
}

// The plug-in sets the time read back at the next start, so that time must give its count again. Each
// time is the exposure offset and the last lines of a readout one colour after the other: three lines of
// 104.5 us, then the binned line and two of 104.5 us, over and over.
TEST(K5561, TimeReadBackGivesItsCountAgain) {
    const struct {
        int binning;
        std::vector<exposure_case> exposures;
    } cases[] = {
        {4,
         {{455.375e-6, "NMD S; MST 4,4,4", 455.375e-6},
          {559.875e-6, "MST 5,5,5", 559.875e-6},
          {782.875e-6, "MST 7,7,7", 782.875e-6}}},
        {8, {{692.375e-6, "NMD S; MST 6,6,6", 692.375e-6}, {838.875e-6, "MST 7,7,7", 838.875e-6}}},
    };
    for (const auto& [binning, exposures] : cases) {
        rig rig{k5561};
        rig.set_binning(binning);
        for (const auto& exposure : exposures) {
            expect_exposures(rig, {exposure});
            // Drops a leading NMD S, since that mode is in force at the second call. The count
            // itself is sent again although it has not changed.
            const std::string sent = exposure.sent.substr(exposure.sent.find("MST"));
            EXPECT_EQ(rig.set_exposure(rig.exposure()), done(sent)) << exposure.request;
        }
    }
}

TEST(K5561, FirmwareWithoutRangesAlwaysGetsTimes) {
    rig rig{"K5561-05"};
    // Even 0.01 s is sent as a time here, yet the result is the same 96 lines as with a count.
    // 0.0100005 s is written with six decimals and loses its last digit.
    expect_exposures(rig, {{0.01, "NMD S; NMD T; AET 0:0.010/A", 0.010055375},
                           {1.001, "NMD S; NMD T; AET 0:1.001/A", 1.0010055},
                           {0.0100005, "NMD S; NMD T; AET 0:0.010000/A", 0.010055375},
                           // A rounding error below 3 ms is 3 ms, and 29 lines.
                           {0.002999999999999995, "NMD S; NMD T; AET 0:0.003/A", 0.003053875}});
}

TEST(K5561, EdgeTriggerSurvivesALongExposure) {
    rig rig{k5561};
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));
    EXPECT_EQ(rig.set_trigger(4), done("AMD E; EMD L", 0x20));
    // With EMD L there is no exposure time to report, so the value is 0 until one is set.
    EXPECT_EQ(rig.exposure(), 0);
    // Setting a time replaces EMD L by EMD E, and a long one uses EMD T where NMD T would
    // otherwise be sent. Both still read back as trigger mode 2.
    expect_exposures(rig,
                     {{0.01, "EMD E; MST 96,96,96", 0.010055375}, {2, "EMD T; AET 0:2.000/A", 2.0000255}});
    EXPECT_EQ(rig.trigger(), 2);
    EXPECT_EQ(rig.set_trigger(1), done("AMD N", 0x20));
}

TEST(K5561, RefusedExposureFails) {
    // The sequence stops at the refused command. The two mode commands are tried three times, MST
    // and AET once.
    const std::tuple<const char*, double, const char*> refusals[] = {
        {"NMD S", 0.01, "NMD S (3x)"},
        {"MST", 0.01, "NMD S; MST 96,96,96"},
        {"NMD T", 2, "NMD S; NMD T (3x)"},
        {"AET", 2, "NMD S; NMD T; AET 0:2.000/A"}};
    for (const auto& [command, seconds, sent] : refusals) {
        rig rig{k5561};
        rig.refuse(command);
        EXPECT_EQ(rig.set_exposure(seconds), failed(refused, sent));
    }
}

TEST(K5561, ReadoutWithoutTimingHasNoExposure) {
    rig rig{k5561};
    // SMD A is set here while the output is still planar, a combination for which no timing is
    // known. The frame time in the range is then 0.
    rig.set_block(raw_block(mode_block, 76).put(48, 0x2000, 'A'));
    EXPECT_EQ(rig.set_exposure(0.01), failed(unsupported));
    EXPECT_EQ(rig.exposure(), 0);
    expect_exposure_range(rig, 127.875e-6, 10, 104.5e-6, 0);
}

TEST(K5561, RatiosShareOutTheExposure) {
    rig rig{k5561};
    EXPECT_EQ(set_exposure_ratios(rig, {1, 1, 1}), reported(0x1, "NMD S; MST 3156,3156,3156"));
    rig.set_exposure(0.005);
    // The exposure of 5 ms is multiplied by each ratio: 5 ms need 48 lines, 10 ms need 96, and the
    // ratio 0 still gets the minimum of one line.
    EXPECT_EQ(set_exposure_ratios(rig, {1, 2, 0}), reported(0x1, "MST 48,96,1"));
    // The value reported is the time of the longest channel divided by its ratio, here that of the
    // 96 green lines divided by 2.
    EXPECT_NEAR(rig.exposure(), 0.010055375 / 2, 1e-9);
    expect_exposures(rig, {{1, "NMD T; AET 0:1.000/R; AET 0:2.000/G; AET 0:0.000/B", 2.0000255 / 2}});

    for (const double nonsense : {-1.0, std::nan(""), HUGE_VAL, 1e300})
        EXPECT_EQ(set_exposure_ratios(rig, {1, nonsense, 1}), reported(0)) << nonsense;
    // The refusal matches the start of the command, so red is accepted and green is not, and blue
    // is no longer sent.
    rig.refuse("AET 0:3");
    EXPECT_EQ(set_exposure_ratios(rig, {1, 3, 1}), reported(0, "NMD S; NMD T; AET 0:1.000/R; AET 0:3.000/G"));
    // Neither the unusable values nor the half-sent ones may replace the last ratios that were
    // accepted in full.
    EXPECT_EQ(ratios_of(rig).first, (triple{1, 2, 0}));
}

// ---- Features ----

TEST(K5561, GainIsSharedOutWhereTheFirmwareCan) {
    {
        rig rig{"K5561-05"};
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 2), done("CEG 2"));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 3), failed(unhandled, "CEG 3 (3x) (rejected)"));
        EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(2));
        // CEG is one gain for all channels, so this firmware has to refuse ratios, even equal
        // ones.
        EXPECT_EQ(set_gain_ratios(rig, {1, 1, 1}), reported(0));
    }
    rig rig{k5561, {.values = {{"MCG", "0,1,1"}}}};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 2, 1, 0}));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(1));
    // Each gain is the common value times its ratio, rounded up and held to at most 2: with a gain
    // of 1, 0.1 becomes 1, 7 becomes 2 and 0 stays 0.
    EXPECT_EQ(set_gain_ratios(rig, {0.1, 7, 0}), reported(0x2, "MCG 1,2,0"));
    // The common gain may lie above the range. With 11, red becomes 1.1 and is rounded up to 2.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 11), done("MCG 2,2,0"));

    rig.refuse("MCG");
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 0), failed(unhandled, "MCG 0,0,0"));
    EXPECT_EQ(set_gain_ratios(rig, {1, 1, 1}), reported(0, "MCG 2,2,2"));
    // Refused commands must leave both the common gain and the ratios as they were, or later
    // settings would be worked out from values the camera never took.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(11));
    EXPECT_EQ(ratios_of(rig).second, (triple{0.1, 7, 0}));

    // A gain set through the mode block goes out as the single CEG, so the separate ratios no
    // longer hold and return to 1.
    rig.set_block(raw_block(mode_block, 76).put(64, 0x20000, 1));
    EXPECT_EQ(ratios_of(rig).second, (triple{1, 1, 1}));
}

TEST(K5561, WhiteBalanceAndLightMode) {
    rig rig{k5561};
    EXPECT_FALSE(rig.inquire(SIVO_FEATURE_OFFSET));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_LIGHT_MODE), (feature_range{0x10002, 0, 1, 1, 0}));
    // 5 is brought down to the upper end of the range, 1, which is sent as H.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_LIGHT_MODE, 5), done("LMD H"));

    // Nothing is sent, because opening the camera has already set WBL L,4.
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_WHITE_BALANCE, SIVO_MODE_MANUAL), done());
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_WHITE_BALANCE, SIVO_MODE_AUTO), done("WBL L,0"));
    rig.refuse("WBL");
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_WHITE_BALANCE, SIVO_MODE_MANUAL),
              failed(unhandled, "WBL L,4"));
    // After a refused change the mode is reported as off, without a value, rather than as the
    // automatic mode set before.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_WHITE_BALANCE), (feature_state{SIVO_MODE_OFF, {}}));
}

// ---- Blocks ----

TEST(K5561, ModeBlock) {
    const std::vector<field_case> fields{{16, 0x1, 'E', "AMD E", 0x20},
                                         {20, 0x2, 'T', "NMD T", 0x20},
                                         {24, 0x4, 'L', "EMD L", 0x20},
                                         {28, 0x8, 'P', "ATP P", 0x20},
                                         {44, 0x1000, 'O', "SFD O", 0x82},
                                         {48, 0x2000, 'S', "SMD S", 0x83},
                                         {52, 0x4000, 4, "SPX 4", 0x83},
                                         {56, 0x8000, 10, "ADS 10,12", 0x44},
                                         {64, 0x20000, 1, "CEG 1", 0, unchanged::sent_again},
                                         {72, 0x80000, 'F', "SHA F", 0x82}};
    {
        rig rig{k5561};
        expect_fields(rig, mode_block, 76, fields);
        EXPECT_EQ(rig.subarray(), (std::array{8, 0, 320, 256}));
        EXPECT_EQ(rig.snap({320, 256, 0, 0, 10, readout::planar_colour}), done());
        rig.set_block(raw_block(mode_block, 76).put(72, 0x80000, 'K'));
        EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
        // The image area is centred in the 336 binned columns: 256 of them leave (336 - 256) / 2 =
        // 40 on the left, and 320 leave 8.
        EXPECT_EQ(rig.subarray(), (std::array{40, 0, 256, 256}));
    }
    rig rig{k5561};
    // ADS is sent last, against its place in the block. Mask bits without a field are left out of
    // the report.
    EXPECT_EQ(
        rig.set_block(block_of(mode_block, 76, fields).put(32, ~0U, 1)),
        reported(0xAF00F, "AMD E; NMD T; EMD L; ATP P; SFD O; SMD S; SPX 4; CEG 1; SHA F; ADS 10,12", 0xE7));
    // This block is 4 bytes too short and is refused as a whole, whereas a short param block is
    // still used in part.
    EXPECT_EQ(rig.set_block(raw_block(mode_block, 72).put(16, 0x1, 'N')), failed(SIVO_ERR_UNKNOWN_PARAMETER));
}

TEST(K5561, ParamBlockFields) {
    // The rows build on one another: MST carries all three counts, so the second row still shows
    // the 1 of the first.
    const std::vector<field_case> fields{{24, 0x2, 1, "MST 1,100,100", 0x10},
                                         {28, 0x4, 2, "MST 1,2,100", 0x10},
                                         {32, 0x8, 3, "MST 1,2,3", 0x10},
                                         {40, 0x40, 1.0, "AET 0:1.000/R", 0x10, unchanged::sent_again},
                                         {48, 0x80, 2.0, "AET 0:2.000/G", 0x10, unchanged::sent_again},
                                         {56, 0x100, 63.0, "AET 1:3.000/B", 0x10, unchanged::sent_again},
                                         {88, 0x2000, 'H', "LMD H"},
                                         {96, 0x8000, 64, "SHW 64", 0x82, unchanged::sent_again},
                                         {92, 0x4000, 16, "SHO 16", 0x82, unchanged::sent_again},
                                         {104, 0x20000, 32, "SVW 32", 0x82},
                                         {100, 0x10000, 24, "SVO 24", 0x82},
                                         {108, 0x80000, 'P', "OMD P"},
                                         {112, 0x100000, 'O', "MTX O"}};
    {
        rig rig{k5561};
        expect_fields(rig, param_block, 120, fields);
        // These are the values already in force, so nothing is sent and nothing is reported.
        EXPECT_EQ(rig.set_block(params().put(100, 0x10000, 24).put(104, 0x20000, 32)), reported(0));
        // A new height sends both again: first the small height, then the offset, then the height
        // wanted, even when it is the same.
        EXPECT_EQ(rig.set_block(params().put(100, 0x10000, 24).put(104, 0x20000, 8)),
                  reported(0x30000, "SVW 8; SVO 24; SVW 8", 0x82));
    }
    rig rig{k5561};
    // The mask 0xFE41C00 joins the seven WBL actions with four bits that can't be set, which is
    // why 0x41C00 is missing from the report. Widths and heights pass through 8 before the offsets
    // change.
    EXPECT_EQ(rig.set_block(
                  block_of(param_block, 120, fields).put(16, 0x1, 8).put(20, 0, 10).put(116, 0xFE41C00, 7)),
              reported(0xFFBE1CF,
                       "ADS 8,10; MST 1,2,3; AET 0:1.000/R; AET 0:2.000/G; AET 1:3.000/B; LMD H; OMD P; "
                       "SHW 8; SHO 16; SHW 64; SVW 8; SVO 24; SVW 32; "
                       "WBL B; WBL E; WBL P; WBL T; WBL M; WBL S,7; WBL L,7; MTX O",
                       0xD6));
    auto asked = params(~0U);
    // 0x10 and 0x200 are not reported, since they stand for equal channels and the counts and
    // times now differ.
    EXPECT_EQ(rig.get_block(asked),
              reported(0x1BFDEF, queries("AET/R, AET/G, AET/B, RAT/R, RAT/G, RAT/B, SHW, SHO")));
    EXPECT_EQ(asked.int_at(20), 10);
    EXPECT_EQ(reals_at(asked, 64), (triple{0.1, 0.1, 0.1}));
}

TEST(K5561, ParamBlockTreatsEqualChannelsAsOne) {
    rig rig{k5561};
    const auto counts = [](std::uint32_t mask) {
        return params(mask).put(24, 0, 5).put(28, 0, 5).put(32, 0, 5);
    };
    // Bit 0x10 sets all three counts and so reports their bits 0x2, 0x4 and 0x8 too. The same
    // counts under 0x20 send nothing but are still reported.
    EXPECT_EQ(rig.set_block(counts(0x10)), reported(0x1E, "MST 5,5,5", 0x10));
    EXPECT_EQ(rig.set_block(counts(0x20)), reported(0x2E));
    EXPECT_EQ(rig.set_block(params().put(40, 0x200, 3.0)), reported(0x3C0, "AET 0:3.000/A", 0x10));
    // Three equal times are sent as a single command ending in /A, and 0x200 is added to the
    // report.
    EXPECT_EQ(rig.set_block(with_reals(params(0x1C0), 40, {2, 2, 2})),
              reported(0x3C0, "AET 0:2.000/A", 0x10));

    auto asked = params(0x1DE0);
    // As long as the channels are equal, only red is asked for and its answer fills the green and
    // blue fields too.
    EXPECT_EQ(rig.get_block(asked), reported(0x1DEE, "?AET/R; ?RAT/R"));
    EXPECT_EQ(reals_at(asked, 40), (triple{2, 2, 2}));
    // One differing count is enough to have the times and the RAT values asked for channel by
    // channel. The refused ?AET/R then costs only its own bit, 0x40.
    rig.set_block(params().put(24, 0x2, 6));
    rig.refuse("?AET/R");
    EXPECT_EQ(rig.get_block(asked), reported(0x1DAE, queries("AET/R, AET/G, AET/B, RAT/R, RAT/G, RAT/B")));

    // Of a short block only the red count is left.
    raw_block stub(param_block, 30, 0x1FFFFF);
    // The red count ends at byte 28 and fits into 30 bytes; the green one would end at 32 and is
    // left out.
    EXPECT_EQ(rig.get_block(stub), reported(0x3));
    EXPECT_EQ(rig.set_block(stub.put(24, 0, 7)), reported(0x3, "MST 7,5,5", 0x10));
}

TEST(K5561, AdjustBlockEndsAGroupAtItsFirstFailure) {
    rig rig{k5561};
    raw_block values(adjust_block, 68, 0x1F);
    // Fills the 13 fields from 16 to 64 with -1 to 11, so that each command shows by its number
    // which field it came from.
    for (int field = 0; field < 13; ++field)
        values.put(static_cast<std::size_t>(16 + 4 * field), 0, field - 1);
    rig.refuse("YOF 3/G");
    // Bit 0x2 is lost because YOF 3/G is refused; YOF 4/B is not sent, but the groups after it
    // are.
    EXPECT_EQ(rig.set_block(values),
              reported(0x1D, "YGN -1/R; YGN 0/G; YGN 1/B; YOF 2/R; YOF 3/G (3x); "
                             "YOP 5/R; YOP 6/G; YOP 7/B; YGW 8/R; YGW 9/G; YGW 10/B; ADJ ST 11"));

    rig.refuse("?YOP/R");
    raw_block asked(adjust_block, 68, 0x1D);
    // 0x4 is lost with the refused ?YOP/R. Bit 0x10 sends ADJ ST when set, but has nothing to read
    // and is never reported here.
    EXPECT_EQ(rig.get_block(asked),
              reported(0x9, queries("YGN/R, YGN/G, YGN/B, YOP/R (3x), YGW/R, YGW/G, YGW/B")));
    EXPECT_EQ((std::array{asked.int_at(16), asked.int_at(24), asked.int_at(60)}), (std::array{-1, 1, 10}));

    // What was read before the failure is in the block all the same.
    rig.refuse("?YGW/G");
    raw_block partly(adjust_block, 68, 0x8);
    EXPECT_EQ(rig.get_block(partly), reported(0, queries("YGW/R, YGW/G (3x)")));
    // The mask shows no success, but the red value has been written already. A caller must go by
    // the reported bits, not by what the fields contain.
    EXPECT_EQ(partly.int_at(52), 8);
}

} // namespace
} // namespace support
