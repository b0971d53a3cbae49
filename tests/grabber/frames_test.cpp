// Allocating, attaching, freeing and locking frames.
#include "tests/grabber/grabber_fixture.h"

#include <climits>

namespace svpcdig {
namespace {

using testing::ElementsAre;
using Frames = grabber_fixture;

// A caller's frames for the fixture's usual image.
struct callers_frames {
    static constexpr sivo_size size{16, 4};

    // The vector gets its full length before any address is taken, so the pointers in the table
    // stay good. A copy of the struct would still point into the frames of its source.
    explicit callers_frames(int count) : frames(static_cast<std::size_t>(count)) {
        for (auto& frame : frames)
            table.push_back(frame.data());
    }

    std::vector<std::array<std::uint16_t, size.width * size.height>> frames;
    std::vector<void*> table;
};

// Two spare buffers come on top of the frames asked for: 8 buffers of 2000 x 1312 x 2 bytes make
// the 41,984,000, and 1022 + 2 buffers of 4 MiB make the 2^32. Seven frames would need nine
// buffers, and although these are just 36,000,000 bytes, the board gets three.
TEST_F(Frames, TheBoardGetsTheRingOrThreeBuffers) {
    const struct {
        int width, height, count;
        std::int32_t error;
        int board_buffers;
    } cases[] = {
        {2000, 1000, 6, 0, 8},
        {2000, 1000, 7, 0, 3},
        {2000, 1312, 6, 0, 8}, // 41,984,000 bytes, the most that is mapped
        {2000, 1313, 6, 0, 3},
        {4000, 2624, 1, 0, 3},
        {4000, 2625, 1, SIVO_ERR_FRAME_RING, 0},
        {16, 4, 0, SIVO_ERR_FRAME_RING, 0},
        {16, 4, INT_MAX, SIVO_ERR_NO_MEMORY, 0},
        {2048, 1024, 1022, SIVO_ERR_NO_MEMORY, 0}, // exactly 2^32 bytes
        {max_extent, max_extent, 1, SIVO_ERR_NO_MEMORY, 0},
    };
    start();
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.count << " of " << each.width << " x " << each.height);
        configure(16, each.width, each.height);
        EXPECT_EQ(error_of(grabber.alloc_frames(each.count)), each.error);
        // A refused request leaves no ring at all, not even the one from the case before: 4000 x
        // 2625 follows a success and must still report 0 frames.
        EXPECT_EQ(grabber.get_frame_count(), each.error == 0 ? each.count : 0);
        EXPECT_EQ(board::current_status().registered_buffers, each.board_buffers);
    }
}

TEST_F(Frames, RingShrinksToWhatTheBoardTakes) {
    start();
    board::limit_registration(4);
    // Five frames ask for seven buffers. The board takes four, and less the two spare ones that
    // leaves a ring of two, which is why the snap delivers frames 0 and 1.
    ASSERT_TRUE(grabber.alloc_frames(5));
    ASSERT_TRUE(snap());
    EXPECT_THAT(ring_contents(), ElementsAre(0, 1));

    board::limit_registration(2);
    // Two buffers are too few either way: 5 frames would keep 2 - 2 = 0, and 20 frames need the
    // three. What was registered before the failure has to be given back.
    for (const int count : {5, 20}) {
        EXPECT_EQ(error_of(grabber.alloc_frames(count)), SIVO_ERR_FRAME_RING);
        EXPECT_EQ(board::current_status().registered_buffers, 0);
    }
    board::limit_registration(0);
    EXPECT_EQ(error_of(grabber.attach_buffers(callers_frames{2}.table)), SIVO_ERR_NO_MEMORY);
}

TEST_F(Frames, AttachedBuffersReceiveTheirFramesInOrder) {
    start();
    // Attached buffers need no spare ones, so eight go to the board directly; from nine on it
    // fills three of the grabber's buffers.
    for (const auto& [count, board_buffers] : {std::pair{1, 1}, {8, 8}, {9, 3}, {10, 3}}) {
        SCOPED_TRACE(count);
        callers_frames mine{count};
        ASSERT_TRUE(grabber.attach_buffers(mine.table));
        EXPECT_EQ(grabber.get_frame_count(), count);
        EXPECT_EQ(board::current_status().registered_buffers, board_buffers);

        // A board at full speed must not get a frame past the end of the snap into the caller's memory.
        if (count == 1) {
            board::set_pace(board::pace::real_time);
            board::set_frame_period({});
        }
        ASSERT_TRUE(grabber.capture_snap());
        board::step(count);
        ASSERT_TRUE(wait_for(SIVO_EVENT_CYCLE_END));
        board::set_pace(board::pace::stepped);

        // The pixels are read straight from the caller's memory, in rows of 32 bytes without
        // padding. Frame numbers restart at 0 with each snap.
        for (int frame = 0; void* buffer : mine.table)
            EXPECT_EQ(frame_number({buffer, 2 * mine.size.width}, mine.size), frame++);
        EXPECT_EQ(error_of(grabber.lock_data(0)), SIVO_ERR_NOT_READY);
        EXPECT_EQ(error_of(grabber.lock_bits(0)), SIVO_ERR_NOT_READY);
        // The frames must be given up before `mine` goes out of scope, or the grabber would be
        // left with pointers to released memory.
        ASSERT_TRUE(grabber.free_frames());
    }

    callers_frames holed{3};
    holed.table[1] = nullptr;
    EXPECT_EQ(error_of(grabber.attach_buffers(holed.table)), SIVO_ERR_INVALID_PARAMETER);
    EXPECT_EQ(error_of(grabber.attach_buffers({})), SIVO_ERR_NO_MEMORY);
}

TEST_F(Frames, LocksRefuseWhatIsNotThere) {
    const auto both = [&](int frame) {
        // Braces evaluate from left to right, so the code of the first lock is read and cleared
        // before the second lock can store its own.
        const std::pair errors_of{error_of(grabber.lock_data(frame)), error_of(grabber.lock_bits(frame))};
        grabber.unlock_data();
        grabber.unlock_bits();
        return errors_of;
    };
    const auto twice = [](std::int32_t code) { return std::pair{code, code}; };

    start();
    EXPECT_EQ(both(0), twice(SIVO_ERR_NOT_READY));
    ASSERT_TRUE(grabber.alloc_frames(3));
    EXPECT_EQ(both(SIVO_NEWEST_FRAME), std::pair(SIVO_ERR_BUSY, SIVO_ERR_INVALID_PARAMETER));
    ASSERT_TRUE(grabber.capture_sequence());
    ASSERT_TRUE(board::step());
    EXPECT_EQ(both(0), twice(0));
    EXPECT_EQ(both(1), twice(SIVO_ERR_BUSY));
    EXPECT_EQ(both(3), twice(SIVO_ERR_INVALID_PARAMETER));
    EXPECT_EQ(both(-2), twice(SIVO_ERR_INVALID_PARAMETER));

    // The ring keeps its layout, and is readable again once the settings are back.
    const std::function<void()> changes[] = {
        [&] { configure(16, 32, 4); },
        [&] { configure(12, 16, 4); },
        [&] { grabber.set_frame_geometry({.width = 16, .height = 4, .hskip = 1}); },
        [&] {
            // The area is again 16 x 4, so the data size does not change; the wider window alone
            // makes the ring unreadable.
            grabber.set_subarray({SIVO_AREA_ALL, SIVO_READOUT_AREA, 8, 0, 16, 4, 1, 1},
                                 {.width = 32, .height = 4});
        },
        [&] { grabber.set_pixel_format(0, true); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(both(0), twice(SIVO_ERR_NOT_READY));
        // A new window also drops the area set above, so this one call undoes each of the changes.
        // Frame 0 is readable again without another capture.
        configure(16, 16, 4);
        EXPECT_EQ(both(0), twice(0));
    }

    // The sequence is still running here, and freeing its frames must end it.
    ASSERT_TRUE(grabber.free_frames());
    EXPECT_FALSE(grabber.is_capturing());
    EXPECT_EQ(both(0), twice(SIVO_ERR_NOT_READY));
}

TEST_F(Frames, OnlyStopFreesALockedFrame) {
    start();
    ASSERT_TRUE(grabber.alloc_frames(2));
    ASSERT_TRUE(snap());
    for (const bool display : {false, true}) {
        ASSERT_TRUE(display ? grabber.lock_bits(0) : grabber.lock_data(0));
        EXPECT_EQ(error_of(grabber.free_frames()), SIVO_ERR_BUSY);
        EXPECT_EQ(error_of(grabber.alloc_frames(1)), SIVO_ERR_BUSY);
        EXPECT_EQ(error_of(grabber.attach_buffers(callers_frames{1}.table)), SIVO_ERR_BUSY);
        // The refused calls must have left ring and pixels alone. Nothing here calls unlock_bits,
        // so the display lock of the second pass is still held when `stop` comes.
        EXPECT_THAT(ring_contents(), ElementsAre(0, 1));
    }

    grabber.stop();
    EXPECT_EQ(grabber.get_frame_count(), 0);
    EXPECT_EQ(error_of(grabber.alloc_frames(1)), SIVO_ERR_FRAME_RING);
    ASSERT_TRUE(grabber.start());
    EXPECT_TRUE(grabber.alloc_frames(1));
}

} // namespace
} // namespace svpcdig
