// A parameter block as bare bytes, so that tests check the public headers' layouts instead of using them.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace support {

// A letter is its character code. A text takes its length and a NUL.
using field_value = std::variant<std::int32_t, double, std::string>;

class raw_block {
public:
    // Fields that were not put hold a filler that no camera accepts. The memory is exactly `size` bytes,
    // so that the sanitizer sees any access beyond a short block.
    raw_block(std::uint32_t id, std::uint32_t size, std::uint32_t input_mask = 0) : bytes_(size, filler) {
        write(0, size);
        write(4, id);
        write(input_mask_offset, input_mask);
        write(output_mask_offset, std::uint32_t{0});
    }

    // Stores a field and adds its bit to the input mask.
    raw_block& put(std::size_t offset, std::uint32_t bit, const field_value& value) {
        std::visit([&](const auto& typed) { write(offset, typed); }, value);
        write(input_mask_offset, read<std::uint32_t>(input_mask_offset) | bit);
        return *this;
    }

    std::uint32_t reported() const { return read<std::uint32_t>(output_mask_offset); }
    std::int32_t int_at(std::size_t offset) const { return read<std::int32_t>(offset); }
    float float_at(std::size_t offset) const { return read<float>(offset); }
    double real_at(std::size_t offset) const { return read<double>(offset); }
    std::string text_at(std::size_t offset) const {
        std::string text;
        while (bytes_.at(offset) != '\0')
            text += bytes_[offset++];
        return text;
    }

    void* data() { return bytes_.data(); }
    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }

private:
    static constexpr char filler = '\xA5';
    static constexpr std::size_t input_mask_offset = 8;
    static constexpr std::size_t output_mask_offset = 12;

    void require(std::size_t offset, std::size_t length) const {
        if (offset + length > bytes_.size())
            throw std::out_of_range("the field lies outside the block");
    }
    void write(std::size_t offset, const std::string& text) {
        for (const char c : text + '\0')
            write(offset++, c);
    }
    template <typename T>
    void write(std::size_t offset, T value) {
        require(offset, sizeof value);
        std::memcpy(&bytes_[offset], &value, sizeof value);
    }
    template <typename T>
    T read(std::size_t offset) const {
        T value;
        require(offset, sizeof value);
        std::memcpy(&value, &bytes_[offset], sizeof value);
        return value;
    }

    std::vector<char> bytes_;
};

} // namespace support
