// The arithmetic of the board's exposure timer: microseconds to counts and back.
#pragma once

#include <sivo/blocks.h>

#include <cstdint>
#include <optional>

namespace svpcdig {

namespace timer_mode {
constexpr int plain = 0;
constexpr int cleared_midpoint = 1;
constexpr int with_midpoint = 2;

constexpr bool is_known(int mode) {
    return mode >= plain && mode <= with_midpoint;
}
} // namespace timer_mode

// As the board's registers hold them.
struct timer_counts {
    std::uint32_t time_base = 0;
    std::uint32_t count = 0;
    std::uint32_t midpoint = 0; // in units of 16 counts
};

// The times of a known mode in the finest time base that reaches them. Nothing if none does.
std::optional<timer_counts> count_times(const timing_params& timing, bool group_one);

// Sets the times of a known mode. They stay as they are for a time base that does not exist.
void restore_times(timing_params& timing, const timer_counts& counts);

} // namespace svpcdig
