// The built libraries from load to unload, with the camera on COM1 and the board in ifc18.
// The dispatcher stays out of it, because Wine never unloads a library that a forwarder has led to.
#include "platform/event.h"
#include "standins/board/pattern.h"
#include "tests/binaries/loaded_api.h"
#include "tests/support/camera_on_com1.h"

#include <sivo/extended.h>

#include <gmock/gmock.h>

namespace {

struct Lifetime : loaded_api {
    support::camera_on_com1 line{"K2315-31"};
};

TEST_F(Lifetime, ACommandCrossesTheLineAndAFrameComesFromTheBoard) {
    constexpr int width = 1280, height = 1024, depth = 12;
    std::int32_t count = 0;
    char model[32] = {};
    ASSERT_TRUE(api.load("svpcdig"));
    ASSERT_EQ(LOADED(sivo_init)(nullptr, &count, nullptr), 1);
    EXPECT_THAT(line.take_traffic(), testing::Contains("?CAI T"));
    EXPECT_EQ(LOADED(sivo_getmodelinfo)(0, SIVO_STRING_MODEL, model, sizeof model), 1);
    EXPECT_STREQ(model, "K2315-31");

    ASSERT_EQ(LOADED(sivo_open)(&camera, 0, nullptr), 1);
    ASSERT_EQ(LOADED(sivo_precapture)(camera, SIVO_CAPTURE_SNAP), 1);
    ASSERT_EQ(LOADED(sivo_allocframe)(camera, 1), 1);
    ASSERT_EQ(LOADED(sivo_capture)(camera), 1);
    ASSERT_TRUE(next_frame());
    void* top = nullptr;
    std::int32_t row_bytes = 0;
    ASSERT_EQ(LOADED(sivo_lockdata)(camera, &top, &row_bytes, 0), 1);
    // Rows must follow each other without padding, because the loop below runs one pointer
    // straight through all 1024 of them.
    ASSERT_EQ(row_bytes, width * 2);
    const auto* sample = static_cast<const std::uint16_t*>(top);
    // Mismatches are counted, so a bad frame gives one failure and not up to 1310720.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += *sample++ != standin::board::mono_sample(x, y, 0, depth);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(LOADED(sivo_close)(camera), 1);
}

TEST_F(Lifetime, ACallbackMayRemoveItselfWhileTheCameraIsBeingOpened) {
    struct one_shot {
        static void SIVO_CALL function(std::int32_t port_event, const void*, std::int32_t, void* user) {
            auto& self = *static_cast<one_shot*>(user);
            // Removes the entry from inside its own call, when a reply comes in. The results are
            // added up, so the 1 expected below stands for one removal that succeeded.
            if (port_event == SIVO_PORT_RECEIVED)
                self.removals += self.change(SIVO_EXT_REMOVE_CALLBACKS);
        }
        int change(std::int32_t command) {
            return LOADED(sivo_extended)(camera, command, &entry, sizeof entry);
        }

        // LOADED expands to api.find, so this member has to be called api.
        platform::library& api;
        sivo_camera_handle camera;
        platform::event gate{platform::reset_mode::manual};
        // Declared after gate, as its initialiser asks gate for the handle.
        port_callback entry{0, gate.handle(), function, this};
        int removals = 0;
    };
    ASSERT_NO_FATAL_FAILURE(start_streaming("svpcdig"));
    LOADED(sivo_close)(camera);

    // Added through the handle of a closed camera, so that the watcher is already there for the
    // first replies of the opening.
    one_shot watcher{api, camera};
    watcher.gate.set();
    ASSERT_EQ(watcher.change(SIVO_EXT_ADD_CALLBACKS), 1);
    EXPECT_EQ(LOADED(sivo_open)(&camera, 0, nullptr), 1);
    LOADED(sivo_close)(camera);
    EXPECT_EQ(watcher.removals, 1);
}

TEST_F(Lifetime, AFreedLibraryStaysLoadedWithItsCamera) {
    ASSERT_NO_FATAL_FAILURE(start_streaming("svpcdig"));
    api.unload();
    ASSERT_TRUE(api.load("svpcdig"));
    // LOADED looks each function up anew, so these calls go through the second load, while the
    // handle and the running capture date from before the unload.
    EXPECT_TRUE(next_frame() && next_frame());

    EXPECT_EQ(LOADED(sivo_close)(camera), 1);
    // This time the camera is closed before the unload, and sivo_init is not called again after
    // the load.
    api.unload();
    ASSERT_TRUE(api.load("svpcdig"));
    EXPECT_EQ(LOADED(sivo_open)(&camera, 0, nullptr), 1) << "the camera that sivo_init found is still known";
    EXPECT_EQ(LOADED(sivo_close)(camera), 1);
}

} // namespace
