// Snaps, sequences and waits.
#include "tests/grabber/grabber_fixture.h"

#include <numeric>

namespace svpcdig {
namespace {

using testing::ElementsAre;
using Capture = grabber_fixture;

std::vector<int> first_frames(int count) {
    std::vector<int> frames(static_cast<std::size_t>(count));
    std::iota(frames.begin(), frames.end(), 0);
    return frames;
}

TEST_F(Capture, SnapHoldsTheFirstFramesAndIsOverWhenTheWaiterWakes) {
    start();
    board::set_pace(board::pace::patient);
    board::set_frame_period(std::chrono::microseconds{1});
    const std::pair<int, const char*> rings[] = {
        {1, "Grab(3, 2)"}, {2, "Grab(4, 2)"}, {6, "Grab(8, 6)"}, {7, "Grab(3, -1)"}};
    for (const auto& [count, grab] : rings) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(grabber.alloc_frames(count));
        for (int again = 0; again < 3; ++again) {
            ASSERT_TRUE(grabber.capture_snap());
            ASSERT_TRUE(wait_for(count == 1 ? SIVO_EVENT_FRAME_READY : SIVO_EVENT_CYCLE_END));
            EXPECT_FALSE(grabber.is_capturing());
            EXPECT_FALSE(board::current_status().grabbing);
            EXPECT_EQ(grabber.get_transfer_info().count, count);
            EXPECT_EQ(ring_contents(), first_frames(count));
            EXPECT_THAT(calls("Grab("), ElementsAre(grab));
        }
    }
}

} // namespace
} // namespace svpcdig
