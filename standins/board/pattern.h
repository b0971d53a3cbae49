// The pixels that the simulated board delivers, for tests in this process or another.
//
// `x` and `y` are the board's column and row: they count binned pixels from the corner of the window that
// the camera sends, so they include the offset of an area that the grabber cuts from it, and `x` includes
// the pixels that precede the image in a line. `frame` is 0 at every start of a capture. `bits` is the
// camera's depth: the board counts in 8, 12 or 16 bits, and the driver's input table masks off the rest.
#pragma once

#include <cstdint>

namespace standin::board {

struct colour {
    int red = 0, green = 0, blue = 0;

    bool operator==(const colour&) const = default;
};

constexpr int mono_sample(int x, int y, std::int64_t frame, int bits) {
    return static_cast<int>((x + 3 * y + 17 * frame) % (1 << bits));
}

// Packed colour of 8 or 10 bits per channel: green and red lead blue by a third and two thirds of the range.
constexpr colour packed_sample(int x, int y, std::int64_t frame, int bits) {
    const int third = (1 << bits) / 3;
    return {.red = mono_sample(x + 2 * third, y, frame, bits),
            .green = mono_sample(x + third, y, frame, bits),
            .blue = mono_sample(x, y, frame, bits)};
}

// Line-sequential colour: the board takes image row `y` for three monochrome rows.
constexpr colour planar_sample(int x, int y, std::int64_t frame, int bits) {
    return {.red = mono_sample(x, 3 * y, frame, bits),
            .green = mono_sample(x, 3 * y + 1, frame, bits),
            .blue = mono_sample(x, 3 * y + 2, frame, bits)};
}

// Two fields: the board knows nothing of them, so row `y` of an interleaved image of `height` rows is this
// row of the board, plus the vertical offset.
constexpr int two_field_row(int y, int height) {
    return y / 2 + (y % 2 == 0 ? 0 : (height + 1) / 2);
}

} // namespace standin::board
