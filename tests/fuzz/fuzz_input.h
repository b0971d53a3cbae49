// A fuzzer's bytes, read as the values that a camera driver is most likely to stumble over.
// Reading them differently, here or in any user, takes the meaning from the kept corpus: renew it then.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

namespace fuzz {

// Past its end it gives zeros, which everywhere choose something harmless.
class input {
public:
    input(const std::uint8_t* data, std::size_t size) : rest_{data, size} {}

    bool empty() const { return rest_.empty(); }

    int byte();
    int below(std::size_t count) { return byte() % static_cast<int>(count); }
    bool one_in(std::size_t count) { return below(count) == static_cast<int>(count) - 1; }
    const auto& pick(const auto& choices) { return std::data(choices)[below(std::size(choices))]; }

    template <class T>
    T raw() {
        std::uint8_t bytes[sizeof(T)];
        for (auto& each : bytes)
            each = static_cast<std::uint8_t>(byte());
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    // Mostly small numbers, letters, multiples of 8 and the edges of types and sensors.
    std::int32_t number();
    // Mostly times from microseconds to hours, and what is no time at all.
    double real();
    // A bit, a run of bits or any.
    std::uint32_t mask();
    std::string text(std::size_t longest);

private:
    std::span<const std::uint8_t> rest_;
};

// Ends the run as a finding.
void require(bool holds, const char* promise);

} // namespace fuzz
