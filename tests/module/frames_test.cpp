// The status and the update flags, and the frames that a caller allocates or attaches.
#include "tests/module/calls.h"

#include <climits>

namespace support {
namespace {

// Follows a camera through its states and checks what each call may do in them. The status runs
// from 4 after opening, through 3 once a capture is prepared and 2 once there are frames, to 1
// while capturing. Settings are refused from 2 on, and a change at 3 leads back to 4. Frames come
// from sivo_allocframe or from the caller's own table, and a locked frame blocks whatever would
// free or replace it. The tests at the end use cameras that are told the frame count or change
// their depth.
constexpr auto busy = 0x80000101, not_ready = 0x80000103, not_stable = 0x80000104, no_memory = 0x80000203;

struct Frames : testing::Test {
    int frame_count() {
        // Starts at -1, so that a call which writes nothing is not taken for an empty ring.
        std::int32_t count = -1;
        EXPECT_EQ(sivo_getframecount(camera.handle(), &count), 1);
        return count;
    }
    // The size is that of the table in bytes and not of the frames: two pointers make two frames.
    outcome attach() { return call(camera, sivo_attachbuffer, table, static_cast<int>(sizeof table)); }
    outcome lock() { return call(camera, sivo_lockdata, &top, &row_bytes, 0); }

    // Room for two full frames of 16-bit pixels. It comes before table, which points into it,
    // because members are initialised in the order of their declaration.
    std::vector<std::uint16_t> memory = std::vector<std::uint16_t>(2 * 640 * 480);
    void* table[2] = {&memory[0], &memory[640 * 480]};
    void* top = nullptr;
    std::int32_t row_bytes = 0;
    // Declared last and therefore destroyed first, while the attached memory still exists.
    rig camera{plain_camera};
};

TEST_F(Frames, TheStatusFollowsTheCallsAndGuardsTheSettings) {
    // Used with frames ready and again during the capture, as both states protect the settings.
    const auto expect_settings_refused = [&] {
        EXPECT_EQ(camera.set_binning(4), failed(not_stable));
        EXPECT_EQ(camera.set_data_type(SIVO_DATA_UINT16), failed(not_stable));
        EXPECT_EQ(call(camera, sivo_setbitstype, SIVO_BITS_INDEX8), failed(not_stable));
    };
    EXPECT_EQ(camera.status(), 4);
    // Frames need a prepared capture, because their size depends on settings that may still change
    // at status 4.
    EXPECT_EQ(attach(), failed(not_stable));
    EXPECT_EQ(call(camera, sivo_precapture, SIVO_CAPTURE_SEQUENCE), done());
    EXPECT_EQ(camera.status(), 3);
    EXPECT_EQ(call(camera, sivo_capture), failed(not_ready));
    EXPECT_EQ(call(camera, sivo_allocframe, 2), done());
    EXPECT_EQ(camera.status(), 2);
    expect_settings_refused();

    EXPECT_EQ(call(camera, sivo_capture), done());
    EXPECT_EQ(camera.status(), 1);
    expect_settings_refused();
    EXPECT_EQ(call(camera, sivo_freeframe), failed(busy));
    EXPECT_EQ(call(camera, sivo_releasebuffer), failed(busy));

    // Stopping keeps the frames, so the status returns to 2 and not to 3.
    EXPECT_EQ(call(camera, sivo_idle), done());
    EXPECT_EQ(camera.status(), 2);
    EXPECT_EQ(call(camera, sivo_freeframe), done());
    EXPECT_EQ(camera.status(), 3);
    EXPECT_EQ(frame_count(), 0);
    EXPECT_EQ(call(camera, sivo_capture), failed(not_ready));

    EXPECT_EQ(attach(), done());
    EXPECT_EQ(camera.status(), 2);
    EXPECT_EQ(call(camera, sivo_releasebuffer), done());
    EXPECT_EQ(camera.status(), 3);
}

TEST_F(Frames, AChangeOfFormatUnsettlesTheCameraAndIsFlagged) {
    const std::pair<std::function<outcome()>, outcome> cases[] = {
        {[&] { return camera.set_binning(4); }, done("SPX 4; SMD S", 0x81)},
        {[&] { return camera.set_data_type(SIVO_DATA_UINT16); }, done("", 0x44)},
        {[&] { return camera.set_data_type(SIVO_DATA_UINT8); }, failed(invalid)},
        {[&] { return call(camera, sivo_setbitstype, SIVO_BITS_INDEX8); }, done("", 0x48)},
        {[&] { return call(camera, sivo_setbitstype, SIVO_BITS_BGR24); }, failed(invalid)},
    };
    for (const auto& [change, expected] : cases) {
        // Needed for every row, since an accepted change leaves the status at 4. From 3 it shows
        // whether a change unsettled the camera, while a refused one must leave it at 3.
        sivo_precapture(camera.handle(), SIVO_CAPTURE_SNAP);
        EXPECT_EQ(change(), expected);
        EXPECT_EQ(camera.status(), expected.ok ? 4 : 3);
    }
}

TEST_F(Frames, UpdatesGatherUntilTheyAreTakenOrACaptureIsPrepared) {
    // A new camera has every flag raised, and reading them takes them, so the second call finds
    // none.
    EXPECT_EQ(camera.updates(), 0xFFU);
    EXPECT_EQ(camera.updates(), 0U);
    sivo_setbinning(camera.handle(), 2);
    sivo_setdatatype(camera.handle(), SIVO_DATA_UINT16);
    // The flags of both changes together: 0x81 from the binning and 0x44 from the data type make
    // 0xC5.
    EXPECT_EQ(camera.updates(), 0xC5U);
    sivo_setbinning(camera.handle(), 4);
    // Preparing drops the flags that the binning had just raised.
    sivo_precapture(camera.handle(), SIVO_CAPTURE_SNAP);
    EXPECT_EQ(camera.updates(), 0U);
}

TEST_F(Frames, TheLastValidModeDecidesWhetherACaptureEndsByItself) {
    ASSERT_EQ(sivo_precapture(camera.handle(), SIVO_CAPTURE_SNAP), 1);
    // The refused mode 2 leaves SIVO_CAPTURE_SNAP in force, so the capture below stops after one
    // cycle.
    EXPECT_EQ(call(camera, sivo_precapture, 2), failed(invalid));
    ASSERT_TRUE(sivo_allocframe(camera.handle(), 2) && sivo_capture(camera.handle()));
    ASSERT_TRUE(next_event(camera, SIVO_EVENT_CYCLE_END));
    EXPECT_EQ(camera.status(), 2);

    ASSERT_TRUE(start_capture(camera, SIVO_CAPTURE_SEQUENCE, 2));
    // The second end of a cycle shows that the ring was filled again instead of stopping after the
    // first round.
    ASSERT_TRUE(next_event(camera, SIVO_EVENT_CYCLE_END) && next_event(camera, SIVO_EVENT_CYCLE_END));
    EXPECT_EQ(camera.status(), 1);
}

TEST_F(Frames, ALockedFrameIsNeitherFreedNorReplaced) {
    ASSERT_TRUE(start_capture(camera, SIVO_CAPTURE_SNAP, 1) && next_event(camera));
    ASSERT_EQ(lock(), done());
    EXPECT_EQ(call(camera, sivo_freeframe), failed(busy));
    EXPECT_EQ(call(camera, sivo_releasebuffer), failed(busy));
    // A refused allocation must not drop the old frames first: the count is still 1 and the image
    // can still be read through top.
    EXPECT_EQ(call(camera, sivo_allocframe, 3), failed(busy));
    EXPECT_EQ(attach(), failed(busy));
    EXPECT_EQ(camera.status(), 2);
    EXPECT_EQ(frame_count(), 1);
    EXPECT_EQ(compare_frame({640, 480}, 0, SIVO_DATA_UINT16, top, row_bytes), "");

    EXPECT_EQ(call(camera, sivo_unlockdata), done());
    EXPECT_EQ(attach(), done());
    EXPECT_EQ(frame_count(), 2);
    // One allocated frame and two attached ones would make 3 if the old ring were still
    // registered.
    EXPECT_EQ(board::current_status().registered_buffers, 2) << "the old ring went first";
    // The attached frames have not been captured into yet, so there is no image to lock.
    EXPECT_EQ(lock(), failed(not_ready));
}

TEST_F(Frames, FramesThatCannotBeHadLeaveNone) {
    // A frame takes 640 x 480 x 2 = 614400 bytes, and 6991 of them take 4295270400, which is
    // 303104 more than 2^32. Kept in 32 bits, the size would wrap to those 303104 bytes and look
    // affordable.
    const std::pair<int, std::int64_t> cases[] = {
        {INT_MAX, no_memory}, {6991, no_memory} /* just over 2^32 bytes */, {0, -2}, {-1, -2}};
    for (const auto& [count, error] : cases) {
        // Starts every row with one frame, so that a count of 0 afterwards proves that the failed
        // call dropped the old ring.
        ASSERT_EQ(call(camera, sivo_allocframe, 1), done());
        EXPECT_EQ(call(camera, sivo_allocframe, count), failed(error)) << count;
        EXPECT_EQ(camera.status(), 3);
        EXPECT_EQ(frame_count(), 0);
    }
    // Three bytes do not hold even one pointer, which counts as too little memory, whereas a
    // negative size is an invalid argument.
    EXPECT_EQ(call(camera, sivo_attachbuffer, table, 3), failed(no_memory));
    EXPECT_EQ(call(camera, sivo_attachbuffer, table, -8), failed(invalid));
    // The first entry is still good. The check below makes sure that it does not stay registered
    // when the second is refused.
    table[1] = nullptr;
    EXPECT_EQ(attach(), failed(invalid));
    EXPECT_EQ(board::current_status().registered_buffers, 0);
}

TEST_F(Frames, ABoardThatDoesNotStartFailsTheCapture) {
    board::set_fault(board::fault::grab);
    EXPECT_FALSE(start_capture(camera, SIVO_CAPTURE_SEQUENCE, 2));
    EXPECT_EQ(camera.error(), 0x80000201);
    // The frames survive the failed start, so a new attempt needs no new preparation.
    EXPECT_EQ(camera.status(), 2);
    board::set_fault(board::fault::grab, false);
    EXPECT_EQ(camera.snap({640, 480}), done());
}

TEST_F(Frames, AnAreaSetUnderAllocatedFramesKeepsThemFromBeingMisread) {
    ASSERT_THAT(camera.set_subarray(0, 0, 64, 32), succeeds());
    ASSERT_TRUE(start_capture(camera, SIVO_CAPTURE_SNAP, 1) && next_event(camera));
    ASSERT_THAT(camera.set_subarray(0, 0, 640, 480), succeeds());
    // The frame holds 64 x 32 x 2 = 4096 bytes, but the area now calls for 614400, so a reader who
    // trusted the new size would run far past the end. Allocating anew, as the next snap does,
    // makes frames readable again.
    EXPECT_EQ(lock(), failed(not_ready));
    EXPECT_EQ(camera.snap({640, 480}), done());
}

TEST_F(Frames, TheDisplayImageIsBottomUpAndFollowsItsRanges) {
    ASSERT_THAT(camera.set_subarray(0, 0, 64, 32), succeeds());
    std::int32_t type = 0, bytes = 0;
    sivo_size size{};
    ASSERT_TRUE(sivo_getbitstype(camera.handle(), &type) && sivo_getbitssize(camera.handle(), &size) &&
                sivo_getdataframebytes(camera.handle(), &bytes));
    // 4096 is the size of the data frame at two bytes a pixel. The display image has one byte a
    // pixel, hence the 64 bytes a row below.
    EXPECT_EQ((std::array{type, size.width, size.height, bytes}), (std::array{0x1, 64, 32, 4096}));

    // The board's rows begin with 0, 3 ... 93. Only the low bytes of the output range count.
    EXPECT_EQ(call(camera, sivo_setbitsinputlutrange, 90, 10), done());
    // The low bytes are 200 and 20. Together with the input range, 90 and more becomes 200, and 10
    // and less becomes 20.
    EXPECT_EQ(call(camera, sivo_setbitsoutputlutrange, 0x100 + 200, 0x200 + 20), done());
    ASSERT_TRUE(start_capture(camera, SIVO_CAPTURE_SNAP, 1) && next_event(camera));
    ASSERT_EQ(call(camera, sivo_lockbits, &top, &row_bytes, 0), done());
    EXPECT_EQ(row_bytes, -64);
    const auto* const image = static_cast<const std::uint8_t*>(top);
    // The lowest address holds the last row, which begins with 31 x 3 = 93. That is above 90 and
    // gives 200. The first row begins with 0 and lies 31 rows of 64 bytes further on, which gives
    // 20.
    EXPECT_EQ(image[0], 200);
    EXPECT_EQ(image[31 * 64], 20);
    EXPECT_EQ(call(camera, sivo_freeframe), failed(busy));
    EXPECT_EQ(call(camera, sivo_unlockbits), done());
    EXPECT_EQ(call(camera, sivo_freeframe), done());
}

TEST(FrameCount, IsTheWholeRingInCopyModeAlsoForACameraThatIsToldIt) {
    rig rig{"K2315-36-71GN"};
    ASSERT_TRUE(start_capture(rig, SIVO_CAPTURE_SNAP, 10));
    // The board has only 3 buffers of its own for the 10 frames, so its number must not be
    // mistaken for the count, neither for the caller nor in the ACN that the camera receives.
    EXPECT_EQ(board::current_status().registered_buffers, 3);
    std::int32_t count = 0;
    EXPECT_EQ(sivo_getframecount(rig.handle(), &count), 1);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(rig.camera().value("ACN"), "10");
}

TEST(Capture, ACameraThatDoesNotStartLeavesTheBoardStopped) {
    rig rig{"K2315-36-71GN"};
    rig.refuse("ACN");
    EXPECT_FALSE(start_capture(rig, SIVO_CAPTURE_SEQUENCE, 3));
    EXPECT_EQ(rig.error(), 0x83001002);
    EXPECT_EQ(rig.status(), 2);
    // The camera's refusal fails the whole capture, so the board must not be left waiting for
    // images, and the frames remain at status 2.
    EXPECT_FALSE(board::current_status().grabbing);
}

TEST(Depth, TheBitsTypeInUseIsAcceptedAtEveryDepth) {
    for (const char* depth : {"8", "10", "12", "14", "16"}) {
        // The depth is preset in the simulated camera before it is opened, so each one is met from
        // the start.
        rig rig{"K2315-36-12", {.values = {{"CAI I", depth}}}};
        EXPECT_EQ(call(rig, sivo_setbitstype, SIVO_BITS_INDEX8), done("", 0x48)) << depth;
    }
}

TEST(Depth, NothingIsCapturedWhileTheBoardCannotTakeIt) {
    rig rig{"K2315-36-12", {.values = {{"CAI S", "20"}}}};
    // Choosing the mode succeeds although its depth of 20 bits cannot be captured. The refusal
    // comes with sivo_precapture and leaves the status at 4, where the scan mode can still be
    // changed back.
    ASSERT_THAT(rig.set_scan_mode(SIVO_SCAN_MODE_SLOWEST), succeeds());
    EXPECT_EQ(call(rig, sivo_precapture, SIVO_CAPTURE_SNAP), failed(unsupported));
    EXPECT_EQ(rig.status(), 4);
    ASSERT_THAT(rig.set_scan_mode(SIVO_SCAN_MODE_FASTEST), succeeds());
    EXPECT_THAT(rig.snap({1280, 1024}), succeeds());
}

} // namespace
} // namespace support
