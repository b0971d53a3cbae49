// Opening and closing, and what a camera says of itself.
#include "tests/module/calls.h"

namespace support {
namespace {

constexpr auto open_failed = 0x80001001;

// A sub-array block, in binned pixels.
raw_block subarray(int hpos, int vpos, int hsize, int vsize) {
    return raw_block(0xC00001E2, 32)
        .put(16, 0x1, hpos)
        .put(20, 0x2, vpos)
        .put(24, 0x4, hsize)
        .put(28, 0x8, vsize);
}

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

// Other software may leave a camera with a window that holds no whole binned pixel. It must still open, so
// that a caller can set a proper window; until then nothing can be allocated, captured or timed.
TEST(Open, ACameraLeftWithAnEmptyWindowOpensAndAnAreaPutsItRight) {
    constexpr std::uint32_t wx_block = 0xC00181E2, k6652_block = 0xC00181E7, k6204_7_block = 0xC00281E3;
    const struct {
        const char* model;
        standin::camera_values values;
        std::array<int, 4> empty; // the sub-array it reports, in binned pixels
        raw_block fix;            // a sub-array or the model's block
        std::string fix_sent;
        std::array<int, 2> frame;
        const char* exposure_sent = nullptr; // for a camera that takes a time whatever its window
    } cases[] = {
        // Binning 8, and seven rows: not one binned row.
        {"K2315-31-12WX",
         {{"SMD", "A"}, {"SPX", "8"}, {"SVO", "0"}, {"SVW", "7"}},
         {0, 0, 168, 0},
         subarray(0, 0, 168, 128),
         "SVW 1024",
         {168, 128}},
        {"K2315-31-12WX",
         {{"SMD", "A"}, {"SPX", "2"}, {"SVW", "-8"}},
         {0, 0, 672, 0},
         raw_block(wx_block, 36).put(28, 0x10000, 64),
         "SVW 64",
         {672, 32}},
        {"K6204-71",
         {{"SMD", "A"}, {"SVW", "0"}},
         {0, 0, 640, 0},
         subarray(0, 0, 640, 480),
         "SVW 480",
         {640, 480}},
        {"K6204-71",
         {{"SMD", "A"}, {"SVW", "-480"}},
         {0, 0, 640, 0},
         raw_block(k6204_7_block, 80).put(52, 0x200, 0).put(56, 0x400, 240),
         "SVW 8; SVO 0; SVW 240",
         {640, 240}},
        // Binning 2 is the camera's own at power-on.
        {"K6652-01",
         {{"SMD", "A"}, {"SVW", "0"}},
         {0, 0, 672, 0},
         subarray(0, 0, 672, 512),
         "SVW 1024",
         {672, 512}},
        {"K6652-01",
         {{"SMD", "A"}, {"SHW", "-16"}},
         {0, 0, 0, 512},
         raw_block(k6652_block, 36).put(20, 0x2, 1344),
         "SHW 1344",
         {672, 512}},
        // Other cameras with a window of their own, which the same rule lets open.
        {"K2315-31-12YZ",
         {{"SMD", "A"}, {"SVW", "0"}},
         {0, 0, 2000, 0},
         subarray(0, 0, 2000, 1312),
         "SVW 2624",
         {2000, 1312}},
        {"K2315-36YZ",
         {{"SMD", "A"}, {"SVW", "0"}},
         {0, 0, 2000, 0},
         subarray(0, 0, 2000, 1312),
         "SVW 2624",
         {2000, 1312}},
        // Binning 1 in its sub-array mode, where an area lies in the upper 512 rows.
        {"K5138-12",
         {{"SMD", "A"}, {"SVW", "0"}},
         {0, 0, 1280, 0},
         subarray(0, 0, 1280, 512),
         "SVW 512",
         {1280, 512}},
        // A scan mode that the driver does not know gives no window, and the whole sensor ends it.
        {"K3460-10",
         {{"SMD", "X"}},
         {0, 0, 0, 0},
         subarray(0, 0, 1024, 1024),
         "SMD N",
         {1024, 1024},
         "AET 10MS"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.model + (" with " + each.fix_sent));
        // The grabber had a proper window before, which must not be taken for the empty one.
        rig rig{each.model};
        ASSERT_THAT(rig.close(), succeeds());
        for (const auto& [name, value] : each.values)
            rig.camera().set_value(name, value);
        ASSERT_THAT(rig.open(), succeeds());
        EXPECT_EQ(rig.subarray(), each.empty);
        // A frame of the window that the camera has, not of the one it had before.
        EXPECT_EQ(rig.data_size(), (std::array{each.empty[2], each.empty[3]}));
        int frame_bytes = -1;
        ASSERT_EQ(sivo_getdataframebytes(rig.handle(), &frame_bytes), 1);
        EXPECT_EQ(frame_bytes, 0);
        EXPECT_GE(rig.exposure(), 0); // a window of fewer than no rows has no rows, not a negative time

        EXPECT_EQ(call(rig, sivo_allocframe, 1), failed(SIVO_ERR_NO_MEMORY));
        EXPECT_EQ(call(rig, sivo_capture), failed(SIVO_ERR_NOT_READY));
        EXPECT_EQ(rig.set_exposure(0.01),
                  each.exposure_sent ? done(each.exposure_sent, SIVO_UPDATE_EXPOSURE) : failed(invalid));
        ASSERT_EQ(call(rig, sivo_freeframe), done()); // a stable camera may be given buffers
        std::vector<std::uint16_t> memory(640 * 480);
        void* table[1] = {memory.data()};
        EXPECT_EQ(call(rig, sivo_attachbuffer, table, static_cast<int>(sizeof table)),
                  failed(SIVO_ERR_NO_MEMORY));
        EXPECT_EQ(board::current_status().registered_buffers, 0);

        const outcome fixed = rig.set_block(each.fix);
        EXPECT_TRUE(fixed.ok);
        EXPECT_EQ(fixed.sent, each.fix_sent);
        // The camera's exposure survived the empty window as it stands with this one from the start.
        {
            const double kept = rig.exposure();
            ASSERT_THAT(rig.close(), succeeds());
            ASSERT_THAT(rig.open(), succeeds());
            EXPECT_DOUBLE_EQ(rig.exposure(), kept);
        }
        EXPECT_TRUE(rig.set_exposure(0.01).ok);
        EXPECT_THAT(rig.snap({each.frame[0], each.frame[1]}), succeeds());
    }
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
