// sivo_init: its option string, the registry's settings, and how the camera is identified.
#include "module/core/option_list.h"
#include "tests/module/calls.h"

namespace support {
namespace {

using standin::fault_kind;
using settings = decltype(rig_options::registry);

TEST(Init, OptionsAreSplitAtBarsOutsideQuotes) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"regpath=R", "R"},
        {"x=1||REGPATH=R|regpath=S", "R"},
        {"regpath=|x=1", ""},
        {"regpath=a=b", "a=b"},
        {"regpath='a|b'c|d", "a|bc"},
        {"regpath=it''s|x", "it's"},
        {R"(regpath="a""b'|"|x)", R"(a"b'|)"},
        {R"("reg"path='open|to the end)", "open|to the end"},
        {"x='|regpath=R'", {}},
        {"regpaths=R|regpath| regpath=R", {}},
        {"|||", {}},
        {"", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(svpcdig::option_list{text}.value_of("regpath"), value) << text;
}

TEST(Init, TheRegistryIsReadOnlyWhereRegpathLeads) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(x=1|REGPATH='hkcu\Software\Rig\')", "left"},
        {R"(regpath=HKLM\Software\Rig)", "COM1"},
        {R"(path=Software\Rig)", "COM1"},
        {nullptr, "COM1"},
    };
    for (const auto& [options, camera_id] : cases) {
        const rig rig{plain_camera, {.registry = {{"01\\camera.id", "left"}}, .start = stage::powered}};
        std::int32_t count = -1;
        EXPECT_EQ(sivo_init(nullptr, &count, options), 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(model_info(SIVO_STRING_CAMERA_ID), camera_id);
    }
}

TEST(Init, TheCameraIdComesFromTheSlotsKeyUntilOpeningNamesThePort) {
    const std::pair<settings, std::string> cases[] = {
        {{{"01\\camera.id", std::string(63, 'x')}}, std::string(31, 'x')},
        {{{"01\\camera.id", "left"}, {"disable", 1}}, "left"},
        {{{"01\\camera.id", "left"}, {"01\\disable", 1}}, "COM1"},
        {{{"camera.id", "left"}, {"02\\camera.id", "right"}}, "COM1"},
    };
    for (const auto& [registry, camera_id] : cases) {
        rig rig{plain_camera, {.registry = registry, .start = stage::initialised}};
        EXPECT_EQ(model_info(SIVO_STRING_CAMERA_ID), camera_id);
        EXPECT_THAT(rig.open(), succeeds());
        EXPECT_EQ(model_info(SIVO_STRING_CAMERA_ID), "COM1");
    }
}

TEST(Init, ASlotsSettingsDefaultToTheModules) {
    const std::tuple<settings, bool, std::string> cases[] = {
        {{{"apiver", api_2_1_3}, {"trigger.source.software", "I"}}, true, "I"},
        {{{"01\\apiver", api_2_1_3}, {"01\\trigger.source.software", "D"}}, true, "D"},
        {{{"apiver", api_2_1_3},
          {"trigger.source.software", "I"},
          {"01\\apiver", 0},
          {"01\\trigger.source.software", "D"}},
         false,
         "D"},
    };
    for (const auto& [registry, resets_preset, source] : cases) {
        rig rig{"K2315-31-12QT", {.registry = registry, .start = stage::initialised}};
        EXPECT_EQ(rig.open().sent.starts_with("?CAI C; SHA F"), resets_preset);
        EXPECT_THAT(rig.set_trigger(SIVO_TRIGGER_SOFTWARE), succeeds());
        EXPECT_EQ(rig.camera().value("ESC"), source);
    }
}

TEST(Init, AWrongReplyGetsASecondChanceAndSilenceNone) {
    constexpr auto no_camera = 0x80000205;
    const std::pair<standin::fault, outcome> cases[] = {
        {{.command = "?CAI", .times = 1}, done("?CAI T (2x); ?VER")},
        {{.command = "?VER", .times = 1}, done("?CAI T; ?VER (2x)")},
        {{.command = "?CAI"}, failed(no_camera, "?CAI T (2x)")},
        {{.command = "?VER"}, failed(no_camera, "?CAI T; ?VER (2x)")},
        {{.kind = fault_kind::garble, .garbled_reply = "CAI TK7083-41"}, failed(no_camera, "?CAI T (2x)")},
        {{.kind = fault_kind::garble, .command = "?CAI", .garbled_reply = "CAI T K9"},
         failed(no_camera, "?CAI T; ?VER")},
        {{.kind = fault_kind::drop}, failed(no_camera, "?CAI T")},
        {{.kind = fault_kind::drop, .command = "?VER"}, failed(no_camera, "?CAI T; ?VER")},
    };
    for (const auto& [fault, expected] : cases) {
        rig rig{plain_camera, {.start = stage::powered}};
        rig.camera().inject(fault);
        EXPECT_EQ(rig.init(), expected);
        EXPECT_EQ(model_info(SIVO_STRING_MODEL), expected.ok ? plain_camera : "failed");
        EXPECT_EQ(board::current_status().open_boards, 0);

        rig.heal();
        EXPECT_EQ(rig.init(), done("?CAI T; ?VER")) << "the port was left open";
        EXPECT_THAT(rig.open(), succeeds());
    }
}

TEST(Init, OverlongIdentitiesAreCut) {
    const std::string tail(200, 'x');
    const rig rig{plain_camera, {.values = {{"CAI T", "K7083-4" + tail}, {"VER", tail}}}};
    EXPECT_EQ(model_info(SIVO_STRING_MODEL), "K7083-4" + tail.substr(0, 24));
    EXPECT_EQ(model_info(SIVO_STRING_CAMERA_VERSION), tail.substr(0, 31));
}

// The name's first letters after the NUL would make this a cooled K2315-36-7.
TEST(Init, IdentitiesEndAtTheirNul) {
    using namespace std::string_literals;
    const rig rig{"K2315-36-12", {.values = {{"CAI T", "K2315-36-7\0JB"s}, {"VER", "2.1\0x"s}}}};
    EXPECT_EQ(model_info(SIVO_STRING_MODEL), "K2315-36-7");
    EXPECT_EQ(model_info(SIVO_STRING_CAMERA_VERSION), "2.1");
    EXPECT_THAT(rig.parameter_ids(),
                testing::AllOf(testing::Contains(0xC00281EDU), testing::Not(testing::Contains(0xC00181E8U))));
}

TEST(Init, ASecondInitFindsANewCameraButLeavesAnOpenOneAlone) {
    rig rig{plain_camera};
    std::int32_t count = -1;
    EXPECT_EQ(rig.attempt([&] { return sivo_init(nullptr, &count, nullptr); }), failed(0x80000205));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sivo_uninit(nullptr, nullptr), 1);
    EXPECT_EQ(rig.snap({640, 480}), done());

    rig.close();
    rig.camera().replace(window_camera);
    ASSERT_THAT(rig.init(), succeeds());
    ASSERT_THAT(rig.open(), succeeds());
    EXPECT_THAT(rig.snap({1344, 1024}), succeeds());
}

TEST(Init, ASlotThatLostItsCameraGivesZerosAndDoesNothing) {
    rig rig{plain_camera};
    rig.close();
    rig.camera().set_value("CAI T", "K9");
    ASSERT_FALSE(rig.init().ok);
    EXPECT_EQ(call(rig, sivo_firetrigger), failed(unsupported));

    EXPECT_EQ(rig.exposure(), 0);
    EXPECT_EQ(rig.status(), 0);
    EXPECT_EQ(rig.data_type(), 0);
    EXPECT_EQ(rig.data_size(), (std::array{0, 0}));
    std::int32_t count = 0;
    EXPECT_EQ(call(rig, sivo_getframecount, &count), failed(0));
    EXPECT_EQ(rig.set_binning(2), failed(0));
    EXPECT_EQ(call(rig, sivo_capture), failed(0));
    EXPECT_EQ(rig.close(), done());
    EXPECT_EQ(rig.open(), failed(0x80000204));
}

} // namespace
} // namespace support
