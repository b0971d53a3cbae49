// From the serial line to the board's exact pixels, through the built module.
#include "platform/event.h"
#include "tests/binaries/open_camera.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// One way to set up a capture: whose memory the frames use, how many the ring has, and how many
// buffers the board must then have registered.
struct ring {
    bool attached;
    int frames;
    int board_buffers; // 3 in copy mode
};

struct Capture : open_camera, testing::WithParamInterface<ring> {
    // A failed assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    // Precapture comes before the ring, and the ring before the capture.
    void start_stepped(int mode) {
        board::set_pace(board::pace::stepped);
        ASSERT_TRUE(open());
        ASSERT_TRUE(LOADED(sivo_precapture)(camera, mode));
        ASSERT_TRUE(GetParam().attached ? attach() : LOADED(sivo_allocframe)(camera, frames));
        EXPECT_EQ(board::current_status().registered_buffers, GetParam().board_buffers);
        ASSERT_TRUE(LOADED(sivo_capture)(camera));
    }

    bool attach() {
        std::int32_t bytes = 0;
        LOADED(sivo_getdataframebytes)(camera, &bytes);
        // table keeps the raw addresses while memory owns the bytes. When memory grows it moves
        // the inner vectors, which leaves their data where it is, so addresses already in table
        // stay valid.
        for (int i = 0; i < frames; ++i)
            table.push_back(memory.emplace_back(bytes).data());
        // The size is that of the pointer table in bytes, 24 for three frames with 8-byte
        // pointers, and not that of the frames.
        return LOADED(sivo_attachbuffer)(camera, table.data(), frames * static_cast<int>(sizeof(void*)));
    }

    void expect_transferred(int count) {
        std::int32_t newest = 0, seen = 0;
        ASSERT_TRUE(LOADED(sivo_gettransferinfo)(camera, &newest, &seen));
        EXPECT_EQ(seen, count);
        // Frame numbers start at 0 and wrap round the ring: after 7 frames in a ring of 3, the
        // newest lies at 6 % 3 = 0.
        EXPECT_EQ(newest, (count - 1) % frames);
    }

    void expect_frame(int number) {
        const int index = number % frames;
        // An attached ring is read straight from the test's own memory, with two bytes a sample
        // and no row padding; an allocated one is locked and read through compare.
        EXPECT_EQ(GetParam().attached ? compare_frame(frame, number, SIVO_DATA_UINT16,
                                                      table[std::size_t(index)], 2 * frame.width)
                                      : compare(index, number),
                  "")
            << "frame " << number;
    }

    // Before the memory goes.
    void TearDown() override {
        // The base destructor closes too, but memory and table belong to this class and are
        // already destroyed by then.
        if (camera)
            LOADED(sivo_close)(camera);
    }

    const int frames = GetParam().frames;
    std::vector<std::vector<char>> memory;
    std::vector<void*> table;
};

TEST_P(Capture, ASnapFillsEachFrameOnce) {
    ASSERT_NO_FATAL_FAILURE(start_stepped(SIVO_CAPTURE_SNAP));
    ASSERT_TRUE(board::step(frames) && wait_for(SIVO_EVENT_CYCLE_END));
    expect_transferred(frames);
    for (int number = 0; number < frames; ++number)
        expect_frame(number);
    EXPECT_FALSE(board::current_status().grabbing);
    EXPECT_TRUE(GetParam().attached ? LOADED(sivo_releasebuffer)(camera) : LOADED(sivo_freeframe)(camera));
    EXPECT_EQ(board::current_status().registered_buffers, 0);
}

TEST_P(Capture, ASequenceGoesRoundTheRing) {
    // Two full rounds and one more frame: with 3 frames that is 7, so numbers 4, 5 and 6 must
    // remain, at indexes 1, 2 and 0.
    const int total = 2 * frames + 1;
    ASSERT_NO_FATAL_FAILURE(start_stepped(SIVO_CAPTURE_SEQUENCE));
    ASSERT_TRUE(board::step(1) && wait_for(SIVO_EVENT_FRAME_READY));
    expect_transferred(1);
    expect_frame(0);

    ASSERT_TRUE(board::step(total - 1) && LOADED(sivo_idle)(camera));
    expect_transferred(total);
    for (int number = total - frames; number < total; ++number)
        expect_frame(number);
}

INSTANTIATE_TEST_SUITE_P(Rings, Capture,
                         testing::Values(ring{false, 3, 5}, ring{false, 7, 3}, ring{true, 3, 3},
                                         ring{true, 9, 3}),
                         [](const auto& each) {
                             return std::string{each.param.attached ? "Attached" : "Allocated"} +
                                    (each.param.frames > each.param.board_buffers ? "Copied" : "Direct");
                         });

using Session = open_camera;

void SIVO_CALL ignore_traffic(std::int32_t, const void*, std::int32_t, void*) {}

TEST_F(Session, SettingsCrossTheLineAndShapeTheFrameAlsoAfterReopening) {
    ASSERT_TRUE(open());
    auto opening = line->take_traffic();
    // Just the first two commands matter here. If fewer were sent, resize would add empty strings
    // and the match would fail.
    opening.resize(2);
    EXPECT_THAT(opening, ElementsAre("?CAI T", "?VER"));

    ASSERT_TRUE(LOADED(sivo_setbinning)(camera, 4));
    EXPECT_THAT(line->take_traffic(), ElementsAre("SPX 4", "SMD S"));
    // A quarter of 1344 by 1024 each way.
    frame = {.width = 336, .height = 256};
    EXPECT_EQ(snap(), "");

    sivo_camera_handle second{};
    EXPECT_FALSE(LOADED(sivo_open)(&second, 0, nullptr));
    EXPECT_EQ(last_error(), SIVO_ERR_OPEN_FAILED);
    ASSERT_TRUE(LOADED(sivo_close)(camera) && LOADED(sivo_open)(&camera, 0, nullptr));
    // frame still has the binned size, so the setting has to outlive the close.
    EXPECT_EQ(snap(), "");
    EXPECT_THAT(line->take_rejected(), ElementsAre());
}

TEST_F(Session, AnIdleOpenCameraOutlastsTheFreeingOfItsLibrary) {
    ASSERT_TRUE(open() && use_small_frames());
    api.unload();
    ASSERT_TRUE(api.load("svpcdig"));
    EXPECT_EQ(snap(), "");
}

TEST_F(Session, ACallbackCanStillBeRemovedOnceTheSlotHasLostItsCamera) {
    ASSERT_TRUE(open());
    LOADED(sivo_close)(camera);
    platform::event gate{platform::reset_mode::manual};
    port_callback watcher{0, gate.handle(), ignore_traffic, nullptr};
    ASSERT_TRUE(LOADED(sivo_extended)(camera, SIVO_EXT_ADD_CALLBACKS, &watcher, sizeof watcher));

    // With the camera's answer to CAI T changed, sivo_init has to fail; the handle of the closed
    // camera must still serve to remove the callback.
    line->set_value("CAI T", "K9");
    EXPECT_FALSE(LOADED(sivo_init)(nullptr, nullptr, nullptr));
    EXPECT_TRUE(LOADED(sivo_extended)(camera, SIVO_EXT_REMOVE_CALLBACKS, &watcher, sizeof watcher));
}

TEST_F(Session, RawWritesReachThePortAndBadRecordsDoNot) {
    ASSERT_TRUE(open());
    line->take_traffic();
    for (port_write_record record : {port_write_record{nullptr, 1}, {"CEG 1\r", -1}}) {
        EXPECT_FALSE(LOADED(sivo_extended)(camera, SIVO_EXT_PORT_WRITE, &record, sizeof record));
        EXPECT_EQ(last_error(), SIVO_ERR_INVALID_PARAMETER);
    }
    port_write_record record{"CEG 7\r", 6};
    EXPECT_TRUE(LOADED(sivo_extended)(camera, SIVO_EXT_PORT_WRITE, &record, 0));
    // Its reply may still be on the way, and must not fail the next command.
    EXPECT_TRUE(LOADED(sivo_settriggerpolarity)(camera, SIVO_POLARITY_POSITIVE));
    // The traffic was taken once before the refused records, so CEG 7 in first place shows that
    // neither of them sent anything.
    EXPECT_EQ(line->take_traffic().at(0), "CEG 7");
}

} // namespace
