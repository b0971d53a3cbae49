// What a locked frame should show of the simulated board's pattern.
#pragma once

#include <string>

namespace support {

enum class readout { mono, two_fields, packed_colour, planar_colour };

// In binned pixels. The board cannot know where the camera's own window lies on the sensor, so `left` and
// `top` are only what the grabber cuts off that window, leading pixels of a line included.
struct expected_frame {
    int width, height;
    int left = 0, top = 0;
    int depth = 12;
    readout layout = readout::mono;
};

// Empty when every sample is right; otherwise it tells of the first that is not.
std::string compare_frame(const expected_frame& expected, int frame, int data_type, const void* top,
                          int row_bytes);

} // namespace support
