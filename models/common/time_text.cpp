#include "models/common/time_text.h"

#include "models/timing/units.h"
#include "module/core/numbers.h"
#include "module/core/text.h"

#include <algorithm>
#include <cstdint>

namespace svpcdig {
namespace {

using text = std::optional<std::string>;

struct clock_time {
    int minutes, seconds, milliseconds;

    std::string seconds_text() const { return std::to_string(seconds) + '.' + zero_padded(milliseconds, 3); }
    std::string full_text() const { return std::to_string(minutes) + ':' + seconds_text(); }
};

std::optional<clock_time> split(double milliseconds) {
    const auto total = to_int(milliseconds);
    if (!total)
        return std::nullopt;
    return clock_time{*total / 60000, *total / 1000 % 60, *total % 1000};
}

std::optional<clock_time> cut(double seconds) {
    return split(whole_part(seconds * milliseconds_per_second));
}

// The three digits of a time that count microseconds, or nanoseconds.
int digit_group(double seconds, double units_per_second) {
    return static_cast<int>(std::fmod(whole_part(seconds * units_per_second), 1000));
}

text full_text(const std::optional<clock_time>& time) {
    return time ? text{time->full_text()} : std::nullopt;
}

text rounded_milliseconds_text(double seconds) {
    return full_text(split(nearest_whole(seconds * milliseconds_per_second)));
}

text cut_milliseconds_text(double seconds) {
    return full_text(cut(seconds));
}

text cut_microseconds_text(double seconds) {
    const auto time = cut(seconds);
    if (!time)
        return std::nullopt;
    const int microseconds = digit_group(seconds, microseconds_per_second);
    return time->full_text() + (microseconds != 0 ? zero_padded(microseconds, 3) : "");
}

text unit_suffixed_text(double seconds) {
    const auto time = cut(seconds);
    if (!time)
        return std::nullopt;

    using part = std::pair<int, const char*>;
    const bool has_fraction = !is_whole(seconds * milliseconds_per_second);
    const part parts[] = {{time->minutes, "M"},
                          {time->seconds, "S"},
                          {time->milliseconds, "MS"},
                          {has_fraction ? digit_group(seconds, microseconds_per_second) : 0, "US"},
                          {has_fraction ? digit_group(seconds, nanoseconds_per_second) : 0, "NS"}};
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
    const auto time = seconds >= 0 ? cut(seconds) : std::nullopt;
    if (!time || time->minutes > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    if (is_whole(seconds * milliseconds_per_second))
        return time->full_text();
    return time->full_text() + zero_padded(digit_group(seconds, microseconds_per_second), 3);
}

} // namespace svpcdig
