/*
 * Builds a ramp of finished pixels once, then draws each row of a frame as a single copy out of
 * it. The constructor needs a window that passes is_valid(), because it takes its shifts and sizes
 * from there unchecked. draw() changes no member and only picks where in the ramp each row starts.
 */
#include "standins/board/test_image.h"

#include "standins/board/pattern.h"

#include <cstring>

namespace standin::board {
namespace {

constexpr int deepest_mono = 16;
constexpr int longest_side = 1 << 20;

// Depth 24 gives 8 bits per colour; 32 gives 10 and leaves the top two bits of the pixel clear.
int sample_bits(int depth) {
    return depth <= deepest_mono ? depth : depth / 3;
}

} // namespace

bool window::is_valid() const {
    const auto fits = [](int offset, int size) {
        return offset >= 0 && offset <= longest_side && size >= 1 && size <= longest_side;
    };
    return (depth == 8 || depth == 12 || depth == 16 || depth == 24 || depth == 32) && fits(left, width) &&
           fits(top, height);
}

test_image::test_image(const window& area, std::span<const std::uint16_t> input_table)
    : area_{area}, sample_bits_{sample_bits(area.depth)} {
    const auto pixel_at = [&](int x) -> int {
        if (area.depth > deepest_mono) {
            const colour pixel = packed_sample(x, 0, 0, sample_bits_);
            return pixel.blue | pixel.green << sample_bits_ | pixel.red << 2 * sample_bits_;
        }
        const int sample = mono_sample(x, 0, 0, sample_bits_);
        return sample < std::ssize(input_table) ? input_table[static_cast<std::size_t>(sample)] : sample;
    };

    // The extra width lets a row start at any sample value: with 8 bits and width 640 there are
    // 896 pixels, and a row from 255 stops before 895.
    const int pixels = (1 << sample_bits_) + area.width;
    const int pixel_bytes = area.bytes_per_pixel();
    ramp_.resize(static_cast<std::size_t>(std::ptrdiff_t{pixels} * pixel_bytes));
    std::uint8_t* next = ramp_.data();
    for (int x = 0; x < pixels; ++x) {
        const int pixel = pixel_at(x);
        // Low byte first, so the 12-bit pixel 0xABC is stored as BC, 0A.
        for (int byte = 0; byte < pixel_bytes; ++byte)
            *next++ = static_cast<std::uint8_t>(pixel >> 8 * byte);
    }
}

void test_image::draw(void* buffer, std::int64_t frame) const {
    const auto row_bytes = static_cast<std::size_t>(std::ptrdiff_t{area_.width} * area_.bytes_per_pixel());
    auto* row = static_cast<std::uint8_t*>(buffer);
    for (int y = 0; y < area_.height; ++y, row += row_bytes) {
        const int start = mono_sample(area_.left, area_.top + y, frame, sample_bits_);
        std::memcpy(row, ramp_.data() + start * area_.bytes_per_pixel(), row_bytes);
    }
}

} // namespace standin::board
