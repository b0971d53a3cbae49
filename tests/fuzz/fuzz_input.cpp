/*
 * Turns the fuzzer's bytes into the numbers, masks and texts that calls are made with, read from
 * front to back, so the same data replays the same calls. One byte often picks both the kind of
 * value and the value, so that changing it can move an argument from ordinary to extreme. byte()
 * answers 0 once the input has run out.
 */
#include "tests/fuzz/fuzz_input.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fuzz {

int input::byte() {
    if (rest_.empty())
        return 0;
    const int next = rest_.front();
    rest_ = rest_.subspan(1);
    return next;
}

// The upper three bits choose the kind and the lower five the value: 37 is kind 1 with 5, giving 1
// << 5 = 32. Kinds 6 and 7 read further bytes instead.
std::int32_t input::number() {
    static constexpr std::int32_t edges[] = {
        -1,      -8,      100,     128,         255,         256,         480,        512,
        640,     816,     1000,    1024,        1280,        1344,        2624,       4000,
        32767,   32768,   32769,   65535,       65536,       46341,       9999,       1 << 24,
        1 << 30, INT_MAX, INT_MIN, INT_MAX - 1, INT_MAX - 7, INT_MIN + 1, INT_MIN + 8};
    const int choice = byte();
    const int low_bits = choice % 32;
    switch (choice / 32) {
    case 0: return low_bits;
    case 1: return 1 << low_bits % 9;
    case 2:
    case 3: return '@' + low_bits;
    case 4: return 8 * low_bits;
    case 5: return edges[static_cast<std::size_t>(low_bits) % std::size(edges)];
    case 6: return raw<std::int16_t>();
    default: return raw<std::int32_t>();
    }
}

double input::real() {
    using limits = std::numeric_limits<double>;
    static constexpr double edges[] = {limits::quiet_NaN(),
                                       limits::infinity(),
                                       -limits::infinity(),
                                       limits::max(),
                                       limits::denorm_min(),
                                       -0.0,
                                       -1e-9,
                                       1e-300,
                                       1e30,
                                       1e19,
                                       2147483647.5,
                                       2147483.648,
                                       2147.483648,
                                       59.9999999,
                                       0.9999999};
    switch (below(5)) {
    case 0: return number();
    // From 1e-7 for byte 0, through 1 for 112, to about 8.7e8 for 255.
    case 1: return std::pow(10.0, byte() / 16.0 - 7);
    case 2: return number() / 1000.0;
    case 3: return pick(edges);
    default: return raw<double>();
    }
}

std::uint32_t input::mask() {
    const int choice = byte();
    const int shift = choice % 32;
    switch (choice / 32) {
    case 0: return 0;
    case 1: return ~0U;
    // With a shift of 31 the upper bits fall off the end and just one is left.
    case 2: return 0b11U << shift;
    case 3: return 0b1111U << shift;
    case 4: return raw<std::uint32_t>();
    default: return 1U << shift;
    }
}

std::string input::text(std::size_t longest) {
    std::string bytes(static_cast<std::size_t>(below(longest + 1)), '\0');
    for (char& each : bytes)
        each = static_cast<char>(byte());
    return bytes;
}

void require(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    // The fuzzer takes the abort for a crash and keeps the input that led to it.
    std::abort();
}

} // namespace fuzz
