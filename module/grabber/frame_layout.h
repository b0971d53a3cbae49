// Which pixels a frame holds, and how they lie in memory.
#pragma once

#include "module/grabber/pixel_format.h"

#include <cstdint>

namespace svpcdig {

constexpr int round_up(int value, int step) {
    return (value + step - 1) / step * step;
}

// Offsets and sizes are in binned pixels.
struct frame_layout {
    static constexpr int width_step = 8; // the board moves whole groups of pixels
    static constexpr int bitmap_row_step = 4;

    pixel_format format{};
    int hoffset = 0, voffset = 0; // inside the camera's window
    int width = 0, height = 0;
    int line_skip = 0;

    bool operator==(const frame_layout&) const = default;

    int padded_width() const { return round_up(width, width_step); }
    int stored_row_bytes() const { return padded_width() * format.sample_bytes; }
    std::int64_t frame_bytes() const {
        return std::int64_t{stored_row_bytes()} * format.channel_count * height;
    }

    int data_row_bytes(int data_type) const { return width * data_pixel_bytes(data_type); }
    int bits_row_bytes(int bits_type) const {
        return round_up(width * bits_pixel_bytes(bits_type), bitmap_row_step);
    }
};

} // namespace svpcdig
