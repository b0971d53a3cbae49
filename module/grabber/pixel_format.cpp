/*
 * Turns a camera's depth code into the layout in which the board stores its pixels, and names the
 * data and display types that go with it. Colour codes are looked up one by one, while monochrome
 * codes are a base plus a number of bits. Having a layout and having advertised types are separate
 * matters: code 12 has the first without the second. The functions keep no state and answer
 * nothing or 0 for what they do not know.
 */
#include "module/grabber/pixel_format.h"

#include "module/core/depth_code.h"

#include <sivo/constants.h>

namespace svpcdig {
namespace {

// Added to a monochrome code whose samples are advertised as SIVO_DATA_INT8 or SIVO_DATA_INT16.
constexpr int second_type = 16;

// The codes from base + fewest_bits to base + most_bits.
struct mono_family {
    int base;
    int fewest_bits = 8, most_bits = 16;
    bool two_fields = false;
    bool packed_high = false;
};

// The first match wins. Bases 0 and 16 cover the codes 8 to 16 and 24 to 32, so these two cannot
// overlap.
constexpr mono_family mono_families[] = {
    {.base = 0},
    {.base = second_type},
    {.base = depth_code::one_field},
    {.base = depth_code::one_field + second_type},
    {.base = depth_code::two_fields, .two_fields = true},
    {.base = depth_code::two_fields + second_type, .two_fields = true},
    {.base = depth_code::packed_high, .fewest_bits = 9, .most_bits = 12, .packed_high = true},
};

pixel_format mono_format(const mono_family& family, int bits) {
    // 8 bits fit a byte; from 9 up each sample takes two.
    const bool wide = bits > 8;
    const raw_format whole = wide ? raw_format::mono16 : raw_format::mono8;
    const raw_format fields = wide ? raw_format::mono16_fields : raw_format::mono8_fields;
    return {.raw = family.two_fields ? fields : whole,
            .significant_bits = bits,
            .stored_bits = bits,
            .sample_bytes = wide ? 2 : 1,
            .packed_high = family.packed_high};
}

pixel_format packed_format(raw_format raw, int bits) {
    // One stored element holds all three samples: 3 x 8 = 24 bits in 3 bytes, or 3 x 10 = 30 bits
    // in 4. Here sample_bytes therefore counts a whole pixel.
    return {.raw = raw, .significant_bits = bits, .stored_bits = 3 * bits, .sample_bytes = bits > 8 ? 4 : 3};
}

pixel_format planar_format(raw_format raw, int bits) {
    // stored_bits equals significant_bits, as in monochrome, so is_colour depends on the channel
    // count of 3.
    return {.raw = raw,
            .significant_bits = bits,
            .stored_bits = bits,
            .sample_bytes = bits > 8 ? 2 : 1,
            .channel_count = 3};
}

} // namespace

int pixel_format::applied_data_type(int current) const {
    const bool wide = significant_bits > 8;
    // Monochrome ignores the current type, so a signed one is replaced by its unsigned
    // counterpart.
    if (!is_colour())
        return wide ? SIVO_DATA_UINT16 : SIVO_DATA_UINT8;
    // The order survives a change of depth: BGR24 becomes BGR48 for a 10-bit format. Any type that
    // is not BGR, monochrome included, leads to RGB.
    if (current == SIVO_DATA_BGR24 || current == SIVO_DATA_BGR48)
        return wide ? SIVO_DATA_BGR48 : SIVO_DATA_BGR24;
    return wide ? SIVO_DATA_RGB48 : SIVO_DATA_RGB24;
}

int pixel_format::applied_bits_type() const {
    return is_colour() ? SIVO_BITS_BGR24 : SIVO_BITS_INDEX8;
}

std::optional<pixel_format> pixel_format_of(int code) {
    switch (code) {
    case depth_code::packed_rgb8: return packed_format(raw_format::packed8, 8);
    case depth_code::packed_rgb10: return packed_format(raw_format::packed10, 10);
    case depth_code::planar_rgb8: return planar_format(raw_format::planar8, 8);
    case depth_code::planar_rgb10: return planar_format(raw_format::planar10, 10);
    case depth_code::planar_rgb12: return planar_format(raw_format::planar12, 12);
    }
    // Code 12 falls in the first family and gives 12 bits. The colour codes have been dealt with
    // above, so they cannot be taken for a family member.
    for (const mono_family& family : mono_families)
        if (code >= family.base + family.fewest_bits && code <= family.base + family.most_bits)
            return mono_format(family, code - family.base);
    return std::nullopt;
}

// Among the monochrome codes only 8 and 16 bits, unsigned or signed, are advertised. Others give 0
// even where pixel_format_of finds a layout.
int data_types_of(int code) {
    switch (code) {
    case 8: return SIVO_DATA_UINT8;
    case 16: return SIVO_DATA_UINT16;
    case second_type + 8: return SIVO_DATA_INT8;
    case second_type + 16: return SIVO_DATA_INT16;
    case depth_code::packed_rgb8:
    case depth_code::planar_rgb8: return SIVO_DATA_RGB24 | SIVO_DATA_BGR24;
    case depth_code::packed_rgb10:
    case depth_code::planar_rgb10:
    case depth_code::planar_rgb12: return SIVO_DATA_RGB48 | SIVO_DATA_BGR48;
    default: return 0;
    }
}

int bits_types_of(int code) {
    const auto format = pixel_format_of(code);
    // A display type is given only for codes that also have data types, so code 12 yields 0
    // despite its layout.
    return format && data_types_of(code) != 0 ? format->applied_bits_type() : 0;
}

int data_pixel_bytes(int data_type) {
    switch (data_type) {
    case SIVO_DATA_UINT8:
    case SIVO_DATA_INT8: return 1;
    case SIVO_DATA_UINT16:
    case SIVO_DATA_INT16: return 2;
    case SIVO_DATA_BGR24:
    case SIVO_DATA_RGB24: return 3;
    // Three samples of two bytes each, also when only 10 or 12 bits of each are used.
    case SIVO_DATA_BGR48:
    case SIVO_DATA_RGB48: return 6;
    default: return 0;
    }
}

int bits_pixel_bytes(int bits_type) {
    switch (bits_type) {
    case SIVO_BITS_INDEX8: return 1;
    case SIVO_BITS_BGR24: return 3;
    default: return 0;
    }
}

} // namespace svpcdig
