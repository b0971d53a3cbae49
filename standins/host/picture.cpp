#include "standins/host/picture.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace standin {

std::size_t picture::byte_count() const {
    return static_cast<std::size_t>(std::int64_t{width} * height * samples_per_pixel * (bits_per_sample / 8));
}

void save_picture(const picture& frame, const std::filesystem::path& file) {
    if (frame.bits_per_sample != 8 && frame.bits_per_sample != 16)
        throw std::runtime_error("PGM and PPM hold samples of 8 or 16 bits only");

    std::vector<std::uint8_t> bytes = frame.bytes;
    unsigned white = 0xFF;
    if (frame.bits_per_sample == 16) {
        // Most cameras fill only 10 to 14 of the 16 bits, and a viewer would show their pictures almost black
        // against a white of 65535. The file's samples have two bytes, the high one first, from 256 upwards.
        unsigned brightest = 0x100;
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            std::swap(bytes[i], bytes[i + 1]);
            brightest = std::max(brightest, unsigned{bytes[i]} << 8);
        }
        white = std::bit_ceil(brightest + 1) - 1;
    }

    std::ofstream out(file, std::ios::binary);
    out << (frame.samples_per_pixel == 1 ? "P5\n" : "P6\n") << frame.width << ' ' << frame.height << '\n'
        << white << '\n';
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace standin
