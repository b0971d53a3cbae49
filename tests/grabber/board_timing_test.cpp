// The board's timer and trigger.
#include "tests/grabber/grabber_fixture.h"

#include <cmath>

namespace svpcdig {
namespace {

using testing::ElementsAre;

// Without the apply bit, which block_of adds.
constexpr std::uint32_t all_fields = 0xFF;

class BoardTiming : public grabber_fixture {
protected:
    // The values stand in the order of the fields, so a change to timing_params must be followed
    // here. The 1 after the header is sync_enable.
    static timing_params block_of(int group, int mode, int split, double time, double midpoint,
                                  int select = 0) {
        return {{sizeof(timing_params), SIVO_ID_BOARD_TIMING, all_fields | SIVO_TIMING_APPLY, 0},
                1,
                group,
                mode,
                split,
                time,
                midpoint,
                0,
                select};
    }

    // Answers the output mask.
    std::uint32_t set(timing_params block) {
        // The block is a copy, so the caller's mask stays as it was. The call succeeds even if the
        // apply fails, and only the mask and the recorded error tell.
        EXPECT_TRUE(grabber.set_param_block({&block, sizeof block}));
        return block.header.output_mask;
    }

    timing_params get() {
        // Every field starts as -1, so one that the grabber fails to fill shows up. A read does
        // not answer the apply bit, though it is asked for.
        timing_params block = block_of(-1, -1, -1, -1, -1, -1);
        EXPECT_TRUE(grabber.get_param_block({&block, sizeof block}));
        EXPECT_EQ(block.header.output_mask, all_fields);
        return block;
    }
};

TEST_F(BoardTiming, TimesAreCountedInTheFinestBaseAndReadBack) {
    // In base 0 a count is 0.06984 microseconds, and a unit of the midpoint register is 16 counts:
    // 895 units are 14320 counts or 1000.1088. In mode 2 register 130 holds time and midpoint
    // together. With split 1 each is counted by itself, 28632 + 7152, and with split 0 their sum
    // is counted at once, 35791. For 4000 and 1000 base 0 would need 57264 + 14320 counts, more
    // than 65535, so base 1 is taken.
    const struct {
        timing_params block;
        std::uint32_t base, count, midpoint;
        double time_back, midpoint_back;
    } cases[] = {
        // Mode 0 leaves the midpoint register as the start of the board wrote it.
        {block_of(0, 0, 1, 1000, 0), 0, 14309, 895, 999.99746, 0},
        {block_of(1, 0, 1, 1000, 0), 0, 14309, 895, 999.99686, 0},
        {block_of(0, 0, 1, 0, 0), 1, 0, 895, 0, 0},             // shorter than the finest base's offset
        {block_of(0, 0, 1, 1.11086, 0), 0, 7, 895, 1.14578, 0}, // halfway from 6 to 7 counts goes up
        {block_of(0, 0, 1, 18'743'000, 0), 7, 65535, 895, 18'743'010, 0},
        {block_of(0, 1, 1, 1000, 0), 0, 14309, 0, 999.99416, 0},
        {block_of(1, 1, 1, 1000, 0), 0, 14309, 0, 999.99526, 0},
        {block_of(0, 1, 1, 100'000, 0), 4, 22372, 0, 100'000.6028, 0},
        {block_of(1, 2, 1, 100, 1000), 0, 1423 + 14320, 895, 100.02612, 1000.1088},
        {block_of(0, 2, 1, 4000, 1000), 1, 28632 + 7152, 447, 4000.02126, 998.99136},
        {block_of(1, 2, 0, 4000, 1000), 1, 35791, 447, 4000.99662, 998.99136},
        {block_of(0, 2, 0, 0, 1000), 0, 14309, 894, 1.0005, 998.99136}, // the midpoint is cut to the count
        {block_of(0, 2, 1, 100, 17.32032), 0, 1423 + 256, 16, 100.03362, 17.87904}, // 248 counts go up to 256
    };
    start();
    // All rows share one started board, so the rows of mode 0 must stay first: those of mode 1
    // write 0 to the midpoint register, and 895 would be gone.
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        // 0x1FF is all_fields and the apply bit, which comes back only when the board took the
        // values.
        EXPECT_EQ(set(each.block), 0x1FFu);
        EXPECT_EQ(board::register_value(125), each.base);
        EXPECT_EQ(board::register_value(130), each.count);
        EXPECT_EQ(board::register_value(128), each.midpoint);
        EXPECT_NEAR(get().time, each.time_back, 1e-6);
        EXPECT_NEAR(get().midpoint_time, each.midpoint_back, 1e-6);
    }
}

TEST_F(BoardTiming, WhatTheBoardCannotTakeStopsTheApply) {
    // Before the start the fields are taken all the same, and only the apply fails.
    EXPECT_EQ(set(block_of(0, 0, 1, 1000, 0)), all_fields);
    EXPECT_EQ(error_of(false), SIVO_ERR_NOT_READY);

    start();
    // The first time is just 1000 above the longest one accepted in the table of the test before.
    // The last two blocks have a good time but a trigger select outside its range.
    for (const timing_params& block :
         {block_of(0, 0, 1, 18'744'000, 0), block_of(0, 1, 1, -1000, 0), block_of(0, 2, 1, 1e7, 1e7),
          block_of(0, 2, 0, 1e300, 0), block_of(0, 2, 1, NAN, 0), block_of(0, 2, 1, 0, -1e6),
          block_of(0, 0, 1, 1000, 0, 5), block_of(0, 0, 1, 1000, 0, -1)}) {
        EXPECT_EQ(set(block), all_fields);
        EXPECT_EQ(error_of(false), SIVO_ERR_INVALID_PARAMETER);
        // A refused block must not leave a new count on the board.
        EXPECT_THAT(calls("WriteRegister(130"), ElementsAre());
    }
}

TEST_F(BoardTiming, ReadBackTakesWhatTheBoardReallyHolds) {
    start();
    board::stick_register(118, 5);
    board::stick_register(125, 8);
    // Group 7, mode 9 and a sync_enable of 2 are out of range and come back as 0. Registers 125,
    // 130 and 128 are not written, and the time comes back as the 1000 that was asked.
    timing_params odd = block_of(7, 9, 1, 1000, 0, 4);
    odd.sync_enable = 2;
    EXPECT_EQ(set(odd), 0x1FFu);
    EXPECT_THAT(calls("Write"),
                ElementsAre("WriteRegister(117, 0)", "WriteParameter(11, 0)", "WriteRegister(118, 4)",
                            "WriteParameter(20507, 0)", "WriteRegister(116, 0)"));
    EXPECT_THAT(get(), testing::FieldsAre(testing::_, 0, 0, 0, 1, 1000, 0, 0, 4));
    EXPECT_EQ(errors.get().code, 0);

    // A 5 in this register passed for select 4, but a 6 does not pass for 2: the error is
    // recorded, and the field keeps what was asked.
    board::stick_register(118, 6);
    set(block_of(0, 0, 1, 1000, 0, 2));
    EXPECT_EQ(get().trigger_select, 2);
    EXPECT_EQ(errors.get().code, SIVO_ERR_BUSY);
}

TEST_F(BoardTiming, OnlyAskedFieldsInsideTheBlockAreTouched) {
    start();
    timing_params block = block_of(1, 1, 0, 500, 600, 2);
    block.header.input_mask = SIVO_TIMING_GROUP | SIVO_TIMING_TIME | SIVO_TIMING_MIDPOINT_TIME;
    // The header, four integers and the time fill 40 bytes, so 44 end in the middle of
    // midpoint_time, which then counts as outside.
    ASSERT_TRUE(grabber.set_param_block({&block, 44}));
    EXPECT_EQ(block.header.output_mask, SIVO_TIMING_GROUP | SIVO_TIMING_TIME);
    // Mode, split and select keep their earlier values, as the mask did not name them. The time is
    // the plain 500, since without the apply bit it was never turned into counts.
    EXPECT_THAT(get(),
                testing::FieldsAre(testing::_, 1, 1, 2, 1, 500, testing::DoubleNear(1000.1088, 1e-6), 0, 0));
    EXPECT_THAT(calls(), ElementsAre());

    block.header.id = SIVO_ID_SUBARRAY;
    EXPECT_FALSE(grabber.set_param_block({&block, sizeof block}));
}

TEST_F(BoardTiming, EachTriggerBringsOneFrame) {
    EXPECT_EQ(grabber.extended(SIVO_EXT_FIRE_TRIGGER, nullptr, 0), SIVO_ERR_NOT_SUPPORTED);
    start();
    board::set_pace(board::pace::patient);
    board::set_frame_period({});
    grabber.set_board_trigger(true);
    EXPECT_EQ(board::register_value(118), 3u);
    ASSERT_TRUE(grabber.alloc_frames(3) && grabber.capture_sequence());

    ASSERT_TRUE(grabber.fire_trigger() && wait_for(SIVO_EVENT_FRAME_READY));
    ASSERT_EQ(grabber.extended(SIVO_EXT_FIRE_TRIGGER, nullptr, 0), 1);
    ASSERT_TRUE(wait_for(SIVO_EVENT_FRAME_READY));
    // The wait writes the event it found into this variable, so it must be an lvalue and be set
    // anew for each wait.
    int events = SIVO_EVENT_FRAME_READY;
    // Two triggers, one by each route, brought two frames, and a third must not come by itself.
    EXPECT_FALSE(grabber.wait_capture_event(events, 30, nullptr));
    EXPECT_EQ(grabber.get_transfer_info().count, 2);

    // Without the trigger the board runs freely again, and the ring of three can fill up.
    grabber.set_board_trigger(false);
    EXPECT_TRUE(wait_for(SIVO_EVENT_CYCLE_END));
}

} // namespace
} // namespace svpcdig
