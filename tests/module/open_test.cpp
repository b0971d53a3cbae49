// Opening and closing, and what a camera says of itself.
#include "tests/module/calls.h"

namespace support {
namespace {

constexpr auto open_failed = 0x80001001;

TEST(Open, AFailedOpenUndoesWhatItStarted) {
    rig rig{plain_camera, {.start = stage::initialised}};
    for (const auto fault : {board::fault::creation, board::fault::memory_lock, board::fault::camera_port}) {
        board::set_fault(fault);
        EXPECT_EQ(rig.open(), failed(open_failed));
        EXPECT_EQ(board::current_status().open_boards, 0);
        board::set_fault(fault, false);
    }

    rig.refuse("?SAG");
    EXPECT_EQ(rig.open(), failed(open_failed, "?AET; ?SAG (3x)"));
    EXPECT_EQ(board::current_status().open_boards, 0);
    EXPECT_EQ(rig.handle(), nullptr);

    rig.heal();
    EXPECT_EQ(rig.open(), done(queries("AET, SAG, CEO, SMD, SPX")));
    EXPECT_EQ(rig.snap({640, 480}), done());
}

TEST(Open, ASecondOpenFailsAndTheCaptureRunsOn) {
    rig rig{plain_camera};
    ASSERT_TRUE(start_capture(rig, SIVO_CAPTURE_SEQUENCE, 3));
    EXPECT_EQ(rig.open(), failed(open_failed));
    EXPECT_EQ(rig.status(), SIVO_STATUS_BUSY);
    EXPECT_TRUE(next_event(rig) && next_event(rig) && next_event(rig));
    EXPECT_EQ(rig.set_feature(SIVO_FEATURE_OFFSET, 7), done("CEO 7"));
}

TEST(Open, ClosingGivesEverythingBackAndReopeningAsksTheCameraAgain) {
    rig rig{plain_camera};
    ASSERT_THAT(rig.set_subarray(8, 8, 64, 32), succeeds());
    ASSERT_TRUE(start_capture(rig, SIVO_CAPTURE_SEQUENCE, 3) && next_event(rig));
    void* top = nullptr;
    std::int32_t row_bytes = 0;
    ASSERT_EQ(call(rig, sivo_lockdata, &top, &row_bytes, SIVO_NEWEST_FRAME), done());

    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(rig.close(), done());
    EXPECT_EQ(board::current_status().open_boards, 0);
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
    EXPECT_EQ(rig.set_binning(2), failed(unanswered));
    EXPECT_EQ(call(rig, sivo_capture), failed(0x80000103));
    EXPECT_FALSE(call(rig, sivo_allocframe, 1).ok);
    EXPECT_FALSE(call(rig, sivo_lockdata, &top, &row_bytes, 0).ok);

    rig.camera().set_value("SMD", "S");
    rig.camera().set_value("SPX", "4");
    ASSERT_THAT(rig.open(), succeeds());
    EXPECT_EQ(rig.snap({160, 120}), done());
}

TEST(Open, ACameraFoundOnTheSoftwareTriggerGetsTheBoardsTrigger) {
    rig rig{"K6652-01", {.values = {{"AMD", "E"}, {"ESC", "I"}}}};
    ASSERT_EQ(rig.trigger(), SIVO_TRIGGER_SOFTWARE);
    ASSERT_TRUE(start_capture(rig, SIVO_CAPTURE_SNAP, 1));
    std::int32_t events = SIVO_EVENT_FRAME_READY;
    EXPECT_EQ(call(rig, sivo_wait, &events, 100, nullptr), failed(0x80000106));
    EXPECT_EQ(call(rig, sivo_extended, 0x400, nullptr, 0), done());
    EXPECT_TRUE(next_event(rig));
}

TEST(Strings, ComeFromTheBoardOrTheCameraWithoutOpening) {
    rig rig{plain_camera, {.version = "3.1b", .start = stage::initialised}};
    const char* const texts[] = {"CORECO PC-DIG", "COM1",     "Keldara", "K7083-41", "3.1b",
                                 "5.5",           "2.1.3.37", "2.1.3",   "untouched"};
    for (int id = 0x04000101; const char* text : texts)
        EXPECT_EQ(model_info(id++), text);
    EXPECT_EQ(rig.sent(), "");
}

TEST(Strings, FillTheBufferAndAlwaysEndInANul) {
    using namespace std::string_literals;
    rig rig{plain_camera};
    const std::tuple<int, int, std::string> cases[] = {
        {SIVO_STRING_MODEL, 10, "K7083-41\0\0#"s}, {SIVO_STRING_MODEL, 8, "K7083-4\0###"s},
        {SIVO_STRING_VENDOR, 3, "Ke\0########"s},  {SIVO_STRING_MODEL, 1, "\0##########"s},
        {SIVO_STRING_MODEL, 0, "###########"s},    {SIVO_STRING_VENDOR, -1, "###########"s},
    };
    for (const auto& [id, length, expected] : cases) {
        std::string text(11, '#');
        EXPECT_EQ(call(rig, sivo_getstring, id, text.data(), length), length > 0 ? done() : failed(invalid));
        EXPECT_EQ(text, expected);
    }
}

TEST(Capabilities, JoinTheCamerasWithTheBoards) {
    EXPECT_EQ(rig("K6652-01").capability(), 0x31306U);
    EXPECT_EQ(rig("K6652-01", {.registry = {{"01\\pccamlink.slot", 0}}}).capability(), 0x30306U)
        << "that board has no trigger to lend";

    rig rig{plain_camera};
    EXPECT_EQ(rig.capability(0), 0xEU) << "this camera takes no trigger";
    EXPECT_EQ(rig.capability(1), 0x2U);
    EXPECT_EQ(rig.capability(2), 0x1U);
    EXPECT_EQ(rig.capability(3), 0x7U);
    std::int32_t word = 77;
    EXPECT_EQ(call(rig, sivo_getcapability, &word, 4), failed(0));
    EXPECT_EQ(word, 77);

    EXPECT_EQ(rig.set_trigger(SIVO_TRIGGER_EDGE), failed(unsupported));
    EXPECT_EQ(rig.set_polarity(SIVO_POLARITY_POSITIVE), failed(unsupported));
    EXPECT_EQ(rig.trigger(), SIVO_TRIGGER_INTERNAL);
}

} // namespace
} // namespace support
