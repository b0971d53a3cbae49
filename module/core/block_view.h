// Access to records in a caller's memory, which may lie at any alignment.
#pragma once

#include <sivo/blocks.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace svpcdig {

template <class T>
T load(const void* from) {
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <class T>
void store(void* to, const T& value) {
    std::memcpy(to, &value, sizeof value);
}

// One parameter block. It holds at least its header; whatever follows may be cut short.
class block_view {
public:
    block_view(void* bytes, std::size_t size) : bytes_{static_cast<std::byte*>(bytes)}, size_{size} {}

    std::size_t size() const { return size_; }
    std::uint32_t id() const { return header().id; }
    std::uint32_t input_mask() const { return header().input_mask ? header().input_mask : default_mask_; }
    // What an input mask of 0 is to select.
    void default_to(std::uint32_t mask) { default_mask_ = mask; }

    // Whether any of `bits` is in the input mask.
    bool asks(std::uint32_t bits) const { return (input_mask() & bits) != 0; }
    // The same for a field, which must also lie wholly inside the block.
    template <class T>
    bool asks(std::uint32_t bits, std::size_t offset) const {
        return asks(bits) && holds<T>(offset);
    }
    template <class T>
    bool holds(std::size_t offset = 0) const {
        return offset + sizeof(T) <= size_;
    }

    template <class T>
    T read(std::size_t offset = 0) const {
        return load<T>(bytes_ + offset);
    }
    template <class T>
    void write(std::size_t offset, const T& value) const {
        store(bytes_ + offset, value);
    }

    void report(std::uint32_t bits) const { set_output_mask(header().output_mask | bits); }
    void set_output_mask(std::uint32_t mask) const { write(offsetof(sivo_param_header, output_mask), mask); }

    // Writes and reports a field if it is asked for.
    template <class T>
    void fill(std::uint32_t bit, std::size_t offset, const T& value) const {
        if (!asks<T>(bit, offset))
            return;
        write(offset, value);
        report(bit);
    }

private:
    sivo_param_header header() const { return read<sivo_param_header>(); }

    std::byte* bytes_;
    std::size_t size_;
    std::uint32_t default_mask_ = 0;
};

} // namespace svpcdig
