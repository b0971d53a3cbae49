// How a camera names its pixel format to the grabber. A plain monochrome format is its bit depth.
#pragma once

namespace svpcdig::depth_code {

constexpr int packed_rgb8 = 0x108;
constexpr int packed_rgb10 = 0x10A;
constexpr int packed_rgb12 = 0x10C; // a camera has it, but no board takes it

// Every image row comes as a red, a green and a blue row.
constexpr int planar_rgb8 = 0x10001;
constexpr int planar_rgb10 = 0x10002;
constexpr int planar_rgb12 = 0x10003;

// Monochrome families, to which the bit depth is added.
constexpr int one_field = 0x10100;
constexpr int two_fields = 0x10180;
constexpr int packed_high = 0x10200;

} // namespace svpcdig::depth_code
