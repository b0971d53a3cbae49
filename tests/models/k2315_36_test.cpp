// The K2315-36 and its WX, and what the whole family has in common.
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

constexpr auto plain = "K2315-36-12";
constexpr auto wx = "K2315-36WX";
constexpr auto cooled = "K2315-36-71JB";
constexpr std::uint32_t family_block = 0xC00281ED;
constexpr std::uint32_t wx_block = 0xC00181EE;

// A mask passed here marks fields as present without filling them; otherwise each put adds its own
// bit.
raw_block block(std::uint32_t mask = 0) {
    return raw_block(family_block, 100, mask);
}

TEST(K2315_36, OpensAtHighSpeedAndFullWidth) {
    const auto common =
        queries("AMD, EMD, SMD, AET, ATP, SPX, SHA, SFD, SVO, SVW, SHO, SHW, CEG, CEO, CAI I, CAI S");
    std::vector<std::uint32_t> ids{family_block, 0xC00001E1, 0x800001A1, 0xC00001E2,
                                   0x800001A2,   0xC00001E4, 0x800001A4};
    {
        rig rig{plain, {.values = {{"SSP", "S"}}, .start = stage::initialised}};
        // The camera woke up with SSP at S, and opening switches it to H before the settings are
        // queried.
        EXPECT_EQ(rig.open(), done("SSP H; SHA F; " + common));
        EXPECT_EQ(rig.parameter_ids(), ids);
        // Each capture sends the exposure first, since the camera is running freely.
        EXPECT_EQ(rig.snap({1280, 1024}), done("AET 0:0.100"));
    }
    rig rig{"K2315-36-12WX", {.start = stage::initialised}};
    EXPECT_EQ(rig.open(), done("SSP H; SHA M; " + common + "; ?LMD; ?ESC"));
    // The WX block's id comes directly after the family's own, and the order of the ids is
    // compared as well.
    ids.insert(ids.begin() + 1, wx_block);
    EXPECT_EQ(rig.parameter_ids(), ids);
    EXPECT_EQ(rig.snap({1344, 1024}), done("AET 0:0.100"));
}

TEST(K2315_36, OpenNeedsEverythingButThePreset) {
    for (const std::string command : {"SSP H", "?AET", "?CAI S"}) {
        // The refused command must be the last one sent: opening gives up after its third attempt
        // rather than going on with the rest.
        rig rig{plain, {.start = stage::initialised}};
        rig.refuse(command);
        const auto seen = rig.open();
        EXPECT_FALSE(seen.ok);
        EXPECT_THAT(seen.sent, testing::EndsWith(command + " (3x)"));
    }
    // A binning of 0 cannot give an image size, so opening has to fail although each query was
    // answered. The temporary comes before the variable below, which hides the type's name.
    EXPECT_FALSE(rig(plain, {.values = {{"SMD", "S"}, {"SPX", "0"}}, .start = stage::initialised}).open().ok);

    rig rig{plain, {.start = stage::initialised}};
    // The preset alone may be refused.
    rig.refuse("SHA");
    EXPECT_THAT(rig.open(), succeeds());
}

// The tests of this suite run once for each of the three models.
class K2315_36Family : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(, K2315_36Family, testing::Values(plain, wx, cooled));

TEST_P(K2315_36Family, BinningAndTrigger) {
    rig rig{GetParam()};
    EXPECT_EQ(rig.capability(), 0x3030EU);
    EXPECT_EQ(rig.area_steps(), (std::array{15, 0, 4, 0, 4}));
    EXPECT_EQ(rig.set_binning(3), failed(invalid));
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0x81));
    EXPECT_EQ(rig.set_binning(8), done("SPX 8", 0x81));
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
    // Nothing is sent for a binning already in place, but the cooled model still announces a
    // change. The parameter is a char pointer, so the comparison needs a string to look at the
    // text and not the address.
    EXPECT_EQ(rig.set_binning(1), done("", GetParam() == std::string{cooled} ? 0x81 : 0));

    EXPECT_EQ(rig.set_trigger(8), failed(invalid));
    EXPECT_EQ(rig.set_trigger(4), done("AMD E; EMD L"));
    // AMD E is repeated when the trigger goes from 4 to 2, but asking for 2 once more sends
    // nothing.
    EXPECT_EQ(rig.set_trigger(2), done("AMD E; EMD E"));
    EXPECT_EQ(rig.set_trigger(2), done());
    EXPECT_EQ(rig.set_trigger(1), done("AMD N"));
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));

    // The camera has left the internal trigger although the level trigger was refused.
    rig.refuse("EMD");
    EXPECT_EQ(rig.set_trigger(4), failed(refused, "AMD E; EMD L (3x)"));
    // EMD still holds E from the earlier trigger of 2, so with AMD at E that is what the camera
    // now obeys.
    EXPECT_EQ(rig.trigger(), 2);
}

TEST(K2315_36, BinningThatTheCameraTookByHalfIsAnnouncedAndCanBeFinished) {
    rig rig{"K2315-36-12"};
    ASSERT_THAT(rig.set_subarray(192, 96, 192, 96), succeeds());
    rig.refuse("SMD");
    // SPX has arrived although SMD was refused, so the 192 by 96 window already reads out as 96 by
    // 48 and the failed call must still announce the change. The next call sends just the missing
    // SMD S.
    EXPECT_EQ(rig.set_binning(2), failed(refused, "SPX 2; SMD S (3x)", 0x81));
    EXPECT_EQ(rig.data_size(), (std::array{96, 48}));
    rig.heal();
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0x81));
    EXPECT_EQ(rig.set_binning(2), done());
}

TEST_P(K2315_36Family, SlowReadoutHasItsOwnDepthAndAmplifier) {
    rig rig{GetParam()};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), (feature_range{0x10002, 0, 255, 1, 0}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), (feature_range{0x10002, 0, 255, 1, 255}));
    EXPECT_FALSE(rig.inquire(SIVO_FEATURE_SECOND_GAIN));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 200), done("CEG 200"));
    // The upper limit is not checked before sending: 256 goes to the camera, which rejects it
    // three times.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 256), failed(unhandled, "CEG 256 (3x) (rejected)"));
    // Automatic gain is accepted but does nothing; the feature stays manual at 200.
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_GAIN, SIVO_MODE_AUTO), done());
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(200));
    // Brightness is the offset turned round: 255 less 55 is sent as CEO 200, and the offset then
    // reads 200.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 55), done("CEO 200"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_OFFSET), manual(200));

    const std::uint32_t speed_flags = GetParam() == std::string{cooled} ? 0xC4 : 0x44;
    EXPECT_EQ(rig.scan_mode_max(), 2);
    EXPECT_EQ(rig.set_scan_mode(3), failed(unhandled));
    // 255 selects the fastest scan mode, here 2, whereas 3 is refused as out of range.
    EXPECT_EQ(rig.set_scan_mode(255), done("SSP H", speed_flags));
    EXPECT_EQ(rig.data_max(), 4095);
    EXPECT_EQ(rig.set_scan_mode(1), done("SSP S", speed_flags));
    EXPECT_EQ(rig.scan_mode(), 1);
    // The slow readout has 14 bits, up to 16383, against 12 bits and 4095 in the fast one.
    EXPECT_EQ(rig.data_max(), 16383);

    // At slow speed gain, offset and brightness disappear, for asking as well as for setting.
    // Contrast remains, now from 0 to 2, and still goes out as CEG; the second gain reads the same
    // value.
    for (const int id : {SIVO_FEATURE_GAIN, SIVO_FEATURE_OFFSET, SIVO_FEATURE_BRIGHTNESS}) {
        EXPECT_FALSE(rig.inquire(id)) << id;
        EXPECT_EQ(rig.set_feature(id, 1, SIVO_MODE_MANUAL), failed(unhandled)) << id;
    }
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 2, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 2), done("CEG 2"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_SECOND_GAIN), manual(2));

    rig.set_subarray(8, 16, 64, 32);
    EXPECT_THAT(rig.snap({.width = 64, .height = 32, .depth = 14}, SIVO_CAPTURE_SEQUENCE), succeeds());
}

TEST_P(K2315_36Family, ImpossibleExposuresAreNotSent) {
    rig rig{GetParam()};
    // 2147484 s is 2147484000 ms, just more than a signed 32-bit number can hold. It is turned
    // down like the negative and the non-finite times, with nothing sent and the old exposure
    // kept.
    for (const double seconds : {-0.001, std::nan(""), HUGE_VAL, 2147484.0})
        EXPECT_EQ(rig.set_exposure(seconds), failed(invalid)) << seconds;
    EXPECT_NEAR(rig.exposure(), 0.1, 1e-9);
}

TEST(K2315_36, ExposureIsRoundedToMillisecondsAndReadBack) {
    rig rig{plain};
    expect_exposure_range(rig, 0.02, 7200, 0.001, 0.02);
    // A half millisecond goes up, also where the doubles make it a little less.
    expect_exposures(rig, {{0.0016, "AET 0:0.002; ?AET", 0.002},
                           {61.0004, "AET 1:1.000; ?AET", 61},
                           {0.5005, "AET 0:0.501; ?AET", 0.501},
                           {0.5015, "AET 0:0.502; ?AET", 0.502},
                           {128.3045, "AET 2:8.305; ?AET", 128.305},
                           {7200, "AET 120:0.000; ?AET", 7200}});
    // The block rounds in the same way but does not read the time back, unlike the exposure
    // feature below.
    EXPECT_EQ(rig.set_block(block().put(24, 0x4, 0.5005)), reported(0x4, "AET 0:0.501", 0x10));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 1.5), done("AET 0:1.500; ?AET", 0x10));

    // One attempt, in which silence and an echo without its blank both count as a failed read.
    for (const auto kind : {standin::fault_kind::drop, standin::fault_kind::garble}) {
        rig.camera().inject({.kind = kind, .command = "AET", .times = 1, .garbled_reply = "AET"});
        EXPECT_EQ(rig.set_exposure(2), failed(refused, "AET 0:2.000"));
    }
    EXPECT_EQ(rig.exposure(), 1.5);
    rig.refuse("?AET");
    // The camera took the 3 s before the query was refused. The call fails, yet the captures below
    // send 3 s as the exposure in force.
    EXPECT_EQ(rig.set_exposure(3), failed(refused, "AET 0:3.000; ?AET (3x)"));

    // Only a free-running camera has its exposure restarted, and a capture does not depend on that.
    rig.set_binning(8);
    rig.refuse("AET");
    EXPECT_EQ(rig.snap({160, 128}), done("AET 0:3.000"));
    rig.set_trigger(2);
    EXPECT_EQ(rig.snap({160, 128}), done());
}

TEST(K2315_36, WindowComesBeforeTheSubArrayMode) {
    rig rig{plain};
    EXPECT_EQ(rig.subarray_limits(), (std::array{1280, 1024, 8, 8, 8, 8}));
    rig.refuse("SVO");
    // The window is complete only with SVO, so the sub-array mode is not switched on and the full
    // image size stays.
    EXPECT_EQ(rig.set_subarray(1216, 256, 64, 128),
              failed(unhandled, "SHW 64; SHO 1216; SVW 128; SVO 256 (3x)", 0x92));
    EXPECT_EQ(rig.data_size(), (std::array{1280, 1024}));
    rig.heal();
    // The three settings that got through are not sent again; the call carries on from the refused
    // one.
    EXPECT_EQ(rig.set_subarray(1216, 256, 64, 128), done("SVO 256; SPX 1; SMD A", 0x92));
    // The window already reads out unbinned, so a binning of 1 changes nothing and the sub-array
    // stays.
    EXPECT_EQ(rig.set_binning(1), done());
    EXPECT_THAT(rig.snap({64, 128}), succeeds());

    EXPECT_EQ(rig.set_binning(2), done("SPX 2; SMD S", 0x81));
    // The doubled width grows from 64 to 256, so the offset goes first: at 1216 the wider window
    // would end at column 1472 of 1280. The height shrinks from 128 to 64, so there the size goes
    // first.
    EXPECT_EQ(rig.set_subarray(0, 8, 128, 32), done("SHO 0; SHW 256; SVW 64; SVO 16; SMD A", 0x92));
    EXPECT_THAT(rig.snap({128, 32}), succeeds());
}

TEST(K2315_36, BlockFields) {
    // The order matters when the fields are written singly: the sizes come before their offsets,
    // so that a full-size window is never moved off the sensor.
    const std::vector<field_case> fields{{16, 0x1, 'E', "AMD E", 0x20},
                                         {20, 0x2, 'L', "EMD L", 0x20},
                                         {24, 0x4, 0.0016, "AET 0:0.002", 0x10},
                                         {32, 0x8, 'P', "ATP P", 0x20},
                                         {36, 0x10, 'S', "SSP S", 0xC4},
                                         {40, 0x20, 'O', "SFD O", 0x82},
                                         {44, 0x40, "HC", "SHA HC", 0x82},
                                         {48, 0x80, 'A', "SMD A", 0x83},
                                         {52, 0x100, 4, "SPX 4", 0x83},
                                         {60, 0x400, 64, "SHW 64", 0x82, unchanged::sent_again},
                                         {56, 0x200, 16, "SHO 16", 0x82, unchanged::sent_again},
                                         {68, 0x1000, 32, "SVW 32", 0x82},
                                         {64, 0x800, 24, "SVO 24", 0x82},
                                         {72, 0x10000, 2, "CEG 2"},
                                         {76, 0x20000, 9, "CEO 9"}};
    {
        rig rig{plain};
        expect_fields(rig, family_block, 100, fields);
        // 64 by 32 at a binning of 4 leaves 16 by 8, in 14 bits because of SSP S. With AMD at E
        // the capture sends no exposure.
        EXPECT_EQ(rig.snap({.width = 16, .height = 8, .depth = 14}), done());
    }
    rig rig{plain};
    // The four extra mask bits are not reported by the write, which gives 0x31FFF. Three of them
    // come back from the read below.
    EXPECT_EQ(rig.set_block(block_of(family_block, 100, fields).put(96, 0xF00000, 'P')),
              reported(0x31FFF,
                       "AMD E; EMD L; AET 0:0.002; ATP P; SSP S; SFD O; SHA HC; SMD A; SPX 4; "
                       "SHO 0; SHW 64; SHO 16; SVW 8; SVO 24; SVW 32; CEG 2; CEO 9",
                       0xF7));

    rig.camera().set_value("SHO", "48");
    auto asked = block(~0U);
    // The horizontal pair is asked of the camera, so the 48 set behind the library's back is what
    // the block returns.
    EXPECT_EQ(rig.get_block(asked), reported(0x731FFF, "?SHO; ?SHW; ?TMP"));
    EXPECT_EQ((std::array{asked.int_at(56), asked.int_at(80), asked.int_at(84)}), (std::array{48, 12, 14}));
    EXPECT_EQ(asked.real_at(88), 21.5);
    rig.refuse("?TMP");
    // Only the temperature's bit, 0x400000, drops out when its query is refused; the other fields
    // are still delivered.
    EXPECT_EQ(rig.get_block(asked).reported, 0x331FFFU);
}

TEST(K2315_36, BlockLeavesOutWhatFailsOrDoesNotFit) {
    rig rig{plain, {.values = {{"SMD", "A"}, {"SPX", "1"}}}};
    const auto window = block().put(56, 0x200, 16).put(60, 0x400, 64).put(64, 0x800, 24).put(68, 0x1000, 32);
    rig.refuse("SHO 16");
    rig.refuse("SVW 32");
    EXPECT_EQ(rig.set_block(window),
              reported(0x800, "SHO 0; SHW 64; SHO 16 (3x); SVW 8; SVO 24; SVW 32 (3x)", 0x82));
    EXPECT_EQ(rig.subarray(), (std::array{0, 24, 64, 8}));
    EXPECT_THAT(rig.snap({64, 8}), succeeds());

    // An exposure that cannot be sent is skipped and the gain after it still goes through.
    EXPECT_EQ(rig.set_block(block().put(24, 0x4, 1e300).put(72, 0x10000, 1)), reported(0x10000, "CEG 1"));
    EXPECT_EQ(rig.set_block(block(0x40)), reported(0)); // a preset name without its NUL
    // 28 bytes hold the two numbers at 16 and 20, but not the 8-byte exposure at 24, so its bit is
    // ignored. In the same way 46 bytes below cut into the field at 44, and only the six fields
    // before it are filled.
    EXPECT_EQ(rig.set_block(raw_block(family_block, 28, ~0U).put(16, 0, 'E').put(20, 0, 'L')),
              reported(0x3, "AMD E; EMD L", 0x20));
    raw_block stub(family_block, 46, ~0U);
    EXPECT_EQ(rig.get_block(stub), reported(0x3F));
}

// Making room is all that a block of the room's own height needs, and the caller must still hear of it.
TEST(K2315_36, BlockThatOnlyMakesRoomStillMovesTheWindow) {
    rig rig{plain, {.values = {{"SMD", "A"}, {"SPX", "1"}, {"SVO", "24"}, {"SVW", "32"}}}};
    EXPECT_EQ(rig.set_block(block().put(64, 0x800, 24).put(68, 0x1000, 8)), reported(0x1800, "SVW 8", 0x82));
    // SVO already stands at 24 and is not sent, yet both row fields count as written.
    EXPECT_EQ(rig.subarray(), (std::array{0, 24, 1280, 8}));
    EXPECT_THAT(rig.snap({1280, 8}), succeeds());
}

TEST(K2315_36, PresetsMoveTheWindowAsTheCameraDoes) {
    for (const std::string model : {plain, wx}) {
        rig rig{model};
        // A small window first, so that the library cannot match the camera by still assuming the
        // full sensor.
        rig.set_subarray(0, 16, 64, 32);
        for (const std::string name : {"K", "F", "M", "HL", "HC", "HR", "QL", "QC", "QR", "EC"}) {
            SCOPED_TRACE(model + ' ' + name);
            // Preset M exists only on the WX. The plain model reports no field for it, and its
            // window must still agree with the camera's afterwards.
            const bool exists = name != "M" || model == wx;
            EXPECT_EQ(rig.set_block(block().put(44, 0x40, name)).reported, exists ? 0x40U : 0U);
            const auto held = [&](const char* setting) { return std::stoi(rig.camera().value(setting)); };
            EXPECT_EQ(rig.subarray(), (std::array{held("SHO"), held("SVO"), held("SHW"), held("SVW")}));
        }
    }
}

TEST(K2315_36Wx, SubArrayModeComesBeforeTheWindow) {
    rig rig{wx};
    // Unlike the plain model, this one gets SPX and SMD first and the window after them. Column
    // 1280 plus 64 ends exactly at the full width of 1344.
    EXPECT_EQ(rig.set_subarray(1280, 256, 64, 128),
              done("SPX 1; SMD A; SHW 64; SHO 1280; SVW 128; SVO 256", 0x92));
    EXPECT_THAT(rig.snap({64, 128}), succeeds());
}

TEST(K2315_36Wx, ShortestExposureDependsOnTriggerAndSpeed) {
    rig rig{wx};
    // Only the lower limit moves: 29.9 us with trigger 1 and 61.3 us with trigger 2 at high speed,
    // then 41.6 us with trigger 4 and 61.3 us with trigger 1 at the slow scan mode. The upper
    // limit stays at 39600 s, which is 11 hours.
    expect_exposure_range(rig, 29.9e-6, 39600, 0.001, 0.02);
    rig.set_trigger(2);
    expect_exposure_range(rig, 61.3e-6, 39600, 0.001, 0.02);
    rig.set_trigger(4);
    rig.set_scan_mode(1);
    expect_exposure_range(rig, 41.6e-6, 39600, 0.001, 0.02);
    rig.set_trigger(1);
    expect_exposure_range(rig, 61.3e-6, 39600, 0.001, 0.02);
}

TEST(K2315_36Wx, AloneHasALightMode) {
    // Both temporaries are made before the variable below takes over the type's name. The plain
    // model knows neither the feature nor the WX block.
    EXPECT_FALSE(rig(plain).inquire(SIVO_FEATURE_LIGHT_MODE));
    EXPECT_FALSE(rig(plain).set_block(raw_block(wx_block, 24).put(16, 0x1, 'H')).ok);

    rig rig{wx};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_LIGHT_MODE), (feature_range{0x10002, 0, 1, 0, 0}));
    expect_fields(rig, wx_block, 24, {{16, 0x1, 'H', "LMD H"}, {20, 0x2, 'I', "ESC I"}});
    // The block has left LMD at H, which the feature reads as 1; setting it to 0 sends LMD L.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_LIGHT_MODE), manual(1));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_LIGHT_MODE, 0), done("LMD L"));
}

} // namespace
} // namespace support
