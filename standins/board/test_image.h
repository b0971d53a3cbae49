// Draws the frames of one window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace standin::board {

struct window {
    int depth = 0; // bits per pixel
    int left = 0, top = 0;
    int width = 0, height = 0;

    bool operator==(const window&) const = default;

    bool is_valid() const;
    int bytes_per_pixel() const { return (depth + 7) / 8; }
    std::int64_t frame_bytes() const { return std::int64_t{width} * height * bytes_per_pixel(); }
};

class test_image {
public:
    // The window is valid. Monochrome samples pass through the input table, as far as it reaches.
    test_image(const window& area, std::span<const std::uint16_t> input_table);

    const window& area() const { return area_; }
    void draw(void* buffer, std::int64_t frame) const;

private:
    window area_;
    int sample_bits_;
    // Every row of every frame is a piece of this one ramp, so drawing is only copying.
    std::vector<std::uint8_t> ramp_;
};

} // namespace standin::board
