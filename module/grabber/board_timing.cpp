#include "module/grabber/board_timing.h"

#include "module/core/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace svpcdig {
namespace {

constexpr double largest_count = 65535;
constexpr double midpoint_unit = 16;

// Microseconds per count: divisions of a 14.31818 MHz clock.
constexpr std::array time_bases{0.06984, 0.13968, 0.27933, 1.1175, 4.4699, 17.88, 71.52, 286.0};

// Microseconds that the board adds by itself, by timing group, mode and time base.
constexpr double timing_offsets[2][3][time_bases.size()] = {
    {{0.6569}, {0.6536}, {0.6513, 0.7035}},
    {{0.6563}, {0.6547}, {0.6438, 0.7011}},
};

} // namespace

std::optional<timer_counts> count_times(const timing_params& timing, bool group_one) {
    const bool has_midpoint = timing.exposure_mode == timer_mode::with_midpoint;
    if (!std::isfinite(timing.time) || (has_midpoint && !std::isfinite(timing.midpoint_time)))
        return std::nullopt;

    for (std::uint32_t index = 0; index < time_bases.size(); ++index) {
        const double base = time_bases[index];
        const double offset = timing_offsets[group_one][timing.exposure_mode][index];
        // Rounded to the nearest count, halves up, also where the doubles put a half a little short.
        const auto counts_of = [&](double time) { return whole_part((time - offset + base / 2) / base); };

        double count = counts_of(timing.time);
        double midpoint = 0;
        if (has_midpoint) {
            midpoint = midpoint_unit *
                       whole_floor((timing.midpoint_time / base + midpoint_unit / 2) / midpoint_unit);
            if (timing.split_exposure) {
                count = std::max(0.0, count) + midpoint;
            } else {
                count = std::max(0.0, counts_of(timing.time + timing.midpoint_time));
                midpoint = std::min(midpoint, count);
            }
        }
        if (count >= 0 && count <= largest_count && midpoint >= 0)
            return timer_counts{.time_base = index,
                                .count = static_cast<std::uint32_t>(count),
                                .midpoint = static_cast<std::uint32_t>(midpoint / midpoint_unit)};
    }
    return std::nullopt;
}

void restore_times(timing_params& timing, const timer_counts& counts) {
    if (counts.time_base >= time_bases.size())
        return;
    const double base = time_bases[counts.time_base];
    const double offset = timing_offsets[timing.timing_group == 1][timing.exposure_mode][counts.time_base];
    if (timing.exposure_mode != timer_mode::with_midpoint) {
        timing.time = counts.count * base + offset;
        return;
    }
    const double midpoint = midpoint_unit * counts.midpoint;
    timing.time = std::max(0.0, (counts.count - midpoint) * base + offset);
    timing.midpoint_time = midpoint * base;
}

} // namespace svpcdig
