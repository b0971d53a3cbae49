// The loops that turn a stored frame into the caller's data type or into a display image.
#pragma once

#include "module/grabber/pixel_format.h"

#include <cstddef>
#include <cstdint>

namespace svpcdig {

// One conversion. Rows of 16- or 32-bit pixels are aligned for them.
struct pixel_converter {
    std::uint8_t* destination = nullptr; // the start of the buffer, also for a bottom-up display image
    std::ptrdiff_t destination_step = 0;
    const std::uint8_t* source = nullptr;
    std::ptrdiff_t source_step = 0;
    int width = 0, height = 0;
    const std::uint8_t* table = nullptr; // of a display conversion: a byte for every sample value
};

using pixel_kernel = void (*)(const pixel_converter&);

enum class instruction_set { sse2, ssse3 };
instruction_set best_instruction_set();

// Null for a pair that cannot be converted.
pixel_kernel data_kernel(raw_format raw, int data_type, instruction_set set = best_instruction_set());
pixel_kernel display_kernel(raw_format raw, int bits_type, instruction_set set = best_instruction_set());

// Whether a frame must be converted even when its rows carry no padding.
bool needs_conversion(raw_format raw, int data_type);

} // namespace svpcdig
