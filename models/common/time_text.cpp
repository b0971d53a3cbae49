#include "models/common/time_text.h"

#include "models/timing/units.h"
#include "module/core/numbers.h"
#include "module/core/text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace svpcdig {
namespace {

using text = std::optional<std::string>;

// Every field of a time text comes from one whole count of its finest unit, so that no two of them can
// disagree about where a time that is a rounding error off a whole value lies.
struct clock_time {
    int minutes, seconds, milliseconds;
    int microseconds = 0, nanoseconds = 0;
    bool has_fraction = false; // of a millisecond, however small

    std::string seconds_text() const { return std::to_string(seconds) + '.' + zero_padded(milliseconds, 3); }
    std::string full_text() const { return std::to_string(minutes) + ':' + seconds_text(); }
};

// `count` is whole, in units of which `per_millisecond` make a millisecond.
std::optional<clock_time> split(whole_units time, double per_millisecond) {
    const double count = time.count;
    // 2 to the 53rd: beyond it doubles skip whole numbers, and no count can be taken apart.
    constexpr double largest_exact = 9007199254740992.0;
    if (!(std::abs(count) <= largest_exact))
        return std::nullopt;
    const auto units = static_cast<std::int64_t>(count);
    const auto per_unit = static_cast<std::int64_t>(per_millisecond);
    const std::int64_t milliseconds = units / per_unit;
    using limits = std::numeric_limits<int>;
    if (milliseconds < limits::min() || milliseconds > limits::max())
        return std::nullopt;
    const auto total = static_cast<int>(milliseconds);
    const std::int64_t fraction = units % per_unit; // below a millisecond
    const auto group = [&](std::int64_t size) { return static_cast<int>(fraction * size / per_unit % 1000); };
    return clock_time{total / 60000, total / 1000 % 60, total % 1000,
                      group(1000),   group(1000000),    fraction != 0 || !time.is_whole};
}

std::optional<clock_time> cut(double seconds, double units_per_second) {
    return split(cut_to_units(seconds, units_per_second), units_per_second / milliseconds_per_second);
}

text full_text(const std::optional<clock_time>& time) {
    return time ? text{time->full_text()} : std::nullopt;
}

text rounded_milliseconds_text(double seconds) {
    return full_text(split({nearest_whole(seconds * milliseconds_per_second), true}, 1));
}

text cut_milliseconds_text(double seconds) {
    return full_text(cut(seconds, milliseconds_per_second));
}

text cut_microseconds_text(double seconds) {
    const auto time = cut(seconds, microseconds_per_second);
    if (!time)
        return std::nullopt;
    return time->full_text() + (time->microseconds != 0 ? zero_padded(time->microseconds, 3) : "");
}

text unit_suffixed_text(double seconds) {
    const auto time = cut(seconds, nanoseconds_per_second);
    if (!time)
        return std::nullopt;

    using part = std::pair<int, const char*>;
    const part parts[] = {{time->minutes, "M"},
                          {time->seconds, "S"},
                          {time->milliseconds, "MS"},
                          {time->microseconds, "US"},
                          {time->nanoseconds, "NS"}};
    const auto is_used = [](const part& each) { return each.first != 0; };
    if (std::count_if(std::begin(parts), std::end(parts), is_used) == 1) {
        const auto [count, unit] = *std::find_if(std::begin(parts), std::end(parts), is_used);
        return std::to_string(count) + unit;
    }
    return time->minutes != 0 ? time->full_text() : time->seconds_text();
}

} // namespace

// Callers of the K2315-36 know a missing reply to its exposure command as a read failure.
constinit const time_notation rounded_milliseconds{
    rounded_milliseconds_text,
    {.attempts = 1, .echoes_blank = true, .unanswered = SIVO_ERR_READ_CAMERA_FAILED}};
constinit const time_notation cut_milliseconds{cut_milliseconds_text};
constinit const time_notation cut_microseconds{cut_microseconds_text};
constinit const time_notation unit_suffixed{unit_suffixed_text};

text channel_time_text(double seconds) {
    const auto time = seconds >= 0 ? cut(seconds, microseconds_per_second) : std::nullopt;
    if (!time || time->minutes > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return time->full_text() + (time->has_fraction ? zero_padded(time->microseconds, 3) : "");
}

} // namespace svpcdig
