// sivo_extended: who takes which command, and the walk over a caller's parameter blocks.
#include "tests/module/calls.h"

#include <bit>

namespace support {
namespace {

using words = std::vector<std::uint32_t>;

// A walk that meets no block it knows ends with unknown_block, whereas a command that does not
// exist is refused with unknown_command.
constexpr auto unknown_command = 0x80000801;
constexpr auto unknown_block = 0x80000803;
// Fills words before a call, so that a word which was written can be told from one that was left
// alone.
constexpr std::uint32_t stale = 0xDEAD;

// Takes first by value, so the shared constants that are joined with it stay as they are.
words operator+(words first, const words& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Seven words, 28 bytes: size, id, the mask of selected fields, the mask that the call reports,
// feature, mode and the bits of the float. A selection of 0 still lets the value through.
words offset_block(float value, std::uint32_t mode = 0, std::uint32_t output = stale) {
    return {28, 0xC00001E1, 0, output, SIVO_FEATURE_OFFSET, mode, std::bit_cast<std::uint32_t>(value)};
}

// A well-formed block of 20 bytes whose id the module does not know. A walk steps over it, and its
// words must come out unchanged.
const words foreign_block{20, 0x12345, 0, 0, 9};

TEST(Extended, RecordsThatCannotBeUsedAreRefusedUntouched) {
    rig rig{plain_camera};
    const words untouched(16, stale);
    words record = untouched;
    for (const int command : {0x200, 0x201, 0x202, 0x203, 0x204, 0x1410, 0x1420, 0x1430, 0x1440, 0x1450}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(call(rig, sivo_extended, command, nullptr, 64), failed(invalid));
        EXPECT_EQ(call(rig, sivo_extended, command, record.data(), -1), failed(invalid));
    }
    // Sizes are in bytes. For 0x200 and 0x204 a record of one word, 4 bytes, is accepted further
    // down, so 3 is just too short.
    for (const auto& [command, size] : {std::pair{0x200, 3}, {0x204, 3}, {0x1410, 39}, {0x1450, 23}})
        EXPECT_EQ(call(rig, sivo_extended, command, record.data(), size), failed(invalid)) << command;
    for (const int command : {0, -1, 0x205, 0x1460})
        EXPECT_EQ(extended(rig, command, record), failed(unknown_command)) << command;
    EXPECT_EQ(record, untouched);
}

TEST(Extended, TheDisplayTableIsCheckedByItsOwnCountAndNotByTheSize) {
    rig rig{plain_camera};
    const std::uint8_t table[] = {1, 2};
    const auto load = [&](const std::uint8_t* source, int count) {
        lut_load_record record{{}, source, count, 0, 255};
        // The size is passed as 0 and the load still succeeds. The last check is the reverse: a
        // size of 24 does not help a null record.
        return call(rig, sivo_extended, 0x4C0, &record, 0);
    };
    EXPECT_EQ(load(table, 2), done());
    EXPECT_EQ(load(table, 0), failed(invalid));
    EXPECT_EQ(load(table, -1), failed(invalid));
    EXPECT_EQ(load(nullptr, 2), failed(invalid));
    EXPECT_EQ(call(rig, sivo_extended, 0x4C0, nullptr, 24), failed(invalid));
}

TEST(Extended, TheListOfIdsEndsInAZeroIfThereIsRoom) {
    rig rig{plain_camera};
    words count{stale};
    EXPECT_EQ(extended(rig, 0x200, count), done());
    EXPECT_EQ(count, words{4});

    const words ids{0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2};
    // Each row gives both the room and the result. One word holds the first id only, four hold all
    // without a zero, five end in the zero, and in six the last word stays stale.
    for (const words& expected : {words{ids[0]}, ids, ids + words{0}, ids + words{0, stale}}) {
        words list(expected.size(), stale);
        EXPECT_EQ(extended(rig, 0x204, list), done());
        EXPECT_EQ(list, expected);
    }
}

TEST(Extended, AllBlocksAreSetBeforeAnyIsRead) {
    rig rig{plain_camera};
    words record = offset_block(1) + foreign_block + offset_block(2);
    EXPECT_EQ(extended(rig, 0x201, record), done("CEO 1; CEO 2"));
    // Setting clears the reported mask of the blocks it handled, from stale to 0, but leaves the
    // unknown block alone.
    EXPECT_EQ(record, offset_block(1, 0, 0) + foreign_block + offset_block(2, 0, 0));

    EXPECT_EQ(extended(rig, 0x202, record), done());
    // Both blocks read 2, the value set last. The mode comes back as 2 and the mask as 6, which
    // stands for mode and value.
    EXPECT_EQ(record, offset_block(2, 2, 6) + foreign_block + offset_block(2, 2, 6));

    record = offset_block(3) + offset_block(4);
    EXPECT_EQ(extended(rig, 0x203, record), done("CEO 3; CEO 4"));
    // Had each block been set and read in turn, the first would hold 3.
    EXPECT_EQ(record, offset_block(4, 2, 6) + offset_block(4, 2, 6));
}

TEST(Extended, BlocksLieAtAnyAlignmentAndReachTheBoardToo) {
    rig rig{plain_camera};
    // A size of 17 puts the next block at offset 17 and the one after it at 17 + 28 = 45, so
    // neither is aligned. That is why the record is made of char and filled with memcpy.
    const words odd{17, 0x12345, 0, 0};
    const words offset = offset_block(9);
    auto timing = raw_block(0xC00381E4, 56).put(32, 0x10, 500.0);
    std::vector<char> record(17 + 28 + 56);
    std::memcpy(&record[0], odd.data(), 16);
    std::memcpy(&record[17], offset.data(), 28);
    std::memcpy(&record[45], timing.data(), 56);

    EXPECT_EQ(extended(rig, 0x203, record), done("CEO 9"));
    // Byte 12 of a block is the low byte of its reported mask, as the machine is little-endian.
    EXPECT_EQ(record[17 + 12], 0x6);
    EXPECT_EQ(record[45 + 12], 0x10);
}

TEST(Extended, AWalkEndsAtTheFirstBrokenBlockAndSaysWhyNothingWasHandled) {
    rig rig{plain_camera};
    const words scan_mode{20, 0xC00001E4, 1, 0, 1};
    const words short_feature{24, 0xC00001E1, 0, 0, SIVO_FEATURE_OFFSET, 0};
    // A bare header of 16 bytes that claims any size. 0 and 15 are smaller than the header itself,
    // and 28 reaches beyond the end of the record.
    const auto sized = [](std::uint32_t size) { return words{size, 0xC00001E1, 0, stale}; };
    // An id that is known but not handled outranks both an unknown and a broken block, so
    // scan_mode + sized(0) is unhandled and not invalid. 0xFFFFFFEC is 2^32 - 20: added to the 20
    // bytes of foreign_block it wraps to 0 in 32 bits. In the last row the 5 is sent and the call
    // succeeds, but the 6 behind the broken block is never reached.
    const std::pair<words, outcome> cases[] = {
        {foreign_block, failed(unknown_block)},
        {foreign_block + scan_mode, failed(unhandled)},
        {words{16, 0x800001A3, 0, 0}, failed(unhandled)},
        {short_feature, failed(unhandled)},
        {scan_mode + sized(0), failed(unhandled)},
        {foreign_block + words{16, 0, 0}, failed(invalid)},
        {sized(0) + offset_block(1), failed(invalid)},
        {sized(15) + offset_block(1), failed(invalid)},
        {sized(28), failed(invalid)},
        {foreign_block + sized(0xFFFFFFEC), failed(invalid)}, // would lead back to the start
        {offset_block(5) + sized(0) + offset_block(6), done("CEO 5")},
    };
    // The binding copies each row, because the calls write to record and expected is altered
    // below.
    for (int row = 0; auto [record, expected] : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(extended(rig, 0x201, record), expected);
        // Reading walks the same way and ends alike, but sends no setting to the camera.
        expected.sent.clear();
        EXPECT_EQ(extended(rig, 0x202, record), expected);
    }
    words unread = offset_block(1);
    EXPECT_EQ(call(rig, sivo_extended, 0x203, unread.data(), 0), failed(unknown_block));
}

// The sanitizer is the judge here.
TEST(Extended, NoCameraReadsOrWritesBeyondAShortBlock) {
    for (const auto& model : standin::camera_classes()) {
        SCOPED_TRACE(model.text);
        rig rig{model.text};
        for (const std::uint32_t id : rig.parameter_ids() + words{0xC00381E4}) {
            // Steps of 3 from 16 to 160 make blocks that end in the middle of a field as well as
            // between two.
            for (std::uint32_t size = 16; size <= 160; size += 3) {
                raw_block block(id, size, ~0U);
                sivo_extended(rig.handle(), 0x203, block.data(), block.size());
                // The outcome of the call is ignored, but the size word must survive it, since a
                // walk needs it to find the next block.
                ASSERT_EQ(block.int_at(0), block.size());
            }
        }
    }
}

} // namespace
} // namespace support
