// Snaps, sequences and waits.
#include "tests/grabber/grabber_fixture.h"

#include <future>
#include <numeric>

namespace svpcdig {
namespace {

using testing::ElementsAre;
using Capture = grabber_fixture;

// Frames are numbered from 0 within a capture, so this is what a ring holds after one round.
std::vector<int> first_frames(int count) {
    std::vector<int> frames(static_cast<std::size_t>(count));
    std::iota(frames.begin(), frames.end(), 0);
    return frames;
}

TEST_F(Capture, SnapHoldsTheFirstFramesAndIsOverWhenTheWaiterWakes) {
    start();
    board::set_pace(board::pace::patient);
    board::set_frame_period(std::chrono::microseconds{1});
    // Up to six frames the ring itself is given to the board, with two buffers more than frames.
    // Seven frames go through three buffers and are copied, and the grab is then endless (-1).
    const std::pair<int, const char*> rings[] = {
        {1, "Grab(3, 2)"}, {2, "Grab(4, 2)"}, {6, "Grab(8, 6)"}, {7, "Grab(3, -1)"}};
    for (const auto& [count, grab] : rings) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(grabber.alloc_frames(count));
        // Repeating shows that a snap leaves nothing behind that would end or spoil the next.
        for (int again = 0; again < 3; ++again) {
            ASSERT_TRUE(grabber.capture_snap());
            // The checks follow the wake at once, without polling: the capture must be over before
            // the event is signalled. A ring of one is awaited by its frame, the others by the end
            // of the cycle.
            ASSERT_TRUE(wait_for(count == 1 ? SIVO_EVENT_FRAME_READY : SIVO_EVENT_CYCLE_END));
            EXPECT_FALSE(grabber.is_capturing());
            EXPECT_FALSE(board::current_status().grabbing);
            EXPECT_EQ(grabber.get_transfer_info().count, count);
            EXPECT_EQ(ring_contents(), first_frames(count));
            EXPECT_THAT(calls("Grab("), ElementsAre(grab));
        }
    }
}

TEST_F(Capture, SequenceGoesRoundTheRingAndStartsAfresh) {
    start();
    for (const int count : {3, 8}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(grabber.alloc_frames(count));
        // In the second round this shows that an allocation forgets the frames of the capture
        // before it.
        EXPECT_EQ(grabber.get_transfer_info().newest, -1);
        ASSERT_TRUE(grabber.capture_sequence());
        // One frame more than two rounds, so that the newest lies in slot 0 again.
        ASSERT_TRUE(board::step(2 * count + 1));
        EXPECT_TRUE(grabber.is_capturing());
        EXPECT_EQ(grabber.get_transfer_info().newest, 0);
        EXPECT_EQ(grabber.get_transfer_info().count, 2 * count + 1);
        std::vector<int> expected = first_frames(count);
        // With a ring of 3, frames 0 to 6 arrive: slot 0 holds 6, and slots 1 and 2 still hold 4
        // and 5 from the second round.
        for (int& frame : expected)
            frame += frame == 0 ? 2 * count : count;
        EXPECT_EQ(ring_contents(), expected);

        // Neither the events nor the frames of the running capture pass for those of the next.
        ASSERT_TRUE(grabber.capture_sequence());
        int events = SIVO_EVENT_FRAME_READY | SIVO_EVENT_CYCLE_END;
        EXPECT_EQ(error_of(grabber.wait_capture_event(events, 1, nullptr)), SIVO_ERR_TIMEOUT);
        ASSERT_TRUE(board::step());
        EXPECT_EQ(grabber.get_transfer_info().count, 1);
        EXPECT_EQ(ring_contents()[0], 0);
        // Slot 1 still has an image of the earlier capture, but the running one has not filled it
        // yet, so it must not be handed out.
        EXPECT_EQ(error_of(grabber.lock_data(1)), SIVO_ERR_BUSY);

        grabber.idle();
        EXPECT_FALSE(grabber.is_capturing());
        EXPECT_FALSE(board::current_status().grabbing);
    }
}

TEST_F(Capture, LockedFrameStaysWholeWhileTheRingIsOverwritten) {
    start();
    // Direct mode, copy mode, and copy mode with a ring of one frame, which is too large to map three times.
    const std::pair<int, sivo_size> rings[] = {{1, {16, 4}}, {3, {16, 4}}, {7, {16, 4}}, {1, {4000, 1750}}};
    for (const auto& [count, size] : rings) {
        SCOPED_TRACE(testing::Message() << count << " of width " << size.width);
        configure(16, size.width, size.height);
        ASSERT_TRUE(grabber.alloc_frames(count));
        ASSERT_TRUE(grabber.capture_sequence());
        // The newest of two frames has the number 1, which the locked image must go on showing.
        ASSERT_TRUE(board::step(2));
        const auto image = grabber.lock_data(SIVO_NEWEST_FRAME);
        ASSERT_TRUE(image);

        // Enough to write over each slot at least twice. With a ring of 3, nine frames follow the
        // locked one, and then the next capture writes six more.
        ASSERT_TRUE(board::step(2 * count + 3));
        ASSERT_TRUE(grabber.capture_sequence());
        ASSERT_TRUE(board::step(count + 3));
        EXPECT_EQ(frame_number(*image, size), 1);

        const auto newest = grabber.lock_data(SIVO_NEWEST_FRAME);
        ASSERT_TRUE(newest);
        // The new capture counts from 0 again, so its last of count + 3 frames is count + 2.
        EXPECT_EQ(frame_number(*newest, size), count + 2);
        grabber.unlock_data();
    }
}

TEST_F(Capture, FailuresAreReportedAndKeepTheFrames) {
    EXPECT_EQ(error_of(grabber.capture_snap()), SIVO_ERR_NOT_READY);
    start();
    // A started board is not enough: without allocated frames there is nothing to capture into.
    EXPECT_EQ(error_of(grabber.capture_sequence()), SIVO_ERR_NOT_READY);
    ASSERT_TRUE(grabber.alloc_frames(2));
    ASSERT_TRUE(snap());

    board::set_fault(board::fault::grab);
    EXPECT_EQ(error_of(grabber.capture_snap()), SIVO_ERR_NO_RESOURCES);
    EXPECT_FALSE(grabber.is_capturing());
    // The failed snap must not have cleared or renumbered what the good one left.
    EXPECT_THAT(ring_contents(), ElementsAre(0, 1));

    // A board that falls silent for longer than the capture thread waits for it is heard again later.
    board::reset();
    board::set_fault(board::fault::delivery);
    ASSERT_TRUE(grabber.capture_snap());
    int events = SIVO_EVENT_FRAME_READY;
    // The 400 ms must outlast the capture thread's own wait for the board, or the case of a silent
    // board is not reached.
    EXPECT_EQ(error_of(grabber.wait_capture_event(events, 400, nullptr)), SIVO_ERR_TIMEOUT);
    board::set_fault(board::fault::delivery, false);
    // No new snap is made: the one begun before the silence goes on to its end.
    ASSERT_TRUE(wait_for(SIVO_EVENT_CYCLE_END));
    EXPECT_THAT(ring_contents(), ElementsAre(0, 1));
}

TEST_F(Capture, WaitReportsEachEventOnceAndAbortsFirst) {
    start();
    ASSERT_TRUE(grabber.alloc_frames(2));
    ASSERT_TRUE(grabber.capture_sequence());
    // Two steps fill the ring of two, so a ready frame and the end of a cycle are both pending for
    // the waits below.
    ASSERT_TRUE(board::step(2));

    platform::event abort{platform::reset_mode::automatic};
    // Gives the error, or else the one event that the wait left in events.
    const auto next = [&](int events, int timeout_ms) {
        const std::int32_t error = error_of(grabber.wait_capture_event(events, timeout_ms, abort.handle()));
        return error != 0 ? error : events;
    };
    const int all = grabber.get_wait_event_mask();
    EXPECT_EQ(all, 7);
    abort.set();
    // The abort wins over the pending events but does not use them up. Its automatic reset lets it
    // end just one wait.
    EXPECT_EQ(next(all, 1), SIVO_ERR_ABORTED);
    // Events that were not asked for do not wake this wait, and they stay pending for the next.
    EXPECT_EQ(next(SIVO_EVENT_FRAME_START, 1), SIVO_ERR_TIMEOUT);
    // Both frames are reported as one event, so the wait after it gets the end of the cycle.
    EXPECT_EQ(next(all, SIVO_WAIT_FOREVER), SIVO_EVENT_FRAME_READY);
    EXPECT_EQ(next(all, -2), SIVO_EVENT_CYCLE_END);
    EXPECT_EQ(next(all, 0), SIVO_ERR_TIMEOUT);

    auto endless_wait = std::async(std::launch::async, next, all, SIVO_WAIT_FOREVER);
    // Nothing else could end the wait without a limit; were the stop not to abort it, get would
    // hang.
    grabber.stop();
    EXPECT_EQ(endless_wait.get(), SIVO_ERR_ABORTED);
    ASSERT_TRUE(grabber.start());
    // Neither the abort by stop nor an old event may reach a wait after the restart.
    EXPECT_EQ(next(all, 1), SIVO_ERR_TIMEOUT);
}

} // namespace
} // namespace svpcdig
