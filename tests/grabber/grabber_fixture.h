// A grabber on the simulated board, whose frames come only when a test steps them.
#pragma once

#include "module/grabber/grabber_pcdig.h"
#include "standins/board/control.h"
#include "standins/board/pattern.h"

#include <gmock/gmock.h>

namespace svpcdig {

namespace board = standin::board;

class grabber_fixture : public testing::Test {
protected:
    static constexpr int long_wait_ms = 60'000;

    grabber_fixture() {
        board::reset();
        board::set_pace(board::pace::stepped);
        grabber.report_errors_to(&errors);
        grabber.init(0, {});
    }

    ~grabber_fixture() override {
        grabber.stop();
        EXPECT_EQ(board::current_status().open_boards, 0);
    }

    void start(int depth_code = 16, int width = 16, int height = 4) {
        EXPECT_TRUE(grabber.start());
        configure(depth_code, width, height);
        board::take_calls();
    }

    void configure(int depth_code, int width, int height) {
        EXPECT_TRUE(grabber.set_pixel_format(depth_code, true));
        EXPECT_TRUE(grabber.set_frame_geometry({.width = width, .height = height}));
    }

    bool wait_for(int event) { return grabber.wait_capture_event(event, long_wait_ms, nullptr); }

    // Fills the ring once.
    bool snap() {
        return grabber.capture_snap() && board::step(grabber.get_frame_count()) &&
               wait_for(SIVO_EVENT_CYCLE_END);
    }

    // The code that a failed operation has stored; 0 if it succeeded.
    template <class Result>
    std::int32_t error_of(const Result& result) {
        const std::int32_t code = result ? 0 : errors.get().code;
        errors.set(0);
        EXPECT_TRUE(result || code != 0) << "a failure without a code";
        return code;
    }

    // Which frame of the board a whole, uncut 16-bit image is; -1 if it is none.
    static int frame_number(const locked_frame& image, sivo_size size) {
        const auto sample = [&](int x, int y) {
            return load<std::uint16_t>(static_cast<const char*>(image.top) + y * image.row_step + 2 * x);
        };
        constexpr unsigned inverse_of_17 = 61681; // modulo 2^16
        const int frame = static_cast<std::uint16_t>(sample(0, 0) * inverse_of_17);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (sample(x, y) != board::mono_sample(x, y, frame, 16))
                    return -1;
        return frame;
    }

    // The same for every frame of the ring.
    std::vector<int> ring_contents() {
        std::vector<int> frames;
        for (int index = 0; index < grabber.get_frame_count(); ++index) {
            const auto image = grabber.lock_data(index);
            frames.push_back(image ? frame_number(*image, grabber.get_data_size()) : -1);
            grabber.unlock_data();
        }
        return frames;
    }

    // The board's calls since the last look, as far as they begin with `prefix`.
    static std::vector<std::string> calls(std::string_view prefix = {}) {
        auto all = board::take_calls();
        std::erase_if(all, [&](const std::string& call) { return !call.starts_with(prefix); });
        return all;
    }

    thread_error_table errors;
    grabber_pcdig grabber;
};

} // namespace svpcdig
