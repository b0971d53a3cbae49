// The serial device disappears while the camera is open. A program of its own, as it uses up its COM1.
#include "tests/binaries/open_camera.h"

namespace {

using Unplug = open_camera;

TEST_F(Unplug, CommandsFailButFramesGoOnAndTheCameraCloses) {
    ASSERT_TRUE(open() && use_small_frames() && start(SIVO_CAPTURE_SEQUENCE, 3));
    line->unplug();

    std::int32_t polarity = -1;
    EXPECT_FALSE(LOADED(sivo_settriggerpolarity)(camera, SIVO_POLARITY_POSITIVE));
    EXPECT_EQ(last_error(), SIVO_ERR_WRITE_CAMERA_FAILED);
    EXPECT_TRUE(LOADED(sivo_gettriggerpolarity)(camera, &polarity));
    EXPECT_EQ(polarity, SIVO_POLARITY_NEGATIVE);
    EXPECT_TRUE(wait_for(SIVO_EVENT_FRAME_READY) && wait_for(SIVO_EVENT_FRAME_READY));

    EXPECT_TRUE(LOADED(sivo_close)(camera));
    EXPECT_EQ(board::current_status().open_boards, 0);
}

} // namespace
