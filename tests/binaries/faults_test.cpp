// The built module while the things around it fail, and under callers who hurry.
#include "platform/clock.h"
#include "platform/event.h"
#include "tests/binaries/open_camera.h"
#include "tests/support/scratch_file.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace {

using Faults = open_camera;

TEST_F(Faults, APortThatDoesNotExistMeansNoCamera) {
    platform::registry_key::create(platform::registry_root::current_user, R"(Other\01)")
        .value()
        .write_string("comm.port", "COM77");
    ASSERT_TRUE(api.load("svpcdig"));
    std::int32_t count = -1;
    EXPECT_FALSE(LOADED(sivo_init)(nullptr, &count, "regpath=Other"));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(last_error(), SIVO_ERR_DRIVER_NOT_INSTALLED);
    // open() uses the settings under Lab, where this test writes no port, so the bad one does not
    // follow it.
    EXPECT_TRUE(open());
}

TEST_F(Faults, AnOpenThatFailsOnTheBoardOrTheLineCanBeRepeated) {
    board::set_fault(board::fault::creation);
    EXPECT_FALSE(open());
    EXPECT_EQ(last_error(), SIVO_ERR_OPEN_FAILED);
    board::set_fault(board::fault::creation, false);

    // The second failure is on the serial line, and the board must not stay open after it. The
    // first open() has already loaded and initialised the module, so sivo_open alone is repeated.
    line->inject({.command = "?SMD"});
    EXPECT_FALSE(LOADED(sivo_open)(&camera, 0, nullptr));
    EXPECT_EQ(board::current_status().open_boards, 0);
    line->heal();
    ASSERT_TRUE(LOADED(sivo_open)(&camera, 0, nullptr) && use_small_frames());
    EXPECT_EQ(snap(), "");
}

TEST_F(Faults, ABoardThatFailsOrFallsSilentIsReportedAndRecovers) {
    ASSERT_TRUE(open() && use_small_frames());
    board::limit_registration(0);
    EXPECT_FALSE(start(SIVO_CAPTURE_SEQUENCE, 3));
    EXPECT_EQ(last_error(), SIVO_ERR_FRAME_RING);
    board::reset();

    board::set_fault(board::fault::grab);
    EXPECT_FALSE(start(SIVO_CAPTURE_SEQUENCE, 3));
    EXPECT_EQ(last_error(), SIVO_ERR_NO_RESOURCES);
    board::reset();

    board::set_pace(board::pace::stepped);
    // Only sivo_capture is called: the mode and the ring of three from the failed start still
    // hold. Two steps give frames 0 and 1, hence the number 1 in the comparison below.
    ASSERT_TRUE(LOADED(sivo_capture)(camera) && board::step(2) && wait_for(SIVO_EVENT_FRAME_READY));
    board::set_fault(board::fault::delivery);
    board::set_pace(board::pace::patient);
    EXPECT_FALSE(
        wait_for(SIVO_EVENT_FRAME_READY, 400)); // longer than one of the module's waits for the board
    EXPECT_EQ(last_error(), SIVO_ERR_TIMEOUT);
    EXPECT_EQ(compare(SIVO_NEWEST_FRAME, 1), "");
    board::set_fault(board::fault::delivery, false);
    EXPECT_TRUE(wait_for(SIVO_EVENT_FRAME_READY));

    board::set_fault(board::fault::delivery);
    EXPECT_TRUE(LOADED(sivo_idle)(camera) && LOADED(sivo_freeframe)(camera));
    board::reset();
    EXPECT_EQ(snap(), "");
}

TEST_F(Faults, ClosingEndsAWaitForAFrameThatNeverComes) {
    board::set_fault(board::fault::delivery);
    ASSERT_TRUE(open() && use_small_frames() && start(SIVO_CAPTURE_SNAP, 1));
    // next_frame waits without a time limit, and the jthread joins at the end of the test, so a
    // close that left the wait running would hang the test there.
    const std::jthread waiter{[&] {
        EXPECT_FALSE(next_frame());
        EXPECT_EQ(last_error(), SIVO_ERR_ABORTED);
    }};
    platform::sleep_ms(50); // the outcome is the same if the wait begins only after the close
    EXPECT_TRUE(LOADED(sivo_close)(camera));
}

TEST_F(Faults, ATrafficLogThatCannotBeWrittenCostsNoCommand) {
    const support::scratch_file missing_folder;
    // On Linux /dev/full can be opened but refuses every write; the other path cannot even be
    // opened, as its folder is missing.
    for (const std::string& path : {missing_folder.path() + "/traffic.log", std::string{"/dev/full"}}) {
        line->replace(model);
        ASSERT_TRUE(open(path) && use_small_frames()) << path;
        // 64 is the width that use_small_frames asks for, so the command arrived in spite of the
        // log.
        EXPECT_EQ(line->value("SHW"), "64");
        EXPECT_EQ(snap(), "");
        LOADED(sivo_close)(camera);
    }
}

struct Hurry : open_camera {
    // Counts carriage returns and not calls, so a line counts once however it is split.
    static void SIVO_CALL count_lines(std::int32_t port_event, const void* data, std::int32_t length,
                                      void* user) {
        auto& self = *static_cast<Hurry*>(user);
        const std::string_view bytes{static_cast<const char*>(data), static_cast<std::size_t>(length)};
        (port_event == SIVO_PORT_SENT ? self.commands : self.replies) += std::ranges::count(bytes, '\r');
    }

    // Any frame of the board will do, but it must be one and the same from corner to corner.
    void read_newest_frame() {
        // Turns the top left sample back into a frame number that has the same pattern. Frame 2
        // adds 2 * 17 = 34 there; 34 * 241 = 8194, and 8194 * 17 % 4096 is 34 again. So 8194 is
        // not the true number, but it gives the same sample.
        constexpr int frames_per_count = 241; // the pattern climbs by 17 a frame, and 17 * 241 % 4096 == 1
        void* top = nullptr;
        std::int32_t row_bytes = 0;
        // Neither a timeout nor a refused lock is a failure here, because the main thread keeps
        // stopping the capture and freeing the ring meanwhile.
        if (!wait_for(SIVO_EVENT_FRAME_READY, 20) ||
            !LOADED(sivo_lockdata)(camera, &top, &row_bytes, SIVO_NEWEST_FRAME))
            return;
        const int number = *static_cast<const std::uint16_t*>(top) * frames_per_count;
        EXPECT_EQ(compare_frame(frame, number, SIVO_DATA_UINT16, top, row_bytes), "");
        // EXPECT_EQ does not return, so the lock is given back after a mismatch too.
        LOADED(sivo_unlockdata)(camera);
        ++frames_read;
    }

    void watch_and_adjust() {
        std::int32_t newest = 0, count = 0, status = 0;
        // The gain of 5 becomes the CEG 5 that the test looks for in the log at its end.
        feature_value_block gain{{sizeof gain, SIVO_ID_FEATURE, 0, 0}, SIVO_FEATURE_GAIN, 0, 5};
        EXPECT_TRUE(LOADED(sivo_gettransferinfo)(camera, &newest, &count) &&
                    LOADED(sivo_getstatus)(camera, &status) &&
                    LOADED(sivo_extended)(camera, SIVO_EXT_SET_GET_PARAMS, &gain, sizeof gain));
        platform::sleep_ms(5);
    }

    std::jthread keep_calling(void (Hurry::*call)()) {
        // A jthread asks for a stop and joins when it is destroyed; a call that has begun runs to
        // its end first.
        return std::jthread{[this, call](const std::stop_token& stop) {
            while (!stop.stop_requested())
                (this->*call)();
        }};
    }

    void TearDown() override { LOADED(sivo_close)(camera); }

    support::scratch_file log;
    platform::event gate{platform::reset_mode::manual};
    port_callback watcher{0, gate.handle(), count_lines, this};
    std::atomic<std::ptrdiff_t> commands = 0, replies = 0;
    std::atomic<int> frames_read = 0;
};

TEST_F(Hurry, QuickCyclesWhileOthersWaitReadAndAdjust) {
    board::set_frame_period(std::chrono::microseconds{500});
    // The watcher joins while the port is closed, or it might still hear of the reply before.
    ASSERT_TRUE(open(log.path()) && LOADED(sivo_close)(camera));
    gate.set();
    ASSERT_TRUE(LOADED(sivo_extended)(camera, SIVO_EXT_ADD_CALLBACKS, &watcher, sizeof watcher));
    // Drops the lines from before the watcher joined, so that both sides count from the same
    // point.
    line->take_traffic();
    ASSERT_TRUE(LOADED(sivo_open)(&camera, 0, nullptr) && use_small_frames());
    {
        const std::jthread others[] = {keep_calling(&Hurry::read_newest_frame),
                                       keep_calling(&Hurry::watch_and_adjust)};
        // 36 cycles meet each pairing of mode and ring size six times. On a slow machine the loop
        // goes on until a frame has been read.
        for (int cycle = 0; cycle < 36 || frames_read == 0; ++cycle) {
            constexpr int ring_sizes[] = {1, 4, 9};
            ASSERT_TRUE(start(cycle % 2 ? SIVO_CAPTURE_SNAP : SIVO_CAPTURE_SEQUENCE, ring_sizes[cycle % 3]));
            platform::sleep_ms(static_cast<std::uint32_t>(cycle % 5));
            ASSERT_TRUE(LOADED(sivo_idle)(camera));
            // Stops right after the start, on the ring that is already there.
            if (cycle % 4 == 0) {
                ASSERT_TRUE(LOADED(sivo_capture)(camera) && LOADED(sivo_idle)(camera));
            }
            // A reader may still be using the ring, so a busy answer is tried again; another error
            // ends the test.
            while (!LOADED(sivo_freeframe)(camera)) {
                ASSERT_EQ(last_error(), SIVO_ERR_BUSY);
                platform::sleep_ms(1);
            }
        }
    }
    LOADED(sivo_close)(camera);
    ASSERT_TRUE(LOADED(sivo_extended)(camera, SIVO_EXT_REMOVE_CALLBACKS, &watcher, sizeof watcher));

    const auto lines = std::ssize(line->take_traffic());
    EXPECT_EQ(commands, lines);
    EXPECT_EQ(replies, lines);
    EXPECT_THAT(log.contents(),
                testing::AllOf(testing::StartsWith("SIVOLOG"), testing::HasSubstr("CEG 5\r")));
}

} // namespace
