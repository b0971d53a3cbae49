/*
 * Builds the commands of a simulated camera, each a power-on text with a setter that checks an
 * argument and stores it. Most kinds are made by text() with a different test; durations, windows
 * and presets have setters of their own, because they store something other than the argument or
 * depend on further values. Setters outlive the calls that make them, so they capture copies. The
 * parsers at the end return an empty result for malformed input and do not throw.
 */
#include "standins/camera/command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace standin {
namespace {

constexpr std::int64_t microsecond = 1'000; // times are counted in nanoseconds
constexpr std::int64_t millisecond = 1'000 * microsecond;
constexpr std::int64_t second = 1'000 * millisecond;
constexpr std::int64_t minute = 60 * second;

// Leading zeros are allowed here. Eight digits of minutes still fit the nanosecond count.
std::optional<std::int64_t> to_count(std::string_view digits) {
    // The checks on length and digits also keep std::stoll from throwing; signs and blanks are
    // refused.
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789") != digits.npos)
        return {};
    return std::stoll(std::string(digits));
}

std::optional<std::int64_t> read_suffixed_time(std::string_view written) {
    constexpr std::pair<std::string_view, std::int64_t> units[] = {
        {"NS", 1}, {"US", microsecond}, {"MS", millisecond}, {"S", second}, {"M", minute}};
    for (const auto& [suffix, unit] : units)
        if (written.ends_with(suffix))
            if (const auto count = to_count(written.substr(0, written.size() - suffix.size())))
                return *count * unit;
    return {};
}

std::optional<std::int64_t> read_time(std::string_view written, time_form form) {
    const auto point = written.find('.');
    if (point == written.npos)
        return form == time_form::unit_suffix ? read_suffixed_time(written) : std::nullopt;

    // split() gives at least one item, so front() and back() are valid even for ".500", whose
    // empty seconds to_count() then refuses.
    const auto whole = split(written.substr(0, point), ':');
    const bool has_minutes = whole.size() == 2;
    const auto minutes = has_minutes ? to_count(whole.front()) : 0;
    const auto seconds = to_count(whole.back());
    const auto fraction = to_count(written.substr(point + 1));
    // Seconds are limited to 59 only beside minutes: as unit_suffix, "90.500" is accepted and
    // answered as "1:30.500000", while "1:90.500" is refused.
    if (whole.size() > 2 || !minutes || !seconds || !fraction || (has_minutes && *seconds >= 60))
        return {};

    const auto decimals = written.size() - point - 1;
    bool well_formed = false;
    switch (form) {
    case time_form::decimal: well_formed = !has_minutes && decimals == 6; break;
    case time_form::clock: well_formed = has_minutes && decimals == 3; break;
    case time_form::fine_clock: well_formed = has_minutes && (decimals == 3 || decimals == 6); break;
    case time_form::unit_suffix: well_formed = decimals == 3; break;
    }
    if (!well_formed)
        return {};
    // Only three or six decimals get this far. "0:1.500" adds 500 milliseconds, and "0:1.500250"
    // adds 500250 microseconds.
    return *minutes * minute + *seconds * second + *fraction * (decimals == 3 ? millisecond : microsecond);
}

std::string time_reply(std::int64_t time) {
    // The leading 1 of the sum pads the fraction with zeros.
    const auto fraction = std::to_string((second + time % second) / microsecond).substr(1);
    return std::to_string(time / minute) + ':' + std::to_string(time % minute / second) + '.' + fraction;
}

command window_member(const window_axis& axis, std::string name, int power_on, int min, std::string other) {
    return {std::move(name), std::to_string(power_on), true,
            [=](camera_values& values, const std::string& key, std::string_view argument) {
                const auto value = to_integer(argument);
                // The partner's current value counts, so the order of commands matters: with
                // extent 1024 and size 1024, offset 8 is refused until the size is at most 1016.
                // The 64-bit type keeps the sum below from overflowing.
                const std::int64_t rest = to_integer(values[other]).value_or(0);
                if (!value || *value < min || *value % axis.step != 0 || *value + rest > axis.extent)
                    return false;
                values[key] = argument;
                return true;
            }};
}

} // namespace

command_table& command_table::add(const std::vector<command>& commands) {
    // Within one list, too, the last command of a name wins.
    for (const auto& added : commands)
        commands_.insert_or_assign(added.name, added);
    return *this;
}

command_table& command_table::remove(std::initializer_list<std::string_view> names) {
    for (const auto name : names)
        commands_.erase(std::string(name));
    return *this;
}

const command* command_table::find(std::string_view name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : &found->second;
}

camera_values command_table::power_on_values() const {
    // Commands that cannot be queried get an entry as well, so camera::value() and set_value()
    // know their names.
    camera_values values;
    for (const auto& [name, known] : commands_)
        values[name] = known.power_on;
    return values;
}

command reading(std::string name, std::string value) {
    // The empty setter is what makes camera::carry_out() refuse to set it.
    return {std::move(name), std::move(value), true, {}};
}

command action(std::string name) {
    return set_only(text(std::move(name), "", [](std::string_view argument) { return argument.empty(); }));
}

command letter(std::string name, std::string letters) {
    return text(std::move(name), letters.substr(0, 1), [letters](std::string_view argument) {
        // The size test is needed because find() would also accept an empty argument or a run of
        // letters such as "AB".
        return argument.size() == 1 && letters.find(argument) != letters.npos;
    });
}

command any_letter(std::string name, char power_on) {
    // The power-on letter goes in front because letter() starts with the first one; that it occurs
    // twice does not matter to the search.
    return letter(std::move(name), power_on + std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

command one_of(std::string name, std::vector<std::string> words) {
    return text(std::move(name), words.front(), [words](std::string_view argument) {
        return std::ranges::find(words, argument) != words.end();
    });
}

command number(std::string name, int power_on, int min, int max) {
    return text(std::move(name), std::to_string(power_on), [min, max](std::string_view argument) {
        const auto value = to_integer(argument);
        return value && *value >= min && *value <= max;
    });
}

command text(std::string name, std::string power_on, std::function<bool(std::string_view)> accepts) {
    return {std::move(name), std::move(power_on), true,
            [accepts](camera_values& values, const std::string& key, std::string_view argument) {
                if (!accepts(argument))
                    return false;
                values[key] = argument;
                return true;
            }};
}

command set_only(command settable) {
    settable.queryable = false;
    return settable;
}

command duration(std::string name, double power_on, time_form form) {
    // Takes seconds: 0.01 is rounded to 10000000 nanoseconds and held as "0:0.010000". The setter
    // stores the same form, so "250MS" reads back as "0:0.250000".
    return {std::move(name), time_reply(std::llround(power_on * second)), true,
            [form](camera_values& values, const std::string& key, std::string_view argument) {
                const auto time = to_time_reply(argument, form);
                if (time)
                    values[key] = *time;
                return time.has_value();
            }};
}

std::vector<command> window(const window_axis& axis) {
    // Each member names the other as its partner, so whichever is set, the sum is checked.
    return {window_member(axis, axis.offset, 0, 0, axis.size),
            window_member(axis, axis.size, axis.extent, axis.min_size, axis.offset)};
}

command window_presets(std::vector<preset> presets, std::optional<int> full_height) {
    return {"SHA", presets.front().name, true,
            [=](camera_values& values, const std::string& key, std::string_view argument) {
                const auto chosen = std::ranges::find(presets, argument, &preset::name);
                if (chosen == presets.end())
                    return false;
                values[key] = argument;
                // Written past the setters of these commands, so no step or extent is checked; the
                // presets themselves must fit the sensor.
                values["SHO"] = std::to_string(chosen->offset);
                values["SHW"] = std::to_string(chosen->width);
                if (full_height) {
                    values["SVO"] = "0";
                    values["SVW"] = std::to_string(*full_height);
                }
                return true;
            }};
}

std::optional<int> to_integer(std::string_view digits) {
    int value = 0;
    // On failure from_chars leaves the 0 in place. Writing the number back and comparing then
    // refuses "abc", "007", "+5", "12x" and values too large for an int, but accepts "0" and "-5".
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return std::to_string(value) == digits ? std::optional(value) : std::nullopt;
}

std::vector<int> to_integers(std::string_view list) {
    std::vector<int> values;
    // An empty list gives one empty item, which is no integer, so it ends as an empty result just
    // as "1,,2" does.
    for (const auto& item : split(list, ',')) {
        const auto value = to_integer(item);
        if (!value)
            return {};
        values.push_back(*value);
    }
    return values;
}

std::optional<std::string> to_time_reply(std::string_view written, time_form form) {
    const auto time = read_time(written, form);
    return time ? std::optional(time_reply(*time)) : std::nullopt;
}

std::vector<std::string> split(std::string_view line, char separator) {
    // Starts with one item, so the result is never empty: "5," gives "5" and "".
    std::vector<std::string> items(1);
    for (const char c : line) {
        if (c == separator)
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

} // namespace standin
