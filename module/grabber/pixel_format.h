// The layouts in which the board stores pixels, and the camera depth codes that lead to them.
#pragma once

#include <cstdint>
#include <optional>

namespace svpcdig {

enum class raw_format : std::uint32_t {
    none = 0,
    mono8 = 0x108,
    mono16 = 0x1000210,
    // The rows of the first field, then those of the second.
    mono8_fields = 0x1108,
    mono16_fields = 0x1001210,
    // Blue in the lowest bits of a pixel, red in the highest.
    packed8 = 0x12002318,
    packed10 = 0x1400241E,
    // Every image row is a red, a green and a blue row.
    planar8 = 0x12004308,
    planar10 = 0x1400460A,
    planar12 = 0x1400460C,
};

struct pixel_format {
    raw_format raw = raw_format::none;
    int significant_bits = 0; // per sample
    int stored_bits = 0;      // per pixel of a stored row
    int sample_bytes = 0;     // likewise
    int channel_count = 1;    // stored rows per image row
    bool packed_high = false;

    bool operator==(const pixel_format&) const = default;

    bool is_colour() const { return channel_count > 1 || stored_bits > significant_bits; }
    int sample_max() const { return (1 << significant_bits) - 1; }

    // The types that go with the format. A colour format keeps the channel order of `current`.
    int applied_data_type(int current) const;
    int applied_bits_type() const;
};

// Nothing for a code that the board cannot take.
std::optional<pixel_format> pixel_format_of(int depth_code);

// The types that are advertised for a code.
int data_types_of(int depth_code);
int bits_types_of(int depth_code);

// 0 for an unknown type.
int data_pixel_bytes(int data_type);
int bits_pixel_bytes(int bits_type);

} // namespace svpcdig
