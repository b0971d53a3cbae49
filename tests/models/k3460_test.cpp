// The K3460, the K3460-6 and the Universal.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// The model string given to a rig decides which letters and features a test meets. The K3460-61
// alone is shown with high voltage here, and it writes trigger mode 2 as AMD T where the K3460-10
// writes AMD E.
constexpr auto k3460 = "K3460-10";
constexpr auto k3460_6 = "K3460-61";
constexpr auto universal = "Universal";
// The K3460-10 and the K3460-61 share this block, though the fields from 0x20000000 on are taken
// only by the latter. The Universal is tested with a block of its own.
constexpr std::uint32_t family_block = 0xC00181E5;

// A time that is whole in one unit goes out in that unit, others as a clock time: 65.5 s is
// 1:5.500. Being whole in milliseconds is not enough from one second on, so 1.001 s stays a clock
// time. The clock text is cut, not rounded (0.0015 s is sent as 0.001), yet the exposure expected
// back is the request itself.
TEST(K3460, ExposureIsWrittenInItsOneUnitOrAsAClockTime) {
    const std::pair<double, std::string> texts[] = {
        {120, "2M"},
        {5, "5S"},
        {0.25, "250MS"},
        {0.00005, "50US"},
        {250e-9, "250NS"},
        {65.5, "1:5.500"},
        {1.5, "1.500"},
        {0, "0.000"},
        {1.001, "1.001"},
        {0.043, "43MS"},
        {0.0015, "0.001"},
        // A rounding error below 1 us and below 3 ms.
        {9.999999999999983e-07, "1US"},
        {0.002999999999999995, "3MS"},
        {7200, "120M"},
    };
    rig rig{k3460};
    // All rows run on one rig, and the last must stay 7200 s, because the failure checks at the
    // end expect that exposure to have survived.
    for (const auto& [seconds, text] : texts)
        expect_exposures(rig, {{seconds, "AET " + text, seconds}}, 0x10);
    expect_exposure_range(rig, 0.02, 7200, 0.001, 0.02);

    // A lost answer and a refusal both leave AET sent once, without the three tries that other
    // refused commands get, and neither replaces the exposure reported.
    rig.camera().inject({.kind = standin::fault_kind::drop, .times = 1});
    EXPECT_EQ(rig.set_exposure(1), failed(unanswered, "AET 1S"));
    rig.refuse("AET");
    EXPECT_EQ(rig.set_exposure(1), failed(refused, "AET 1S"));
    EXPECT_EQ(rig.exposure(), 7200);
}

// The same trigger mode has different letters on the two models, and AMD E is mode 2 on one and
// mode 4 on the other. Where the trigger times the exposure, setting 5 s sends nothing and reads
// back as 0; only AMD T on the K3460-61 still takes an AET.
TEST(K3460, TriggerLettersDecideWhoTimesTheExposure) {
    const std::tuple<const char*, int, const char*, exposure_case> cases[] = {
        {k3460, 2, "AMD E", {5, "", 0}},
        {k3460, 4, "AMD L", {5, "", 0}},
        {k3460_6, 2, "AMD T", {5, "AET 5S", 5}},
        {k3460_6, 4, "AMD E", {5, "", 0}},
    };
    for (const auto& [model, mode, sent, exposure] : cases) {
        SCOPED_TRACE(model);
        rig rig{model};
        EXPECT_EQ(rig.set_trigger(mode), done(sent, 0x20));
        EXPECT_EQ(rig.trigger(), mode);
        expect_exposures(rig, {exposure}, 0x10);
        EXPECT_EQ(rig.set_trigger(1), done("AMD I", 0x20));
    }
    // A camera found at AMD S or AMD T already counts as being in mode 2, so asking for that mode
    // sends nothing.
    for (const char* letter : {"S", "T"})
        EXPECT_EQ(rig(k3460, {.values = {{"AMD", letter}}}).set_trigger(2), done()) << letter;

    // From here on the name means this object and hides the type, so checks that build a temporary
    // rig have to stand above it.
    rig rig{k3460};
    EXPECT_EQ(rig.set_trigger(32), failed(invalid));
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));
}

TEST(K3460, CapturesAreStartedAndStoppedByCommand) {
    rig rig{k3460};
    // With the internal trigger a sequence starts with MON, with an external one by ACQ; CAN ends
    // both.
    EXPECT_EQ(rig.snap({1024, 1024}, SIVO_CAPTURE_SEQUENCE), done("MON; CAN"));
    rig.set_trigger(2);
    EXPECT_EQ(rig.snap({1024, 1024}, SIVO_CAPTURE_SEQUENCE), done("ACQ; CAN"));

    // Calls the library directly, so that the capture can be tried before frames exist and its
    // commands are still recorded. The trigger mode set above still holds, hence ACQ below.
    const auto capture = [&] { return rig.attempt([&] { return sivo_capture(rig.handle()); }); };
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    EXPECT_EQ(capture(), failed(SIVO_ERR_NOT_READY));
    // The number of frames allocated is what ACN carries. When ACN is refused, ACQ is never sent,
    // and the next capture sends ACN 3 again because the camera did not accept it.
    ASSERT_TRUE(sivo_allocframe(rig.handle(), 3));
    rig.refuse("ACN");
    EXPECT_EQ(capture(), failed(refused, "ACN 3 (3x)"));
    rig.heal();
    rig.refuse("ACQ");
    EXPECT_EQ(capture(), failed(refused, "ACN 3; ACQ (3x)"));
    EXPECT_EQ(rig.status(), SIVO_STATUS_READY);
}

TEST(K3460, ColumnsArePresetsOrCutFromTheFullWidth) {
    rig rig{k3460};
    // The height goes before the offset here: row 104 with the 1024 rows still set would reach
    // past the sensor. The full width is already in force, so no SHA is needed.
    EXPECT_EQ(rig.set_subarray(0, 104, 1024, 40), done("SVW 40; SVO 104; SMD A", 0x92));
    const std::tuple<std::string, int, int> presets[] = {{"HL", 0, 512},   {"HC", 256, 512}, {"HR", 512, 512},
                                                         {"QL", 256, 256}, {"QC", 384, 256}, {"QR", 512, 256},
                                                         {"EC", 448, 128}};
    // The rows stay the same throughout, so each step sends nothing but the preset.
    for (const auto& [name, offset, width] : presets) {
        EXPECT_EQ(rig.set_subarray(offset, 104, width, 40), done("SHA " + name, 0x92));
        EXPECT_EQ(rig.subarray(), (std::array{offset, 104, width, 40}));
        EXPECT_THAT(rig.snap({width, 40}), succeeds()) << name;
    }
    // Columns 128 to 383 match no preset, so the camera sends its full width and the frame is cut
    // from column 128. The offset now goes before the height, since 104 + 1001 rows would not fit
    // in 1024 but 8 + 1001 do.
    EXPECT_EQ(rig.set_subarray(128, 8, 256, 1001), done("SHA F; SVO 8; SVW 1001", 0x92));
    EXPECT_THAT(rig.snap({256, 1001, 128}), succeeds());
    EXPECT_EQ(rig.set_subarray(0, 0, 1024, 1024), done("SMD N", 0x92));
}

TEST(K3460, BinningGoesAlongIntoTheSubArrayAndBack) {
    rig rig{k3460};
    EXPECT_EQ(rig.set_binning(4), done("SPX 4; SMD S", 0x81));
    // The caller counts binned pixels and the camera unbinned ones. At binning 4, column 64 and
    // width 128 become 256 and 512, which is the preset HC; row 8 and height 64 become 32 and 256.
    EXPECT_EQ(rig.set_subarray(64, 8, 128, 64), done("SHA HC; SVW 256; SVO 32; SVB 4; SHB 4; SMD B", 0x92));
    EXPECT_EQ(rig.binning(), 4);
    EXPECT_THAT(rig.snap({128, 64}), succeeds());
    // The whole area at binning 4 is 1024 / 4 = 256 each way. SPX still holds 4, so SMD S is
    // enough to return to it.
    EXPECT_EQ(rig.set_subarray(0, 0, 256, 256), done("SMD S", 0x92));
    EXPECT_EQ(rig.set_binning(1), done("SMD N", 0x81));
}

TEST(K3460, UnevenBinningLeavesTheSubArrayAsTheNextSquareOne) {
    // The larger of the two factors is raised to the next of 1, 2, 4 and 8: 3 by 1 becomes 4,
    // which gives frames of 1024 / 4 = 256 each way.
    const std::tuple<const char*, const char*, const char*, int> cases[] = {{"1", "1", "SMD N", 1024},
                                                                            {"1", "2", "SMD S", 512},
                                                                            {"3", "1", "SPX 4; SMD S", 256},
                                                                            {"5", "1", "SPX 8; SMD S", 128}};
    for (const auto& [across, down, sent, size] : cases) {
        rig rig{k3460, {.values = {{"SMD", "B"}, {"SHB", across}, {"SVB", down}}}};
        area_record whole{SIVO_AREA_ALL, SIVO_READOUT_AREA, 0, 0, 1024, 1024, 1, 1};
        EXPECT_EQ(
            rig.attempt([&] { return sivo_extended(rig.handle(), SIVO_EXT_SET_AREA, &whole, sizeof whole); }),
            done(sent, 0x92));
        EXPECT_THAT(rig.snap({size, size}), succeeds()) << sent;
    }
}

TEST(K3460, ARefusedWindowLeavesFramesAsTheCameraSendsThem) {
    rig rig{k3460};
    rig.refuse("SMD");
    // SHA and SVW were accepted, but without SMD A they have no effect, so frames keep their full
    // size.
    EXPECT_EQ(rig.set_subarray(0, 0, 512, 64), failed(unhandled, "SHA HL; SVW 64; SMD A (3x)", 0x92));
    EXPECT_THAT(rig.snap({1024, 1024}), succeeds());
    rig.heal();
    rig.set_subarray(0, 0, 512, 64);
    rig.refuse("SVW");
    // The window is half changed: SHA EC took effect while SVW 32 did not. Frames are therefore
    // 128 columns by the earlier 64 rows, neither the old window nor the requested one.
    EXPECT_EQ(rig.set_subarray(448, 8, 128, 32), failed(unhandled, "SHA EC; SVW 32 (3x)", 0x92));
    EXPECT_THAT(rig.snap({128, 64}), succeeds());
}

TEST(K3460, DummyPixelsAreSkippedInEveryArea) {
    // With SFD O the picture starts at column 8 of what the camera sends. The skip adds to the
    // offset of a window cut from the full width: 16 + 8 = 24.
    rig rig{k3460, {.values = {{"SFD", "O"}}}};
    EXPECT_THAT(rig.snap({1024, 1024, 8}), succeeds());
    rig.set_subarray(16, 0, 64, 64);
    EXPECT_THAT(rig.snap({64, 64, 24}), succeeds());
}

TEST(K3460, GainAndOffsetSwitchTheAmplifierOnOnce) {
    const rig_options stale{.values = {{"CEG", "9"}, {"CEO", "9"}}};
    // Whichever of gain and offset is set first, the other is sent as 0 before CEC E, so the 9
    // that the camera held does not come into force with the amplifier.
    EXPECT_EQ(rig(k3460, stale).set_feature(SIVO_FEATURE_OFFSET, 7), done("CEO 7; CEG 0; CEC E"));

    rig rig{k3460, stale};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 255, 1, 0}));
    rig.refuse("CEC");
    // CEG 30 was accepted, but the amplifier was not switched on, so the gain still reads 0 and
    // the next attempt repeats all three commands.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 30), failed(unhandled, "CEG 30; CEO 0; CEC E (3x)"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(0));
    rig.heal();
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 30), done("CEG 30; CEO 0; CEC E"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 40), done("CEG 40"));
    // Brightness is the offset counted from the other end: 255 - 200 = 55. Both features read the
    // same setting.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 200), done("CEO 55"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_GAIN), manual(40));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_OFFSET), manual(55));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_BRIGHTNESS), manual(200));
}

TEST(K3460, SlowReadoutHasItsOwnDepthAndGain) {
    rig rig{k3460};
    EXPECT_EQ(rig.scan_mode_max(), 2);
    EXPECT_EQ(rig.set_scan_mode(3), failed(unhandled));
    EXPECT_EQ(rig.set_scan_mode(1), done("SSP S", 0x44));
    EXPECT_EQ(rig.scan_mode(), 1);
    EXPECT_THAT(rig.snap({.width = 1024, .height = 1024, .depth = 16}), succeeds());

    // At slow readout contrast has just the steps 0 to 2, sent with SAG, and the other three
    // amplifier features disappear.
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_CONTRAST), (feature_range{0x10002, 0, 2, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 2), done("SAG S"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_CONTRAST), manual(2));
    for (const int id : {SIVO_FEATURE_GAIN, SIVO_FEATURE_OFFSET, SIVO_FEATURE_BRIGHTNESS}) {
        EXPECT_EQ(rig.inquire(id), std::nullopt) << id;
        EXPECT_EQ(rig.set_feature(id, 1, SIVO_MODE_MANUAL), failed(unhandled)) << id;
    }
    // 255 asks for the fastest readout that the model has; on the Universal it reads back as 3.
    EXPECT_EQ(rig.set_scan_mode(255), done("SSP H", 0x44));
}

TEST(K3460, CoolerAndShutter) {
    rig rig{k3460};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TEMPERATURE), (feature_range{0x2050002, -50, 50, 1, {}}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_TARGET_TEMPERATURE), (feature_range{0x10002, -50, 50, 5, -30}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_SHUTTER), (feature_range{0x2010003, 0, 0, 1, {}}));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_HIGH_VOLTAGE), std::nullopt);

    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_TEMPERATURE, SIVO_MODE_MANUAL), done("CSW O"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), manual(21.5));
    // Targets are rounded to steps of 5 degrees, with halves going up: -7.5 gives -5 and 2.5 gives
    // 5. The map runs in the order of its keys, so 5 is the last target sent, which the end of
    // this test relies on.
    for (const auto& [degrees, sent] :
         std::map<float, std::string>{{-7.6F, "TST -10"}, {-7.5F, "TST -5"}, {2.5F, "TST 5"}})
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TARGET_TEMPERATURE, degrees), done(sent));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_SHUTTER, SIVO_MODE_OFF), done("ASH O"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_SHUTTER, 9, SIVO_MODE_MANUAL), done("ASH C (2x)"));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_SHUTTER, SIVO_MODE_AUTO), done("ASH A"));

    // The temperature is asked of the camera each time, so a refusal leaves none to report. The
    // target is remembered, and a refused one does not replace the 5 accepted before.
    rig.refuse("");
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TEMPERATURE), std::nullopt);
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_TARGET_TEMPERATURE, -20), failed(unhandled, "TST -20 (3x)"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_TARGET_TEMPERATURE), manual(5));
}

TEST(K3460_6, HighVoltage) {
    rig rig{k3460_6};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_HIGH_VOLTAGE), (feature_range{0x10002, 0, 15, 1, 0}));
    // A value given together with a mode switches the high voltage on before it sets the level.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_HIGH_VOLTAGE, 7, SIVO_MODE_MANUAL), done("IGC O; IIG 7"));
    EXPECT_EQ(rig.feature(SIVO_FEATURE_HIGH_VOLTAGE), manual(7));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_HIGH_VOLTAGE, SIVO_MODE_OFF), done("IGC F"));
}

// Each row gives a field's offset, its bit, a value and the command expected for it. The times are
// doubles of eight bytes, hence the wider steps after 24 and 48. The bits 0x1F000000 between the
// last two groups belong to fields that can be read but not set.
const std::vector<field_case> fields = {
    {16, 0x1, 'E', "AMD E", 0x20},      {20, 0x2, 'C', "ASH C"},         {24, 0x4, 0.25, "AET 250MS", 0x10},
    {32, 0x8, 5, "ATN 5", 0x10},        {36, 0x10, 6, "ACN 6"},          {40, 0x20, 'P', "ATP P", 0x20},
    {48, 0x40, 1.5, "PET 1.500", 0x10}, {56, 0x80, 'S', "SSP S", 0xC4},  {60, 0x100, 'I', "SOP I", 0x82},
    {64, 0x200, 'H', "SAG H"},          {68, 0x400, 'B', "SMD B", 0x83}, {72, 0x800, 10, "SVO 10", 0x82},
    {76, 0x1000, 100, "SVW 100", 0x82}, {80, 0x2000, 2, "SVB 2", 0x83},  {84, 0x4000, "QC", "SHA QC", 0x82},
    {88, 0x8000, 4, "SHB 4", 0x83},     {92, 0x10000, 8, "SPX 8", 0x83}, {96, 0x20000, 'O', "SFD O", 0x82},
    {100, 0x40000, 'E', "CEC E"},       {104, 0x80000, 11, "CEG 11"},    {108, 0x100000, 12, "CEO 12"},
    {112, 0x200000, 'D', "PSW D"},      {116, 0x400000, 'O', "CSW O"},   {120, 0x800000, -20, "TST -20"},
    {152, 0x20000000, 'O', "IGC O"},    {156, 0x40000000, 13, "IIG 13"},
};
// SVO comes before SVW in the block. With all 1024 rows set, an offset of 10 would reach past the
// sensor; with 512 it fits.
const rig_options room_to_move{.values = {{"SVW", "512"}}};

TEST(K3460, BlockFields) {
    rig rig{k3460_6, room_to_move};
    expect_fields(rig, family_block, 160, fields);
    // The frame shows that the fields work together: 256 columns of QC at SHB 4 are 64, 100 rows
    // at SVB 2 are 50, SFD O skips 8 columns, and SSP S gives 16 bits.
    EXPECT_THAT(rig.snap({64, 50, 8, 0, 16}), succeeds());
}

TEST(K3460, BlockIsSentInTheOrderOfItsFieldsAndReadsSomeLive) {
    rig rig{k3460, room_to_move};
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    // The bits that can only be read, and the two for high voltage that this model lacks, are left
    // out of the reported mask, and nothing is sent for them.
    EXPECT_EQ(rig.set_block(block_of(family_block, 160, fields).put(124, 0x1F000000, 1)),
              reported(0xFFFFFF,
                       "AMD E; ASH C; AET 250MS; ATN 5; ACN 6; ATP P; PET 1.500; SSP S; SOP I; SAG H; SMD B; "
                       "SVO 10; SVW 100; SVB 2; SHA QC; SHB 4; SPX 8; SFD O; CEC E; CEG 11; CEO 12; PSW D; "
                       "CSW O; TST -20",
                       0xF7));
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);

    rig.camera().set_value("TMP", "-12.5");
    raw_block asked(family_block, 160, ~0U);
    EXPECT_EQ(rig.get_block(asked), reported(0x1FFFFFFF, "?CVG; ?CVO; ?TMP"));
    EXPECT_EQ(asked.real_at(136), -12.5);
    EXPECT_EQ((std::array{asked.int_at(124), asked.int_at(128), asked.int_at(144), asked.int_at(148)}),
              (std::array{3, 4, 12, 16}));
    rig.refuse("?TMP");
    // Only the bit of the temperature, 0x4000000, is missing; one refused reading does not spoil
    // the others.
    EXPECT_EQ(rig.get_block(asked).reported, 0x1BFFFFFFU);

    // The exposure takes bytes 24 to 31, so a block of 28 bytes holds only the two fields before
    // it. A field that does not fit whole is not reported.
    raw_block ends_inside_the_exposure(family_block, 28, ~0U);
    EXPECT_EQ(rig.get_block(ends_inside_the_exposure), reported(0x3));
}

TEST(Universal, HasNoBinningTriggerWindowOrAmplifier) {
    rig rig{universal};
    EXPECT_EQ(rig.set_binning(1), done("", 0x81));
    EXPECT_EQ(rig.set_binning(2), failed(invalid));
    EXPECT_EQ(rig.set_trigger(1), done());
    EXPECT_EQ(rig.set_trigger(2), failed(invalid));
    EXPECT_EQ(rig.set_polarity(0), failed(0));
    // This model gets no window command. The camera goes on sending whole frames, and the area is
    // cut from them at column 256 and row 8.
    EXPECT_EQ(rig.set_subarray(256, 8, 512, 64), done("", 0x92));
    EXPECT_THAT(rig.snap({512, 64, 256, 8, 14}), succeeds());
    for (const int id : {SIVO_FEATURE_GAIN, SIVO_FEATURE_OFFSET, SIVO_FEATURE_BRIGHTNESS})
        EXPECT_EQ(rig.inquire(id), std::nullopt) << id;
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 1), done("SAG H"));
}

TEST(Universal, HasThreeSpeedsAndABlockOfItsOwn) {
    // A speed letter that the model does not know gives no scan mode, but one can still be set.
    rig rig{universal, {.values = {{"SSP", "X"}}}};
    EXPECT_EQ(rig.scan_mode(), std::nullopt);
    EXPECT_EQ(rig.set_scan_mode(2), done("SSP M", 0x44));
    EXPECT_EQ(rig.scan_mode(), 2);
    EXPECT_EQ(rig.data_max(), 65535);
    EXPECT_EQ(rig.set_scan_mode(255), done("SSP H", 0x44));
    EXPECT_EQ(rig.scan_mode(), 3);

    expect_fields(rig, 0xC00281EA, 28,
                  {{16, 0x1, 'A', "PLP A", 0, unchanged::sent_again},
                   {20, 0x2, 'B', "PLS B", 0, unchanged::sent_again},
                   {24, 0x4, 'C', "COS C", 0, unchanged::sent_again}});

    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    // Makes sure that the block below is what turns the status unstable, not the preparation of
    // the capture.
    ASSERT_NE(rig.status(), SIVO_STATUS_UNSTABLE);
    EXPECT_EQ(rig.set_block(block_of(0xC00281EA, 28, {{20, 0x2, 'D', "PLS D"}})).reported, 0x2U);
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
}

} // namespace
} // namespace support
