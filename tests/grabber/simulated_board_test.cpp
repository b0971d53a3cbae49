// The simulated board's own promises, on which the other tests rest.
#include "platform/clock.h"
#include "platform/directory.h"
#include "standins/board/ifc18.h"
#include "tests/grabber/grabber_fixture.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace svpcdig {
namespace {

// These values agree with column + 3 * row + 17 * frame, cut to the bits of the sample: 4090 + 6 +
// 51 = 4147, less 4096, is 51.
static_assert(board::mono_sample(4090, 2, 3, 12) == 51);
// Blue is 100 + 3 + 17 = 120, green lies 85 higher, and red 170 higher, where 290 wraps to 34.
static_assert(board::packed_sample(100, 1, 1, 8) == board::colour{.red = 34, .green = 205, .blue = 120});
// Each colour counts as a row of its own, so image row 2 starts at stored row 6: 1 + 3 * 6 = 19,
// then 22 and 25.
static_assert(board::planar_sample(1, 2, 0, 10) == board::colour{.red = 19, .green = 22, .blue = 25});
static_assert(board::two_field_row(4, 5) == 2 && board::two_field_row(1, 5) == 3);

using SimulatedBoard = grabber_fixture;

TEST_F(SimulatedBoard, InRealTimeALateDriverLosesFrames) {
    board::set_pace(board::pace::real_time);
    board::set_frame_period(std::chrono::microseconds{100});
    // The module deletes itself even when an ASSERT leaves the test early, before the fixture's
    // destructor counts the open boards.
    const std::unique_ptr<CICapMod, void (*)(CICapMod*)> module{IfxCreateCaptureModule("PCD", 0, "none"),
                                                                IfxDeleteCaptureModule};
    CICamera& port = *module->CameraPort(0);
    port.WriteParameter(1, 16, 0);
    port.WriteParameter(23, 1, 0);
    port.WriteParameter(25, 1, 0);

    std::uint16_t pixels[2] = {};
    void* const buffers[] = {&pixels[0], &pixels[1]};
    module->RegisterBuffer(buffers[0], 2);
    EXPECT_EQ(port.Grab(0, buffers, 2, 5, 0, 0, 0, 0), 0u) << "one buffer is not registered";
    module->RegisterBuffer(buffers[1], 2);
    const IfcGrab grab = port.Grab(0, buffers, 2, 5, 0, 0, 0, 0);
    ASSERT_NE(grab, 0u);
    // Three lost frames show that both buffers are full and that nobody has collected them.
    while (board::current_status().lost_frames < 3)
        platform::sleep_ms(1);

    void* address = nullptr;
    // The two frames that found a buffer are still delivered, in order, and after them there is
    // nothing left to wait for.
    for (const int index : {0, 1, -1})
        EXPECT_EQ(port.GrabWaitFrame(grab, &address, IFC_NEXT_FRAME, 20, 0, 0, 0, 0), index);
    port.GrabStop(grab);
    // Frames 0 and 1 are intact, as the first sample of frame n is 17 * n; the lost frames have
    // overwritten neither.
    EXPECT_THAT(pixels, testing::ElementsAre(0, 17));
}

TEST_F(SimulatedBoard, ReadsItsPeriodFromTheDirectoryOfInit) {
    // A random name keeps test runs in the same directory apart.
    const auto folder = std::filesystem::path{"board-" + std::to_string(std::random_device{}())};
    std::filesystem::create_directory(folder);
    std::ofstream{folder / "IFC-KLD.txt"} << "# half an hour\nframe_period_us = 1800000000\n";
    {
        const platform::scoped_directory inside{folder.string()};
        grabber.init(0, {});
    }
    const std::string here = platform::current_directory();
    // Starting happens outside the folder, yet its settings must apply. The folder can go only
    // after that.
    start();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(platform::current_directory(), here);

    board::set_pace(board::pace::patient);
    ASSERT_TRUE(grabber.alloc_frames(1) && grabber.capture_snap());
    int events = SIVO_EVENT_FRAME_READY;
    // With a period of 1,800 seconds no frame can arrive within the wait, so a timeout shows that
    // the file was read.
    EXPECT_EQ(error_of(grabber.wait_capture_event(events, 100, nullptr)), SIVO_ERR_TIMEOUT);
}

TEST(SimulatedBoardDeathTest, TheProcessMayEndWhileItStreams) {
    // The threadsafe style runs the statement in a freshly started process, which matters for code
    // that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto stream_and_exit = [] {
        // Held by a pointer that is never deleted, so no destructor stops the capture before the
        // process ends.
        static auto* const abandoned = new grabber_pcdig;
        board::reset();
        board::set_frame_period({});
        int events = SIVO_EVENT_CYCLE_END;
        const bool streams = abandoned->start() && abandoned->set_pixel_format(16, true) &&
                             abandoned->set_frame_geometry({.width = 64, .height = 64}) &&
                             abandoned->alloc_frames(10) && abandoned->capture_sequence() &&
                             abandoned->wait_capture_event(events, SIVO_WAIT_FOREVER, nullptr);
        // std::exit still destroys static objects, and the sequence goes on delivering frames
        // while it does.
        std::exit(streams ? 0 : 1);
    };
    EXPECT_EXIT(stream_and_exit(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace svpcdig
