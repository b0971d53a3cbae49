// The K7083-4: binning, an exposure in whole milliseconds, and three features on one command.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto k7083_4 = "K7083-41";

TEST(K7083_4, BinningOneResetsTheFactorAndTheGrabberCutsAreas) {
    rig rig{k7083_4};
    EXPECT_EQ(rig.set_binning(1), done("", 0x81));
    EXPECT_EQ(rig.set_binning(3), failed(invalid));
    EXPECT_EQ(rig.set_binning(4), done("SPX 4; SMD S", 0x81));
    EXPECT_EQ(rig.set_binning(2), done("SPX 2", 0x81));
    EXPECT_EQ(rig.set_subarray(8, 4, 64, 32), done("", 0x92));
    EXPECT_EQ(rig.snap({64, 32, 8, 4}), done());

    rig.refuse("SPX");
    EXPECT_EQ(rig.set_binning(1), failed(refused, "SPX 1 (3x)"));
    EXPECT_EQ(rig.binning(), 2);
    rig.heal();
    EXPECT_EQ(rig.set_binning(1), done("SPX 1; SMD N", 0x81));

    EXPECT_EQ(rig.set_trigger(1), failed(unsupported));
    EXPECT_EQ(rig.set_polarity(0), failed(unsupported));
}

TEST(K7083_4, ExposureIsCutToMillisecondsAndRaisedToTheFrameTime) {
    rig rig{k7083_4};
    EXPECT_DOUBLE_EQ(rig.exposure(), 0.1);
    expect_exposures(rig, {{0.0125, "AET 0.033960", 0.03396},
                           {-1, "AET 0.033960", 0.03396},
                           {0.043, "AET 0.043000", 0.043},
                           {9.9996, "AET 9.999000", 9.999}});
    for (const auto& [binning, min] :
         std::map<int, double>{{1, 0.03396}, {2, 0.0181}, {4, 0.0101}, {8, 0.00615}}) {
        rig.set_binning(binning);
        expect_exposure_range(rig, min, 10, 0.001, 0.02);
    }
    expect_exposures(rig, {{0.0125, "AET 0.012000", 0.012}});
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 1.5), done("AET 1.500000", 0x10));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_EXPOSURE).value().capability, 0x50002U);

    rig.refuse("AET");
    EXPECT_EQ(rig.set_exposure(0.5), failed(invalid, "AET 0.500000"));
    EXPECT_DOUBLE_EQ(rig.exposure(), 1.5);
}

TEST(K7083_4, ContrastIsTheSecondGainAndThreeFeaturesShareTheOffset) {
    rig rig{k7083_4};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), std::nullopt);
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 1, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 1), done("SAG H"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 2), failed(unhandled));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_SECOND_GAIN), manual(1));

    EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), (feature_range{0x10002, 0, 255, 1, 255}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_HIGH_VOLTAGE), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 0), done("CEO 255"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_OFFSET), manual(255));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_HIGH_VOLTAGE, 55), done("CEO 55"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_BRIGHTNESS), manual(200));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_HIGH_VOLTAGE, SIVO_MODE_OFF), failed(unhandled));
}

} // namespace
} // namespace support
