// The cameras without exposure control: the K5027, the K6204-8 and the K7083-9.
#include "standins/board/control.h"
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// Runs three camera models through a rig that feeds them chosen camera replies, and compares the
// results, the commands sent and the reported bits. Most tests open a camera, change features,
// binning or a whole parameter block, and then read the state back, so later lines depend on the
// settings earlier ones left. One table of K5027 fields is used field by field and as one full
// block, which the K7083-9 test sends too. Expected texts list commands in sending order: "(3x)"
// marks one tried three times, and an empty text means that nothing was sent.
constexpr auto k5027 = "K5027-51";
constexpr auto k5027_tdi = "K5027-TDI";
constexpr auto k6204_8 = "K6204-81";
constexpr auto k7083_9 = "K7083-91";
constexpr std::uint32_t k5027_block = 0xC00181EA;
constexpr std::uint32_t k6204_8_block = 0xC00181EB;
constexpr auto always = unchanged::sent_again;
constexpr int board_area_scan = 20;

// Of a block that was read whole: the sensor's width, its height and its depth, which come last.
std::array<int, 3> information(const raw_block& block) {
    // The size is unsigned, so a block under 12 bytes would wrap the subtraction. In a 60-byte
    // block the three values lie at 48, 52 and 56, in a 52-byte one at 40, 44 and 48.
    const auto end = static_cast<std::size_t>(block.size());
    return {block.int_at(end - 12), block.int_at(end - 8), block.int_at(end - 4)};
}

TEST(K5027, OnlyTheExactTdiModelReadsOutLineByLine) {
    // The second text merely begins with the TDI name. It must end up in area scan, with the two
    // trigger modes swapped, which a comparison of prefixes would get wrong.
    const std::tuple<const char*, int, int, double> cases[] = {{"K5027-TDI", 128, 1, 0},
                                                               {"K5027-TDI2", 1, 128, 1}};
    for (const auto& [text, mode, other_mode, area_scan] : cases) {
        SCOPED_TRACE(text);
        // The rig is opened as a plain K5027 in both cases; what differs is the camera's reply to
        // CAI T, so that reply must decide the behaviour.
        rig rig{k5027, {.values = {{"CAI T", text}}}};
        EXPECT_EQ(rig.trigger(), mode);
        EXPECT_EQ(rig.set_trigger(mode), done());
        EXPECT_EQ(rig.set_trigger(other_mode), failed(unsupported));
        // Choosing the data type must not put the board back into area scan.
        EXPECT_EQ(rig.set_data_type(SIVO_DATA_UINT16), done("", 0x44));
        EXPECT_EQ(rig.snap({640, 480}), done());
        // Read after the snap, because the board must still hold the right scan mode once the data
        // type has been chosen and a frame taken.
        EXPECT_EQ(standin::board::parameter_value(board_area_scan), area_scan);
    }
}

TEST(K5027, ItAndTheK6204_8RunAtVideoRate) {
    for (const char* model : {k5027, k6204_8}) {
        SCOPED_TRACE(model);
        rig rig{model};
        EXPECT_EQ(rig.set_binning(1), failed(unsupported));
        EXPECT_EQ(rig.set_polarity(0), failed(unsupported));
        EXPECT_EQ(rig.set_exposure(0.1), failed(unsupported));
        // The direct call gives 0, while the exposure feature below reports the fixed frame time
        // of 1/30 s, with its lowest and highest value equal.
        EXPECT_EQ(rig.exposure(), 0);
        constexpr float frame = 1.0F / 30;
        EXPECT_EQ(rig.inquire(SIVO_FEATURE_EXPOSURE), (feature_range{0x2050000, frame, frame, 0, frame}));
        EXPECT_EQ(rig.feature(SIVO_FEATURE_EXPOSURE), manual(frame));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 0.1F), failed(unhandled));

        EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, 100, 1, 0}));
        EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), (feature_range{0x10002, 0, 100, 1, 100}));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 20, SIVO_MODE_MANUAL), done("CEG 20"));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, 10, SIVO_MODE_MANUAL), done("CEO 10"));
        // Brightness and offset share the CEO command, but brightness runs the other way: 30 is
        // sent as 100 - 30 = 70. That is why the K5027 then reads back an offset of 70 and not the
        // 10 set before.
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 30, SIVO_MODE_MANUAL), done("CEO 70"));
        // The K6204-8 names no mode, and so gives no value.
        EXPECT_EQ(rig.feature(SIVO_FEATURE_OFFSET), model == k5027 ? manual(70) : feature_state{});
    }
}

TEST(K5027, HighVoltageLevelWaitsForItsSwitch) {
    rig rig{k5027};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_HIGH_VOLTAGE), (feature_range{0x50002, 2, 64, 1, 0}));
    // With the switch refused, the level must not follow: HVC O is tried three times and no HVN
    // goes out.
    rig.refuse("HVC");
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_HIGH_VOLTAGE, 10, SIVO_MODE_MANUAL),
              failed(unhandled, "HVC O (3x)"));
    rig.heal();
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_HIGH_VOLTAGE, 10, SIVO_MODE_MANUAL), done("HVC O; HVN 10"));
    // The switch is already on from the call before, so only the level is sent.
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_HIGH_VOLTAGE, 12, SIVO_MODE_MANUAL), done("HVN 12"));

    rig.refuse("HVC");
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_HIGH_VOLTAGE, SIVO_MODE_OFF),
              failed(unhandled, "HVC F (3x)"));
    // Switching off was refused, so the feature must keep its manual mode and its last level.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_HIGH_VOLTAGE), manual(12));
}

// A row holds the byte offset, the mask bit, the value, the command expected and the flags
// expected with it. Here offsets grow by 4 from 16 while the bit doubles, so the row at 28 has bit
// 0x8.
const std::vector<field_case> k5027_fields = {
    {16, 0x1, 1, "CEG 1", 0, always},    {20, 0x2, 2, "CEO 2", 0, always},
    {24, 0x4, 'O', "HVC O", 0, always},  {28, 0x8, 4, "HVN 4", 0, always},
    {32, 0x10, 'A', "REC A", 0, always}, {36, 0x20, 6, "RCN 6", 0, always},
    {40, 0x40, 'B', "BGC B", 0, always}, {44, 0x80, 8, "BGD 8", 0, always},
};

// Sets every mask bit, also those without a row in the table, to show which of them a camera takes
// up.
raw_block whole_k5027_block() {
    return block_of(k5027_block, 60, k5027_fields).put(48, ~0U, 0);
}

TEST(K5027, Block) {
    raw_block asked(k5027_block, 60, ~0U);
    // This temporary has to come before the variable below, whose name hides the type from there
    // on. The block is used again further down and then yields 0xFFF, so the smaller answer here
    // must not narrow what it asks for.
    EXPECT_EQ(rig(k5027_tdi).get_block(asked), reported(0xA0F));

    rig rig{k5027};
    expect_fields(rig, k5027_block, 60, k5027_fields);
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
    // The commands do not follow the offsets: CEO goes before CEG. Bit 0x100 has no row in the
    // table and sends BGS after the rest.
    EXPECT_EQ(rig.set_block(whole_k5027_block()),
              reported(0x1FF, "CEO 2; CEG 1; HVC O; HVN 4; REC A; RCN 6; BGC B; BGD 8; BGS"));
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
    EXPECT_EQ(rig.get_block(asked), reported(0xFFF));
    EXPECT_EQ(information(asked), (std::array{640, 480, 12}));
}

TEST(K6204_8, Block) {
    const std::vector<field_case> fields = {
        {16, 0x1, 1, "CEG 1", 0, always},    {20, 0x2, 2, "CEO 2", 0, always},
        {24, 0x10, 'A', "REC A", 0, always}, {28, 0x20, 6, "RCN 6", 0, always},
        {32, 0x40, 'B', "BGC B", 0, always}, {36, 0x80, 8, "BGD 8", 0, always},
    };
    // The reply to CAI V returns as the sensor's height in the information read below.
    rig rig{k6204_8, {.values = {{"CAI V", "500"}}}};
    expect_fields(rig, k6204_8_block, 52, fields);
    auto all = block_of(k6204_8_block, 52, fields).put(40, ~0U, 0);
    // 0x1F3 lacks 0x4 and 0x8, the two high voltage bits of the K5027, and the fields after them
    // move up by 8 bytes.
    EXPECT_EQ(rig.set_block(all), reported(0x1F3, "CEO 2; CEG 1; REC A; RCN 6; BGC B; BGD 8; BGS"));
    EXPECT_EQ(rig.get_block(all), reported(0xEF3));
    EXPECT_EQ(information(all), (std::array{512, 500, 12}));
    rig.refuse("BGS");
    // Only 0x100 drops out when BGS is refused; the fields sent before it stay reported.
    EXPECT_EQ(rig.set_block(all).reported, 0xF3U);
}

TEST(K7083_9, BinningSetsTheExposure) {
    rig rig{k7083_9, {.values = {{"CAI A", "10"}}}};
    // Each binning differs from the one before, so SPX is sent each time. The last is 4, which the
    // repeat after the loop needs in order to send nothing.
    for (const auto& [binning, rate] : {std::pair{8, 182}, {2, 53}, {1, 27}, {4, 100}}) {
        EXPECT_EQ(rig.set_binning(binning), done("SPX " + std::to_string(binning), 0x81));
        EXPECT_DOUBLE_EQ(rig.exposure(), 1.0 / rate);
        expect_exposure_range(rig, 1.0 / rate, 1.0 / rate, 0, 1.0 / rate);
    }
    EXPECT_EQ(rig.set_binning(4), done("", 0x81));
    EXPECT_EQ(rig.set_binning(3), failed(invalid));
    EXPECT_EQ(rig.set_exposure(0.1), failed(unsupported));
    EXPECT_EQ(rig.set_trigger(1), failed(unsupported));
    rig.refuse("SPX");
    EXPECT_EQ(rig.set_binning(2), failed(refused, "SPX 2 (3x)"));
    // The refused SPX 2 leaves binning 4 in force: 560 / 4 = 140 columns and 240 / 4 = 60 rows.
    // The depth of 10 is the reply to CAI A.
    EXPECT_EQ(rig.snap({.width = 140, .height = 60, .depth = 10}), done());
}

TEST(K7083_9, OffsetIsTheHighVoltageAndBrightnessIsNotInverted) {
    rig rig{k7083_9};
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), (feature_range{0x50002, 0, 100, 1, 0}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, 30, SIVO_MODE_MANUAL), done("HVC O; HVN 30"));
    // The level set through the offset must be readable as high voltage, since both names lead to
    // the same HVC and HVN commands.
    EXPECT_EQ(rig.feature(SIVO_FEATURE_HIGH_VOLTAGE), manual(30));
    EXPECT_EQ(rig.set_feature_mode(SIVO_FEATURE_OFFSET, SIVO_MODE_OFF), done("HVC F"));
    EXPECT_EQ(rig.inquire(SIVO_FEATURE_BRIGHTNESS), (feature_range{0x10002, 0, 100, 1, 100}));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_BRIGHTNESS, 40), done("CEO 40"));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_CONTRAST, 50), done("CEG 50"));
}

TEST(K7083_9, TakesOnlyPartOfTheK5027Block) {
    rig rig{k7083_9};
    auto all = whole_k5027_block();
    // Of the full block just CEG and HVN are taken. The switch is not, so the level goes out
    // alone, unlike through the feature, which sends HVC O first.
    EXPECT_EQ(rig.set_block(all), reported(0x9, "CEG 1; HVN 4"));
    EXPECT_EQ(rig.get_block(all), reported(0xE0D));
    // The block was sent with 'O' here. Reading overwrites it with 'F', the state the switch
    // really has.
    EXPECT_EQ(all.int_at(24), 'F');
    EXPECT_EQ(information(all), (std::array{560, 240, 12}));
}

} // namespace
} // namespace support
