// Many callers at once. The sanitizers judge most of it.
#include "platform/clock.h"
#include "tests/grabber/grabber_fixture.h"

#include <atomic>
#include <thread>

namespace svpcdig {
namespace {

class Stress : public grabber_fixture, public testing::WithParamInterface<board::pace> {
protected:
    static constexpr sivo_size size{64, 32};

    // Repeats the call on a thread of its own until the returned jthread is destroyed, which
    // requests the stop and joins. A call that has begun is finished first, so it must not block
    // for good.
    std::jthread keep_calling(std::function<void()> call) {
        return std::jthread{[call](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                call();
                platform::yield();
            }
        }};
    }
};

TEST_P(Stress, QuickCyclesWhileOthersWaitAndLock) {
    start(16, size.width, size.height);
    board::record_calls(false);
    board::set_pace(GetParam());
    board::set_frame_period(std::chrono::microseconds{50});

    std::mutex closing; // `stop` frees even a locked frame, so the pixels are not looked at meanwhile
    std::atomic<int> whole = 0, torn = 0;
    // Declared after the mutex and the counters, so the threads are joined before these go away,
    // also when an ASSERT leaves the test early.
    const std::jthread callers[] = {
        keep_calling([&] {
            int events = SIVO_EVENT_FRAME_READY;
            if (!grabber.wait_capture_event(events, 5, nullptr))
                return platform::sleep_ms(1);
            // Held from the lock to the unlock, while the pixels are compared; the main thread
            // takes the same mutex around `stop`.
            const std::scoped_lock open{closing};
            if (const auto image = grabber.lock_data(grabber.get_transfer_info().newest)) {
                ++(frame_number(*image, size) >= 0 ? whole : torn);
                grabber.unlock_data();
            }
        }),
        keep_calling([&] {
            grabber.lock_bits(0);
            grabber.unlock_bits();
            grabber.set_bits_output_lut_range(200, 0);
            grabber.fire_trigger();
            // The geometry is the one already set, so the call takes its turn among the others
            // without changing the layout of the ring.
            grabber.set_frame_geometry({.width = size.width, .height = size.height});
            platform::sleep_ms(1);
        }),
    };

    // The other threads may hold a frame just now, and then allocating and freeing report busy.
    // That alone is retried; another error ends the loop and fails the test.
    const auto once_unlocked = [&](auto operation) {
        std::int32_t error;
        while ((error = error_of(operation())) == SIVO_ERR_BUSY)
            platform::yield();
        return error == 0;
    };
    // Going on until one whole frame has been seen keeps the final check on `torn` from passing
    // without a single comparison.
    for (int cycle = 0; cycle < 60 || whole == 0; ++cycle) {
        // With two spare buffers, 1 and 3 frames let the board fill the ring itself, while 9
        // exceed its eight buffers and go through three.
        const int count = std::array{1, 3, 9}[static_cast<std::size_t>(cycle % 3)];
        ASSERT_TRUE(once_unlocked([&] { return grabber.alloc_frames(count); }));
        ASSERT_TRUE(grabber.capture_sequence());
        // Half of the cycles stop the sequence first; in the others the snap has to replace a
        // running one.
        if (cycle % 2 == 0)
            grabber.idle();

        // A start right after a stop is never lost, and counts only its own frames.
        ASSERT_TRUE(grabber.capture_snap());
        ASSERT_TRUE(wait_for(SIVO_EVENT_CYCLE_END));
        ASSERT_FALSE(grabber.is_capturing());
        ASSERT_EQ(grabber.get_transfer_info().count, count);

        // This sequence is left running on purpose: it meets `stop` in cycles 0, 4, 8, free_frames
        // in 1, 5, 9, and the next allocation in the rest.
        ASSERT_TRUE(grabber.capture_sequence());
        ASSERT_TRUE(wait_for(SIVO_EVENT_CYCLE_END));
        if (cycle % 4 == 0) {
            const std::scoped_lock close{closing};
            grabber.stop();
            // Allocation is refused after `stop`, so the next cycle needs the grabber started
            // again.
            ASSERT_TRUE(grabber.start());
        } else if (cycle % 4 == 1) {
            ASSERT_TRUE(once_unlocked([&] { return grabber.free_frames(); }));
        }
    }
    EXPECT_EQ(torn, 0);
}

TEST_P(Stress, AnyOperationMayMeetAnyOther) {
    // Rows of 65 pixels are stored with padding, so locking for data has to copy as well.
    start(16, size.width + 1, size.height);
    board::record_calls(false);
    board::set_pace(GetParam());
    board::set_frame_period(std::chrono::microseconds{50});

    // Results are ignored, since any of these may rightly fail, depending on what the other
    // threads have just done.
    const std::function<void()> operations[] = {
        [&] { grabber.start(); },         [&] { grabber.alloc_frames(2); },
        [&] { grabber.capture_snap(); },  [&] { grabber.lock_data(SIVO_NEWEST_FRAME); },
        [&] { grabber.alloc_frames(7); }, [&] { grabber.capture_sequence(); },
        [&] { grabber.lock_bits(0); },    [&] { grabber.set_board_trigger(false); },
        [&] { grabber.unlock_data(); },   [&] { grabber.idle(); },
        [&] { grabber.unlock_bits(); },   [&] { grabber.capture_sequence(); },
        [&] { grabber.free_frames(); },   [&] { grabber.stop(); },
    };
    {
        std::vector<std::jthread> callers;
        // Different starting points in the same list make different operations coincide. The end
        // of the block joins all three threads.
        for (std::size_t first : {0u, 3u, 7u})
            callers.emplace_back([&, first] {
                for (std::size_t step = first; step < 200; ++step) {
                    operations[step % std::size(operations)]();
                    platform::sleep_ms(1);
                }
            });
    }

    // Clears whatever ring, capture or lock the threads left behind. A plain snap must then work
    // as on a new grabber.
    grabber.stop();
    board::set_pace(board::pace::stepped);
    start();
    ASSERT_TRUE(grabber.alloc_frames(2) && snap());
    EXPECT_THAT(ring_contents(), testing::ElementsAre(0, 1));
}

INSTANTIATE_TEST_SUITE_P(, Stress, testing::Values(board::pace::patient, board::pace::real_time),
                         [](const auto& each) {
                             return each.param == board::pace::patient ? "Patient" : "RealTime";
                         });

} // namespace
} // namespace svpcdig
