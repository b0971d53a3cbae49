// The large-format K2315-36, whose exposure is computed instead of read back.
#include "models/timing/k2315_36yz_timing.h"
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

using svpcdig::quantize_exposure_time;

constexpr auto yz = "K2315-36YZ";

raw_block block() {
    return raw_block(0xC00281ED, 100);
}

TEST(K2315_36Yz, OpensWithItsOwnCommandSet) {
    rig rig{"K3460-52S-038172", {.start = stage::initialised}};
    EXPECT_EQ(rig.open(),
              done("SSP H; SHA F; " +
                   queries("AMD, EMD, SMD, AET, ATP, SPX, SVO, SVW, SHO, SHW, CEG, CEO, CAI I, CAI S, OMD")));
    EXPECT_EQ(rig.capability(), 0x30306U);
    EXPECT_EQ(rig.area_steps(), (std::array{7, 0, 3, 0, 3}));
    EXPECT_EQ(rig.data_size(), (std::array{4000, 2624}));
    EXPECT_NEAR(rig.exposure(), 0.1000739, 1e-9);
    EXPECT_EQ(rig.set_block(block().put(40, 0x20, 'O').put(44, 0x40, "K")), reported(0));
}

TEST(K2315_36Yz, OnlyBinnedReadoutsTakeATrigger) {
    rig rig{yz};
    EXPECT_EQ(rig.set_trigger(1), done());
    EXPECT_EQ(rig.set_trigger(2), failed(unsupported));
    EXPECT_EQ(rig.set_binning(8), failed(invalid));
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0xA1));
    EXPECT_EQ(rig.set_binning(2), done("", 0x81));
    EXPECT_EQ(rig.set_trigger(8), failed(unsupported));
    EXPECT_EQ(rig.set_trigger(4), done("AMD E; EMD L"));
    EXPECT_EQ(rig.trigger(), 4);
    rig.set_block(block().put(20, 0x2, 'T'));
    EXPECT_EQ(rig.trigger(), 2);

    rig.refuse("AMD");
    EXPECT_EQ(rig.set_binning(1), failed(refused, "AMD N (3x)"));
    rig.heal();
    EXPECT_EQ(rig.set_binning(1), done("AMD N; SMD I", 0xA1));
}

TEST(K2315_36Yz, UnknownExternalModeIsNoTriggerMode) {
    rig rig{yz, {.values = {{"AMD", "E"}, {"EMD", "X"}, {"SMD", "S"}}}};
    EXPECT_EQ(rig.trigger(), 0);
    EXPECT_EQ(rig.error(), 0x80000F01);
}

TEST(K2315_36Yz, UnbinnedAreasAreCutFromOneFieldOrTwo) {
    rig rig{yz};
    EXPECT_EQ(rig.set_subarray(32, 0, 64, 2624), done("", 0x93));
    EXPECT_THAT(rig.snap({64, 2624, 32, 0}), succeeds());
    EXPECT_EQ(rig.set_block(block().put(96, 0x800000, 'P')), reported(0x800000, "OMD P"));
    EXPECT_THAT(rig.snap({64, 2624, 32, 0, 12, readout::two_fields}), succeeds());

    // Binned frames have one field whatever the output mode.
    rig.set_binning(4);
    EXPECT_THAT(rig.snap({1000, 656}), succeeds());
    EXPECT_EQ(rig.set_subarray(8, 16, 64, 32), done("SHW 256; SHO 32; SVW 128; SVO 64; SMD A", 0x92));
    EXPECT_THAT(rig.snap({64, 32}), succeeds());
}

TEST(K2315_36Yz, BinnedAreasKeepTheCoarseSteps) {
    rig rig{yz};
    rig.set_binning(2);
    EXPECT_THAT(rig.subarray_limits(), testing::ElementsAre(2000, 1312, testing::_, testing::_, 16, 8));
    EXPECT_EQ(rig.set_subarray(16, 16, 24, 32), failed(unhandled));
    EXPECT_EQ(rig.set_subarray(16, 16, 32, 20), failed(unhandled));
    EXPECT_EQ(rig.set_subarray(16, 16, 32, 32), done("SHW 64; SHO 32; SVW 64; SVO 32; SMD A", 0x92));
}

TEST(K2315_36Yz, ExposureIsSentInMicrosecondsAndFollowsTheReadout) {
    rig rig{yz};
    expect_exposures(rig, {{0.0011081, "AET 0:0.001108", 0.0011081},
                           {1.001, "AET 0:1.001", 1.001},
                           {62.500249, "AET 1:2.500249", 62.50026},
                           {0, "AET 0:0.000", 0.0004439}});
    EXPECT_EQ(rig.set_exposure(std::nan("")), failed(invalid));
    EXPECT_EQ(rig.set_exposure(1e10), failed(invalid));
    rig.camera().inject({.kind = standin::fault_kind::drop, .times = 1});
    EXPECT_EQ(rig.set_exposure(1), failed(unanswered, "AET 0:1.000"));
    EXPECT_NEAR(rig.exposure(), 0.0004439, 1e-9);

    rig.set_binning(4);
    EXPECT_NEAR(rig.exposure(), 0.0004579, 1e-9);
    rig.set_scan_mode(1);
    EXPECT_NEAR(rig.exposure(), 0.0034939, 1e-9);
    rig.set_subarray(0, 0, 64, 32);
    EXPECT_NEAR(rig.exposure(), 0.0034985, 1e-9); // 236.5 us and 233 dumps of 14 us
}

// The times that a double lands a hair below or above of an exposure value, or of a whole millisecond, are
// that value: what is read back, set again, stays.
TEST(K2315_36Yz, ATimeOnAnExposureValueIsThatValue) {
    struct exposure_row {
        int scan_mode; // 1 slow, 2 high speed
        double request;
        std::string sent;
        double read_back;
        std::string sent_again; // when the time read back is set
    };
    // The slow readout grows by 20 us from 8.54998 s, the fast one by 20 us from 0.58352 s.
    const exposure_row rows[] = {
        {1, 8.55, "AET 0:8.550", 8.55, "AET 0:8.550"},
        {1, 8.549981, "AET 0:8.549981", 8.55, "AET 0:8.550"},
        {1, 12.659361, "AET 0:12.659361", 12.65938, "AET 0:12.659380"},
        {1, 9.43799, "AET 0:9.437990", 9.438, "AET 0:9.438"},
        // 0.001 s added up 18,777 times, and 0.003 s less a rounding error: whole milliseconds all through.
        {2, 18.776999999999965, "AET 0:18.777", 18.777, "AET 0:18.777"},
        // 12 steps of 221.4 us from 0.4439 ms are the first value from 3 ms on.
        {2, 0.002999999999999995, "AET 0:0.003", 0.0031007, "AET 0:0.003100"},
    };
    for (const auto& [scan_mode, request, sent, read_back, sent_again] : rows) {
        SCOPED_TRACE(testing::Message() << request << " in scan mode " << scan_mode);
        rig rig{yz};
        ASSERT_THAT(rig.set_scan_mode(scan_mode), succeeds());
        EXPECT_EQ(rig.set_exposure(request), done(sent));
        EXPECT_NEAR(rig.exposure(), read_back, 1e-9);
        EXPECT_EQ(rig.set_exposure(rig.exposure()), done(sent_again));
        EXPECT_NEAR(rig.exposure(), read_back, 1e-9);
    }
}

// A time that the camera holds or is given whole, by a block or at open, is not cut to microseconds first.
TEST(K2315_36Yz, AWholeTimeOnAnExposureValueIsThatValue) {
    // At high speed: 3 steps of 221.4 us from 0.4439 ms; 2 steps of 14 us from 291.5849 ms; 450 steps of
    // 221.4 us. Half a nanosecond above a value is the next one.
    const exposure_case block_times[] = {{0.0011081, "AET 0:0.001", 0.0011081},
                                         {0.2916129, "AET 0:0.292", 0.2916129},
                                         {0.0011081005, "AET 0:0.001", 0.0013295}};
    for (const auto& [seconds, sent, read_back] : block_times) {
        SCOPED_TRACE(seconds);
        rig rig{yz};
        EXPECT_EQ(rig.set_block(block().put(24, 0x4, seconds)), reported(0x4, sent, 0x10));
        EXPECT_NEAR(rig.exposure(), read_back, 1e-9);
    }

    rig opened{yz, {.values = {{"AET", "0:0.1000739"}}}};
    EXPECT_NEAR(opened.exposure(), 0.1000739, 1e-9);
}

TEST(K2315_36Yz, SubArrayTimerStartsOnWholeTensOfMicroseconds) {
    // 210 rows: 210 x (110.7 - 7) us + 19.643 ms is exactly 41.42 ms, where the timer's values begin.
    rig rig{yz, {.values = {{"SMD", "A"}, {"SPX", "2"}, {"SSP", "H"}, {"SVO", "0"}, {"SVW", "210"}}}};
    expect_exposures(rig, {{0.04135, "AET 0:0.041350", 0.04142}, {0.04143, "AET 0:0.041430", 0.04143}});
}

TEST(K2315_36Yz, CaptureRestartsTheExposureThatTheCallerWasTold) {
    rig rig{yz, {.values = {{"SMD", "S"}, {"SPX", "4"}}}};
    rig.set_exposure(0.0004);
    EXPECT_EQ(rig.snap({1000, 656}), done("AET 0:0.000457"));
    expect_exposures(rig, {{50000, "AET 833:20.000", 0}});
    EXPECT_EQ(rig.snap({1000, 656}), done());
}

TEST(K2315_36YzTiming, EveryLadderOfEveryReadout) {
    const struct {
        svpcdig::k2315_36yz_readout mode;
        std::vector<std::pair<double, double>> requests_and_results;
    } readouts[] = {
        // clang-format off
        {{'I', 4, 'H'}, {{0.001, 0.0011081}, {0.2916, 0.2916129}, {0.3, 0.58352}, {1, 1}, {1.00001, 1.00002},
                         {42000.0001, 0}}},
        {{'I', 2, 'S'}, {{0.0002, 0.0034799}, {0.1, 0.1012019}, {4.274, 4.2741527}, {4.27482, 4.2748309},
                         {5, 8.54998}, {9.00001, 9.00002}}},
        {{'S', 2, 'H'}, {{0.001, 0.0011081}, {0.2916, 0.2916129}, {0.2917, 0.29177}, {0.300005, 0.30001}}},
        {{'S', 2, 'S'}, {{0.1, 0.1012019}, {4.274, 4.2741527}, {4.2749, 4.275}, {5.000005, 5.00001},
                         {42000, 42000}}},
        {{'S', 4, 'H'}, {{0.01, 0.0101093}, {0.15512, 0.1551297}, {0.1552, 0.1553}, {0.200005, 0.20001}}},
        {{'S', 4, 'S'}, {{0.1, 0.1016359}, {2.1463, 2.1464963}, {2.14674, 2.1467457}, {2.1468, 2.14691}}},
        // Half a nanosecond above a value: only some readouts forgive it.
        {{'S', 2, 'H'}, {{0.0011081005, 0.0013295}}},
        {{'S', 4, 'H'}, {{0.0101093005, 0.0101093}}},
        // Windows that reach the last row,
        {{'A', 2, 'H', 4000, {0, 2624}},    {{0.0001, 0.0004439}, {0.01, 0.0101855}}},
        {{'A', 2, 'S', 2000, {1624, 1000}}, {{0.0001, 0.0019799}, {0.1, 0.1003943}, {0.879, 0.8791439},
                                             {0.885, 0.8850021}, {0.8913, 0.89134}, {1.000005, 1.00001}}},
        {{'A', 4, 'S', 2000, {1624, 1000}}, {{0.1, 0.1011923}, {0.4432, 0.4433079}, {0.45, 0.4500113},
                                             {0.455, 0.45507}}},
        // and those that do not.
        {{'A', 2, 'S', 4000, {0, 1000}},    {{0.0001, 0.0002365}, {0.01, 0.0100085}, {1, 1.0018401},
                                             {1.6413, 1.64134}}},
        {{'A', 2, 'H', 2000, {800, 1000}},  {{0.05, 0.0500491}, {0.117, 0.1171333}, {0.12, 0.1200121},
                                             {0.1233, 0.12334}}},
        {{'A', 4, 'H', 2000, {800, 1000}},  {{0.05, 0.0500103}, {0.065, 0.0650759}, {0.07, 0.0700013},
                                             {0.071, 0.07107}}},
        // Readouts without a table, and a width that would make the line time negative.
        {{'O', 2, 'H'}, {{0.001, 0}}},
        {{'S', 8, 'H'}, {{0.001, 0}}},
        {{'A', 1, 'H', 4000, {0, 2624}},  {{0.001, 0}}},
        {{'A', 2, 'S', -4000, {0, 2624}}, {{0.001, 0}}},
        // clang-format on
    };
    for (const auto& [mode, cases] : readouts)
        for (const auto& [request, result] : cases)
            EXPECT_NEAR(quantize_exposure_time(request, mode), result, 1e-10)
                << request << " in " << char(mode.scan_mode) << mode.binning << char(mode.speed);
}

} // namespace
} // namespace support
