// The feature and scan-mode blocks: which step runs, what it is given, and whose outcome counts.
#include "module/camera/feature.h"
#include "tests/module/calls.h"

#include <bit>
#include <cmath>

namespace support {
namespace {

// Checks how feature and scan-mode blocks turn into steps, at two levels. The first three tests
// call feature_set and feature_get directly with a target made of lambdas, so they see exactly
// which step is asked for and with what value. The others send blocks through a simulated camera
// and compare the commands that it received, the fields reported and the state read back. In both,
// a set deals with the mode first and hands over the value only if the mode is then manual.
constexpr const char* cooled_camera = "K2315-36-71JB";
constexpr int stale = 0x5550;

// In the mask 0x2 selects the mode and 0x4 the value, while 0 selects everything. The value
// travels as the bits of a float in an integer field.
raw_block feature_block(int id, std::uint32_t mask, int mode, float value) {
    return raw_block(0xC00001E1, 28, mask)
        .put(16, 0, id)
        .put(20, 0, mode)
        .put(24, 0, std::bit_cast<int>(value));
}

TEST(Feature, ValuesAreTruncatedOrRoundedToSixDecimals) {
    // Gains are cut towards zero, so -1.9 becomes -1, while an exposure is rounded, so 0.0123456
    // becomes 0.012346. An empty result means that the value must not arrive at all: 3e9 does not
    // fit into 32 bits, and neither NAN nor INFINITY is a usable number.
    const std::tuple<int, float, std::optional<double>> cases[] = {
        {SIVO_FEATURE_GAIN, 12.7F, 12},
        {SIVO_FEATURE_SECOND_GAIN, -1.9F, -1},
        {SIVO_FEATURE_EXPOSURE, 0.0123456F, 0.012346},
        {SIVO_FEATURE_EXPOSURE, 0.02F, 0.02},
        {SIVO_FEATURE_TARGET_TEMPERATURE, -12.5F, -12.5},
        {SIVO_FEATURE_GAIN, 3e9F, {}},
        {SIVO_FEATURE_GAIN, NAN, {}},
        {SIVO_FEATURE_EXPOSURE, INFINITY, {}},
    };
    for (const auto& [id, value, expected] : cases) {
        std::optional<double> arrived;
        // The mode is manual because a value is handed over in no other. Steps that a target does
        // not name stay empty.
        const svpcdig::feature target{
            .get_mode = [] { return svpcdig::feature_mode::manual; },
            .set_value = [&](double given) { return (arrived = given).has_value(); }};
        auto block = feature_block(id, 0, 0, value);
        EXPECT_EQ(svpcdig::feature_set({block.data(), 28}, id, target), expected.has_value());
        // The comparison is exact. 0.02F widened to double is not 0.02, so this row passes only if
        // the rounding is done in double.
        EXPECT_EQ(arrived, expected) << value;
    }
}

TEST(Feature, OnlyAFeatureWithAModeSwitchIsAskedForAnotherMode) {
    const std::pair<int, bool> cases[] = {
        {SIVO_FEATURE_GAIN, true},
        {SIVO_FEATURE_WHITE_BALANCE, true},
        {SIVO_FEATURE_TEMPERATURE, true},
        {SIVO_FEATURE_LIGHT_MODE, false},
        {SIVO_FEATURE_EXPOSURE, false},
        {SIVO_FEATURE_SECOND_GAIN, false},
        {99, false},
    };
    for (const auto& [id, switches] : cases) {
        int asked = 0;
        const svpcdig::feature target{.set_mode =
                                          [&](svpcdig::feature_mode) {
                                              ++asked;
                                              return svpcdig::outcome::done;
                                          },
                                      .get_mode = [] { return svpcdig::feature_mode::manual; }};
        // Only the mode is selected, and it differs from the current one, so a feature with a
        // switch has to be asked exactly once. The others fail without being asked.
        auto block = feature_block(id, SIVO_FEATURE_FIELD_MODE, SIVO_MODE_AUTO, 0);
        EXPECT_EQ(svpcdig::feature_set({block.data(), 28}, id, target), switches) << id;
        EXPECT_EQ(asked, switches ? 1 : 0) << id;
    }
}

TEST(Feature, AGetNamesTheModesOffManualAndAutoAndLeavesAnyOther) {
    const std::pair<svpcdig::feature_mode, int> cases[] = {
        {svpcdig::feature_mode::off, SIVO_MODE_OFF},
        {svpcdig::feature_mode::manual, SIVO_MODE_MANUAL},
        {svpcdig::feature_mode::automatic, SIVO_MODE_AUTO},
        {svpcdig::feature_mode::fourth, stale},
        {svpcdig::feature_mode::none, stale},
    };
    for (const auto& [mode, expected] : cases) {
        const svpcdig::feature target{.get_mode = [mode] { return mode; }};
        // The value is not selected, so the target needs no step for reading it.
        auto block = feature_block(SIVO_FEATURE_GAIN, SIVO_FEATURE_FIELD_MODE, stale, 0);
        EXPECT_TRUE(svpcdig::feature_get({block.data(), 28}, SIVO_FEATURE_GAIN, target));
        EXPECT_EQ(block.int_at(20), expected);
        // The mode counts as reported even where no name fitted and the word was left stale.
        EXPECT_EQ(block.reported(), SIVO_FEATURE_FIELD_MODE);
    }
}

TEST(Feature, ARefusedValueFailsTheSet) {
    rig rig{window_camera};
    // On this camera contrast and gain are both CEG, which is why the gain reads 255 further down.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 255), done("CEG 255"));
    // Values out of range are refused before anything is sent, so no command appears in the
    // outcome.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 256), failed(unhandled));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, -1), failed(unhandled));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, -1), failed(unhandled));
    rig.refuse("CEG");
    // A command that the camera refuses is sent three times before the set fails, and the old 255
    // remains.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 5, SIVO_MODE_MANUAL), failed(unhandled, "CEG 5 (3x)"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(255));

    // Any value but 0 may not be kept as given: 5 switches to H and reads back as 1.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_LIGHT_MODE, 5), done("LMD H"));
    // This feature has no mode switch. The request for automatic fails first, so the 0 is not sent
    // and the light mode still reads 1.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_LIGHT_MODE, 0, SIVO_MODE_AUTO), failed(unhandled));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_LIGHT_MODE), manual(1));
}

TEST(Feature, TheModeGoesFirstAndTheValueOnlyInManualMode) {
    rig rig{"K3460-61"};
    constexpr int voltage = SIVO_FEATURE_HIGH_VOLTAGE;
    rig.set_feature_mode(voltage, SIVO_MODE_OFF);
    // The mode is off, so the value is dropped without a command and the call still succeeds.
    EXPECT_EQ(rig.set_feature(voltage, 3), done());
    // 0x5 leaves out the mode bit 0x2, so the manual mode in the block is ignored and the value is
    // dropped again.
    EXPECT_EQ(rig.set_block(feature_block(voltage, 0x5, SIVO_MODE_MANUAL, 3)), done()) << "mode not selected";
    EXPECT_EQ(rig.feature(voltage), (feature_state{SIVO_MODE_OFF, {}}));

    rig.refuse("IGC");
    // The switch to manual fails, so IIG is not sent after it.
    EXPECT_EQ(rig.set_feature(voltage, 3, SIVO_MODE_MANUAL), failed(unhandled, "IGC O (3x)"));
    rig.heal();
    // With both bits set manual wins over off, and the value follows the switch.
    EXPECT_EQ(rig.set_feature(voltage, 3, SIVO_MODE_MANUAL | SIVO_MODE_OFF), done("IGC O; IIG 3"));
    EXPECT_EQ(rig.set_feature(voltage, 4, SIVO_MODE_ON), done("IIG 4")) << "that bit names no mode";
    // 0x3 leaves out the value bit 0x4, and the mode is manual already, so there is nothing to
    // send.
    EXPECT_EQ(rig.set_block(feature_block(voltage, 0x3, SIVO_MODE_MANUAL, 5)), done())
        << "value not selected";
    // Automatic and the fourth mode outrank manual and off, so both calls ask for a mode that is
    // refused here.
    EXPECT_EQ(rig.set_feature(voltage, 5, SIVO_MODE_AUTO | SIVO_MODE_MANUAL), failed(unhandled));
    EXPECT_EQ(rig.set_feature(voltage, 5, SIVO_MODE_FOURTH | SIVO_MODE_OFF), failed(unhandled));
    EXPECT_EQ(rig.set_feature(voltage, 5, SIVO_MODE_OFF), done("IGC F"));
}

TEST(Feature, TheTemperatureIsOnlyReadSoItsModeDecides) {
    rig rig{cooled_camera};
    // Only the switch is sent. The -20 goes nowhere, and the temperature read next is the camera's
    // own.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TEMPERATURE, -20, SIVO_MODE_MANUAL), done("CSW O"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), manual(21.5));

    rig.refuse("?TMP");
    auto block = feature_block(SIVO_FEATURE_TEMPERATURE, 0, 0, 99);
    auto expected = failed(unhandled, "?TMP (3x)");
    // The mode was filled in before the temperature failed, so it is reported although the call
    // fails, and the 99 stays in the block.
    expected.reported = 0x2;
    EXPECT_EQ(rig.get_block(block), expected);
    EXPECT_EQ(block.float_at(24), 99);
    // With the mode alone selected ?TMP is not sent, so its refusal does not matter.
    block = feature_block(SIVO_FEATURE_TEMPERATURE, 0x2, 0, 99);
    EXPECT_EQ(rig.get_block(block), reported(0x2));
}

TEST(Feature, AFeatureThatTheCameraLacksHasNoModeAndAnUnknownOneIsManual) {
    rig rig{plain_camera};
    for (const int id : {SIVO_FEATURE_SHUTTER, 99, -1}) {
        // A value for a feature that cannot take one is accepted and sends nothing. Only the
        // request for a mode fails.
        EXPECT_EQ(rig.set_feature(id, 1), done());
        EXPECT_EQ(rig.set_feature(id, 1, SIVO_MODE_OFF), failed(unhandled));
        EXPECT_FALSE(rig.inquire(id));

        auto block = feature_block(id, 0, stale, 1);
        const bool is_known = id == SIVO_FEATURE_SHUTTER;
        // Reading the shutter succeeds but leaves the mode stale, while an unknown id fails and
        // yet reads as manual, 0x2. Both report the mode field.
        EXPECT_EQ(rig.get_block(block).ok, is_known);
        EXPECT_EQ(block.reported(), 0x2U);
        EXPECT_EQ(block.int_at(20), is_known ? stale : 0x2);
    }
}

TEST(Feature, AnInquiryReportsJustTheFieldsThatItFills) {
    rig rig{cooled_camera};
    // In the mask 0x40 stands for the units, so gain and shutter, which have none, lack it.
    // Temperature and shutter also lack 0x20. In "\260C" the octal escape ends after three digits,
    // so the C stays a letter; \260 is the degree sign in Latin-1.
    const std::tuple<int, std::uint32_t, std::uint32_t, std::string> cases[] = {
        {SIVO_FEATURE_GAIN, 0x10002, 0x3E, ""},
        {SIVO_FEATURE_EXPOSURE, 0x10002, 0x7E, "sec"},
        {SIVO_FEATURE_TEMPERATURE, 0x2050002, 0x5E, "\260C"},
        {SIVO_FEATURE_TARGET_TEMPERATURE, 0x10002, 0x7E, "\260C"},
        {SIVO_FEATURE_SHUTTER, 0x2010003, 0x1E, ""},
    };
    for (const auto& [id, capability, mask, units] : cases) {
        SCOPED_TRACE(id);
        auto block = raw_block(0x800001A1, 56).put(16, 0, id);
        EXPECT_EQ(rig.get_block(block), reported(mask));
        EXPECT_EQ(block.int_at(20), static_cast<int>(capability));
        EXPECT_EQ(block.text_at(40), units);
    }
    // The last member is empty because the mask 0x5E of this feature lacks 0x20.
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TEMPERATURE), (feature_range{0x2050002, -55, 50, 1, {}}));

    // Selects only the maximum, at offset 28. The fields at 24 and 40 hold marks that must
    // survive.
    auto max_only =
        raw_block(0x800001A1, 56, 0x8).put(16, 0, SIVO_FEATURE_GAIN).put(24, 0, stale).put(40, 0, "x");
    EXPECT_EQ(rig.get_block(max_only), reported(0x8));
    EXPECT_EQ(max_only.int_at(24), stale);
    EXPECT_EQ(max_only.float_at(28), 255);
    EXPECT_EQ(max_only.text_at(40), "x");
    EXPECT_EQ(rig.set_block(max_only), failed(unhandled));
}

TEST(ScanMode, OneIsTheSlowestAnd255TheFastest) {
    rig rig{"K2315-36-12"};
    const auto block = [](int mode) { return raw_block(0xC00001E4, 20).put(16, 0x1, mode); };
    EXPECT_EQ(rig.scan_mode_max(), 2);
    // 0x44 are the update flags that a new scan mode raises, because the depth changes with it.
    EXPECT_EQ(rig.set_block(block(1)), reported(0x1, "SSP S", 0x44));
    EXPECT_EQ(rig.scan_mode(), 1);
    // 16383 is 2^14 - 1, so the slow mode delivers 14 bits.
    EXPECT_EQ(rig.data_max(), 16383) << "the depth that goes with it is applied before the call returns";
    EXPECT_EQ(rig.set_block(block(255)), reported(0x1, "SSP H", 0x44));
    // 255 is the one number above the maximum of 2 that is accepted. 0, 3 and -1 are refused
    // without a command.
    for (const int mode : {0, 3, -1})
        EXPECT_EQ(rig.set_block(block(mode)), failed(unhandled));
    rig.refuse("SSP");
    EXPECT_EQ(rig.set_block(block(1)), failed(unhandled, "SSP S (3x)"));
    // The refused change leaves the mode that 255 had chosen, which reads as its real number, 2.
    EXPECT_EQ(rig.scan_mode(), 2);
}

TEST(ScanMode, TheFieldMustBeSelected) {
    rig rig{"K2315-36-12"};
    for (const std::uint32_t id : {0xC00001E4, 0x800001A4}) {
        // put gets 0 where the test above gives 0x1, so the mode at offset 16 is not selected and
        // neither a set nor a get handles the block.
        auto block = raw_block(id, 20).put(16, 0, 1);
        EXPECT_EQ(rig.set_block(block), failed(unhandled));
        EXPECT_EQ(rig.get_block(block), failed(unhandled));
        EXPECT_EQ(block.int_at(16), 1);
    }
}

} // namespace
} // namespace support
