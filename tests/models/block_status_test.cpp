// What a model's own block does to a prepared camera: a setting that the camera took means preparing again.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

struct block_case {
    const char* model;
    raw_block block;
    bool is_sent_again = false; // as a set of ratios re-applies the exposure
};

std::vector<block_case> blocks_that_change_a_setting() {
    return {
        // Binning 2 on the K2315-36: the frames prepared before are the wrong size.
        {"K2315-36-12", raw_block(0xC00281ED, 100).put(48, 0x80, 'S').put(52, 0x100, 2)},
        {"K2315-36-12WX", raw_block(0xC00181EE, 24).put(16, 0x1, 'H')},
        {"K2315-31-12WX", raw_block(0xC00181E2, 36).put(32, 0x20000, 'H')},
        {"K2315-31-12W07", raw_block(0xC00181E2, 36).put(32, 0x20000, 'H')},
        {"K2315-31-12W07", raw_block(0xC00001E5, 48).put(40, 0x8, 100e-6)},
        {"K6652-01", raw_block(0xC00181E7, 36).put(32, 0x10, 'H')},
        {"K5561-20", raw_block(0xC00181EC, 120).put(88, 0x2000, 'H')},
        {"K5561-20", raw_block(0xC00481E2, 64).put(16, 0x1, 0.5).put(24, 0, 1.0).put(32, 0, 1.0), true},
        {"K5561-20", raw_block(0xC00281E6, 68).put(16, 0x1, 5).put(20, 0, 5).put(24, 0, 5), true},
    };
}

TEST(ModelBlocks, ASettingThatTheCameraTookLeavesAPreparedCameraUnstable) {
    for (auto& [model, block, is_sent_again] : blocks_that_change_a_setting()) {
        SCOPED_TRACE(testing::Message() << model << " block " << std::hex << block.int_at(4));
        rig rig{model};
        ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
        const outcome changed = rig.set_block(block);
        ASSERT_NE(changed.reported, 0U);
        ASSERT_THAT(changed.sent, testing::Not(testing::IsEmpty()));
        EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);

        // The same block again mostly sends nothing, and then a prepared camera stays so.
        ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP));
        EXPECT_EQ(rig.set_block(block).sent.empty(), !is_sent_again);
        EXPECT_EQ(rig.status(), is_sent_again ? SIVO_STATUS_UNSTABLE : SIVO_STATUS_STABLE);
    }
}

TEST(ModelBlocks, FramesAllocatedBeforeABinningChangeAreNoLongerReady) {
    rig rig{"K2315-36-12"};
    ASSERT_TRUE(sivo_precapture(rig.handle(), SIVO_CAPTURE_SNAP) && sivo_allocframe(rig.handle(), 2));
    ASSERT_EQ(rig.status(), SIVO_STATUS_READY);
    const outcome binned = rig.set_block(raw_block(0xC00281ED, 100).put(48, 0x80, 'S').put(52, 0x100, 2));
    EXPECT_EQ(binned.reported, 0x180U);
    EXPECT_EQ(binned.sent, "SMD S"); // the camera has SPX 2 already
    EXPECT_EQ(rig.status(), SIVO_STATUS_UNSTABLE);
    EXPECT_THAT(rig.snap({640, 512}), succeeds());
}

} // namespace
} // namespace support
