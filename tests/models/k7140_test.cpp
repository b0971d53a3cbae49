// The K7140 and the K6652-03F, whose exposure follows from their line length.
#include "standins/board/control.h"
#include "tests/support/rig/checks.h"

namespace support {
namespace {

constexpr auto k7140 = "K7140-01";
constexpr auto k6652_03f = "K6652-03F";
constexpr std::uint32_t own_block = 0xC00281E7;
constexpr auto always = unchanged::sent_again;

// Whether a correct frame was taken with the board in line scan.
bool captures_line_by_line(rig& tested, int width) {
    constexpr int board_area_scan = 20;
    EXPECT_THAT(tested.snap({.width = width, .height = 512, .depth = 10}), succeeds());
    return standin::board::parameter_value(board_area_scan) == 0;
}

TEST(LineLength, TriggerModesSwitchBetweenFramesAndLines) {
    for (const auto& [model, width, flag] : {std::tuple{k7140, 640, 0x02U}, {k6652_03f, 512, 0x20U}}) {
        SCOPED_TRACE(model);
        rig rig{model, {.values = {{"TMD", "I"}}}};
        EXPECT_EQ(rig.set_trigger(2), failed(invalid));
        EXPECT_EQ(rig.set_trigger(128), done("AMD T; TMD E", flag));
        EXPECT_TRUE(captures_line_by_line(rig, width));
        EXPECT_EQ(rig.set_trigger(256), done("TMD I", flag | 0x10));
        EXPECT_EQ(rig.set_trigger(256), done());
        EXPECT_EQ(rig.set_trigger(1), done("AMD N", flag | 0x10));
        EXPECT_FALSE(captures_line_by_line(rig, width));

        rig.refuse("TMD");
        EXPECT_EQ(rig.set_trigger(128), failed(unanswered, "AMD T; TMD E (3x)"));
        EXPECT_EQ(rig.trigger(), 256);
        EXPECT_TRUE(captures_line_by_line(rig, width));
    }
}

TEST(LineLength, GainIsHeldToItsRangeAndThereIsNoOffset) {
    for (const auto& [model, max] : {std::pair{k7140, 1.0F}, {k6652_03f, 15.0F}}) {
        SCOPED_TRACE(model);
        rig rig{model};
        EXPECT_EQ(rig.inquire(SIVO_FEATURE_GAIN), (feature_range{0x10002, 0, max, 1, 0}));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, 1), done("CEG 1"));
        EXPECT_EQ(rig.set_feature(SIVO_FEATURE_GAIN, max + 1), failed(unhandled));
        EXPECT_EQ(rig.inquire(SIVO_FEATURE_OFFSET), std::nullopt);
    }
}

TEST(K7140, ExposureIsFramesOfAFixedLineOrTheLineItself) {
    constexpr double frame = 807 * 530 / 36e6;
    constexpr double tdi_step = 512 / 36e6;
    rig rig{k7140, {.values = {{"HLN", "900"}}}};
    EXPECT_DOUBLE_EQ(rig.exposure(), 0.01325);
    expect_exposure_range(rig, frame, 16 * frame, frame, {});
    expect_exposures(rig, {{0.05, "HLN 807; FBL 5", 5 * frame},
                           {1, "FBL 16", 16 * frame},
                           {1e300, "", 16 * frame},
                           {-1, "FBL 1", frame}});
    rig.refuse("FBL");
    EXPECT_EQ(rig.set_exposure(0.05), failed(unanswered, "FBL 5 (3x)"));

    rig.set_trigger(128);
    expect_exposure_range(rig, 780 * tdi_step, 65535 * tdi_step, tdi_step, {});
    expect_exposures(rig, {{0.02, "HLN 1407", 1407 * tdi_step},
                           {0.001, "HLN 780", 780 * tdi_step},
                           {0, "HLN 780", 780 * tdi_step},
                           {1e300, "HLN 65535", 65535 * tdi_step}});
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_EXPOSURE, 0.02F), done("HLN 1407", 0x10));
}

TEST(K7140, HasAPolarityButNoBinning) {
    rig rig{k7140};
    EXPECT_EQ(rig.set_binning(1), failed(unsupported));
    EXPECT_EQ(rig.set_polarity(2), failed(invalid));
    EXPECT_EQ(rig.set_polarity(1), done("ATP P", 0x20));
    rig.refuse("ATP");
    EXPECT_EQ(rig.set_polarity(0), failed(unanswered, "ATP N (3x)"));
    EXPECT_EQ(rig.polarity(), 1);
}

TEST(K7140, VerticalBinningLengthensALineThatIsTooShort) {
    rig rig{k7140, {.values = {{"AMD", "T"}, {"HLN", "600"}}}};
    for (const auto& [binning, length] : std::map<int, int>{{1, 696}, {2, 708}, {4, 732}, {8, 780}}) {
        EXPECT_EQ(rig.set_block(raw_block(own_block, 64).put(32, 0x8, binning)),
                  reported(0x8, "SVB " + std::to_string(binning), 0x10));
        EXPECT_DOUBLE_EQ(rig.exposure(), length * 512 / 36e6);
    }
    EXPECT_EQ(rig.set_block(raw_block(own_block, 64).put(32, 0x8, 1)), reported(0x8, "SVB 1"));
}

std::vector<field_case> shared_fields_and(std::vector<field_case> own) {
    own.insert(own.end(), {{16, 0x1, 'T', "AMD T", 0xB2, always},
                           {24, 0x4, 'I', "TMD I", 0x30, always},
                           {28, 0x20, 3, "FBL 3", 0x10, always},
                           {32, 0x8, 2, "SVB 2", 0, always},
                           {36, 0x10, 2000, "HLN 2000", 0x10, always},
                           {40, 0x40, 1, "CEG 1", 0, always},
                           {44, 0x80, 7, "TPS 7", 0, always}});
    return own;
}

TEST(K7140, Block) {
    const auto fields = shared_fields_and({{48, 0x400, 'P', "ATP P", 0, always},
                                           {52, 0x800, 'D', "ESC D", 0, always},
                                           {56, 0x1000, "ABCDEFG", "UNQ 1,ABCDEFG", 0, always}});
    rig rig{k7140};
    expect_fields(rig, own_block, 64, fields);
    auto all = block_of(own_block, 64, fields).put(20, ~0U, 'N');
    EXPECT_EQ(
        rig.set_block(all),
        reported(0x1EFD,
                 "AMD T; TMD I; SVB 2; HLN 2000; FBL 3; CEG 1; TPS 7; ATP P; ESC D; UNQ 1,ABCDEFG; TSC C",
                 0xB2));
    EXPECT_EQ(rig.get_block(all), reported(0x1CFD));

    const auto unterminated = raw_block(own_block, 64, 0x1000);
    EXPECT_EQ(rig.set_block(unterminated), reported(0));
    EXPECT_EQ(rig.set_block(raw_block(own_block, 60).put(56, 0x1000, "A")), reported(0));
}

TEST(K6652_03F, Block) {
    const auto fields = shared_fields_and({{20, 0x2, 'N', "NMD N", 0x10, always}});
    rig rig{k6652_03f};
    expect_fields(rig, own_block, 64, fields);
    auto all = block_of(own_block, 64, fields).put(48, ~0U, 'P');
    EXPECT_EQ(rig.set_block(all),
              reported(0x2FF, "AMD T; NMD N; TMD I; SVB 2; HLN 2000; FBL 3; CEG 1; TPS 7; TSC C", 0xB2));
    EXPECT_EQ(rig.get_block(all), reported(0xFF));
}

TEST(K6652_03F, OpensOnlyWithALongLineAndFrameBlanking) {
    const rig_options unfit{.values = {{"HLN", "1499"}, {"NMD", "N"}}, .start = stage::initialised};
    EXPECT_THAT(rig(k6652_03f, unfit).open().sent, testing::EndsWith("?TPS; HLN 1500; NMD F"));
    for (const char* command : {"HLN", "NMD"}) {
        rig rig{k6652_03f, unfit};
        rig.refuse(command);
        EXPECT_FALSE(rig.open().ok) << command;
    }
}

TEST(K6652_03F, Exposure) {
    constexpr double frame = 2000 * 512 / 36e6;
    rig rig{k6652_03f, {.values = {{"HLN", "2000"}}}};
    expect_exposure_range(rig, frame, 100 * frame, frame, frame);
    expect_exposures(rig, {{0.1, "FBL 4", 4 * frame}, {0.11, "", 4 * frame}, {10, "FBL 351", 351 * frame}});

    // A capture puts the camera back into frame blanking, and then it has an exposure again.
    rig.set_block(raw_block(own_block, 64).put(20, 0x2, 'N'));
    EXPECT_EQ(rig.exposure(), 0);
    EXPECT_EQ(rig.snap({.width = 512, .height = 512, .depth = 10}), done("NMD F"));
    EXPECT_DOUBLE_EQ(rig.exposure(), 351 * frame);

    rig.set_trigger(128);
    expect_exposures(rig, {{0.03, "", 0}});
    rig.set_trigger(256);
    expect_exposures(rig, {{0.01, "HLN 1500", 0.75 * frame},
                           {0.03, "HLN 2109", 2109 * 512 / 36e6},
                           {1e300, "HLN 3000", 1.5 * frame}});
    EXPECT_EQ(rig.snap({.width = 512, .height = 512, .depth = 10}), done());
    rig.refuse("HLN");
    EXPECT_EQ(rig.set_exposure(0.01), failed(refused, "HLN 1500 (3x)"));
}

// The time of a line length, and the time read back for it, give that length again: n periods of 36 MHz for
// each of the 512 lines.
TEST(LineLength, TimeOfALengthGivesThatLength) {
    const std::tuple<const char*, int, std::vector<int>> cases[] = {
        {k7140, 128, {784, 813, 1407}},
        {k6652_03f, 256, {1524, 1553, 2109}},
    };
    for (const auto& [model, trigger, lengths] : cases) {
        rig rig{model};
        rig.set_trigger(trigger);
        for (const int length : lengths) {
            const std::string sent = "HLN " + std::to_string(length);
            SCOPED_TRACE(sent);
            EXPECT_EQ(rig.set_exposure(length * 512 / 36e6), done(sent));
            EXPECT_EQ(rig.set_exposure(rig.exposure()), done(sent));
        }
    }
}

TEST(K6652_03F, ALineOfNoLengthFitsNoExposure) {
    rig rig{k6652_03f};
    rig.camera().inject({.kind = standin::fault_kind::garble, .garbled_reply = "HLN 0"});
    ASSERT_EQ(rig.set_block(raw_block(own_block, 64).put(36, 0x10, 0)).reported, 0x10U);
    EXPECT_EQ(rig.set_exposure(0.1), failed(invalid));
}

TEST(K6652_03F, OffersTheBoardsSoftwareTriggerYetRefusesIt) {
    rig rig{k6652_03f, {.registry = {{"trigger.source.software", "I"}}}};
    EXPECT_EQ(rig.capability(), 0xD000U);
    EXPECT_EQ(rig.set_trigger(32), failed(invalid));
    EXPECT_EQ(rig.set_polarity(0), failed(unsupported));
    EXPECT_EQ(rig.set_binning(1), done("", 0x81));
    EXPECT_EQ(rig.set_binning(2), failed(invalid));
}

} // namespace
} // namespace support
