// A frame as the plug-in delivers it, and its file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace standin {

struct picture {
    std::int32_t width = 0, height = 0;
    std::int32_t bits_per_sample = 0, samples_per_pixel = 0;
    std::vector<std::uint8_t> bytes; // rows packed, low byte first

    std::size_t byte_count() const;
    const char* extension() const { return samples_per_pixel == 1 ? ".pgm" : ".ppm"; }
};

// As PGM or PPM, with every sample as it is. Throws std::runtime_error.
void save_picture(const picture& frame, const std::filesystem::path& file);

} // namespace standin
