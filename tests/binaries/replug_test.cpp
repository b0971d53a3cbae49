// The serial device comes back, which only the Linux build can stage.
#include "tests/binaries/open_camera.h"

namespace {

using Replug = open_camera;

TEST_F(Replug, TheCameraOpensAgainWithoutReloadingTheLibrary) {
    ASSERT_TRUE(open());
    line->unplug();
    EXPECT_TRUE(LOADED(sivo_close)(camera));
    EXPECT_FALSE(LOADED(sivo_open)(&camera, 0, nullptr));
    EXPECT_EQ(last_error(), SIVO_ERR_OPEN_FAILED);
    EXPECT_EQ(board::current_status().open_boards, 0);

    line.emplace(model);
    ASSERT_TRUE(LOADED(sivo_open)(&camera, 0, nullptr) && use_small_frames());
    EXPECT_EQ(snap(), "");
}

} // namespace
