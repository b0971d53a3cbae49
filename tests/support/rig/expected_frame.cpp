/*
 * Checks a grabbed frame against the pattern of the simulated board by computing anew what each
 * sample should be. The comparison first makes sure that the layout and the data type agree on
 * colour, then walks the frame in memory order and stops at the first difference. The pattern is
 * computed at the camera's full depth and reduced to the width of the stored samples.
 */
#include "tests/support/rig/expected_frame.h"

#include "standins/board/pattern.h"

#include <sivo/constants.h>

#include <utility>

namespace support {
namespace {

using namespace standin::board;

constexpr int byte_types = SIVO_DATA_UINT8 | SIVO_DATA_INT8 | SIVO_DATA_BGR24 | SIVO_DATA_RGB24;
constexpr int blue_first_types = SIVO_DATA_BGR24 | SIVO_DATA_BGR48;
constexpr int colour_types = blue_first_types | SIVO_DATA_RGB24 | SIVO_DATA_RGB48;

// The channel matters only to the two colour layouts. For two fields the row is rearranged within
// the frame's height before the cut-off top is added.
int expected_sample(const expected_frame& expected, int frame, int x, int y, int colour::*channel) {
    const int column = expected.left + x;
    const int row =
        expected.top + (expected.layout == readout::two_fields ? two_field_row(y, expected.height) : y);
    switch (expected.layout) {
    case readout::packed_colour: return packed_sample(column, row, frame, expected.depth).*channel;
    case readout::planar_colour: return planar_sample(column, row, frame, expected.depth).*channel;
    default: return mono_sample(column, row, frame, expected.depth);
    }
}

} // namespace

std::string compare_frame(const expected_frame& expected, int frame, int data_type, const void* top,
                          int row_bytes) {
    const bool is_colour =
        expected.layout == readout::packed_colour || expected.layout == readout::planar_colour;
    // The number of samples per pixel follows from the layout, so a mismatch would misread the
    // rows below.
    if (is_colour != ((data_type & colour_types) != 0))
        return "the data type is " + std::to_string(data_type);

    int colour::*channels[] = {&colour::red, &colour::green, &colour::blue};
    if (data_type & blue_first_types)
        std::swap(channels[0], channels[2]);
    const std::size_t sample_bytes = data_type & byte_types ? 1 : 2;
    // Byte samples keep the upper eight bits: at depth 12 four are dropped, and 0xABC is expected
    // as 0xAB.
    const int dropped_bits = sample_bytes == 1 ? expected.depth - 8 : 0;

    for (int y = 0; y < expected.height; ++y) {
        // The offset is signed, so a negative row_bytes walks through a frame whose top line lies
        // last in memory.
        const auto* next = static_cast<const char*>(top) + std::ptrdiff_t{y} * row_bytes;
        for (int x = 0; x < expected.width; ++x) {
            for (int i = 0; i < (is_colour ? 3 : 1); ++i, next += sample_bytes) {
                // The low byte comes first: 0x34, 0x02 is 0x0234. The casts keep bytes from 0x80
                // up from turning negative where char is signed.
                const int found = static_cast<unsigned char>(next[0]) +
                                  (sample_bytes == 2 ? static_cast<unsigned char>(next[1]) << 8 : 0);
                const int wanted = expected_sample(expected, frame, x, y, channels[i]) >> dropped_bits;
                if (found != wanted)
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " holds " +
                           std::to_string(found) + " instead of " + std::to_string(wanted);
            }
        }
    }
    return {};
}

} // namespace support
