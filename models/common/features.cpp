/*
 * Makes features as sets of closures over the command table: a set turns the caller's number or
 * mode into a command value, a get turns the stored value back. Most start from manual_feature,
 * which reports manual mode and fixed attributes, and then replace what differs. The variations at
 * the end take a finished feature and swap or wrap its closures. The table is held by reference
 * and must outlive every feature made from it.
 */
#include "models/common/features.h"

#include "module/core/numbers.h"

#include <cmath>
#include <vector>

namespace svpcdig {
namespace {

feature manual_feature(feature_attr_record attributes) {
    return {.get_mode = [] { return feature_mode::manual; }, .get_attributes = [=] { return attributes; }};
}

// Shared by the numeric features. A number that to_int cannot convert fails here, before anything
// is sent.
bool set_whole(command_table& commands, command setting, double value) {
    const auto whole = to_int(value);
    return whole && commands.set(setting, *whole);
}

struct mode_letter {
    feature_mode mode;
    char letter;
};

// A feature whose modes are the letters of a command.
feature switched_feature(command_table& commands, command setting, const std::vector<mode_letter>& letters,
                         feature_mode otherwise, feature_attr_record attributes) {
    feature result = manual_feature(attributes);
    result.set_mode = [=, &commands](feature_mode wanted) {
        for (const auto& [mode, letter] : letters)
            if (mode == wanted)
                return done_if(commands.set(setting, letter));
        // A mode without a letter in the list is declined, which is distinct from a command that
        // failed.
        return outcome::declined;
    };
    result.get_mode = [=, &commands] {
        for (const auto& [mode, letter] : letters)
            if (letter == commands[setting])
                return mode;
        // Reached when the stored letter is not in the list, for instance before the command has a
        // known value.
        return otherwise;
    };
    return result;
}

feature on_off_feature(command_table& commands, command power, feature_mode otherwise,
                       feature_attr_record attributes) {
    return switched_feature(commands, power, {{feature_mode::off, 'F'}, {feature_mode::manual, 'O'}},
                            otherwise, attributes);
}

} // namespace

feature command_feature(command_table& commands, command setting, feature_attr_record attributes) {
    feature result = manual_feature(attributes);
    result.set_value = [=, &commands](double value) { return set_whole(commands, setting, value); };
    result.get_value = [=, &commands] { return commands[setting]; };
    return result;
}

feature inverted_feature(command_table& commands, command setting, int max) {
    const double top = max;
    feature result = manual_feature({.max = top, .default_value = top});
    // With a max of 255, a request for 55 sends 200, and a stored 200 reads back as 55.
    result.set_value = [=, &commands](double value) { return set_whole(commands, setting, top - value); };
    result.get_value = [=, &commands] { return top - commands[setting]; };
    return result;
}

feature letter_feature(command_table& commands, command setting, std::string_view letters) {
    const auto max = static_cast<double>(letters.size() - 1);
    feature result = manual_feature({.max = max});
    result.set_value = [=, &commands](double value) {
        // The cast cuts off fractions, so 1.9 picks letter 1. It relies on range_checked below to
        // keep the index inside `letters`, which must not be empty.
        return commands.set(setting, letters[static_cast<std::size_t>(value)]);
    };
    result.get_value = [=, &commands] {
        const std::size_t position = letters.find(static_cast<char>(commands[setting]));
        // A letter outside the list reads as value 0, the same as the first letter.
        return position == std::string_view::npos ? 0 : static_cast<double>(position);
    };
    return range_checked(result);
}

feature light_mode_feature(command_table& commands, double step) {
    feature result = manual_feature({.max = 1, .step = step});
    // Anything but 0 selects H. The get mirrors this loosely: any stored letter but L reads as 1.
    result.set_value = [&commands](double value) { return commands.set(cmd::LMD, value != 0 ? 'H' : 'L'); };
    result.get_value = [&commands] { return commands[cmd::LMD] == 'L' ? 0 : 1; };
    return result;
}

feature cooler_feature(command_table& commands, feature_attr_record attributes) {
    // Replaces whatever flags the caller passed; the limits in the record are kept.
    attributes.flags = attribute::manual_mode | attribute::off_mode | attribute::readable;
    feature result = on_off_feature(commands, cmd::CSW, feature_mode::none, attributes);
    result.get_value = [&commands] {
        // The temperature changes by itself, so it is queried on each get. A failed query gives no
        // value rather than the stale one.
        return commands.query(cmd::TMP) ? std::optional{commands.real(cmd::TMP)} : std::nullopt;
    };
    return result;
}

feature target_temperature_feature(command_table& commands, double min) {
    constexpr double step = 5;
    feature result =
        command_feature(commands, cmd::TST, {.min = min, .max = 50, .step = step, .default_value = -30});
    // Rounds to the nearest multiple of 5, halves upwards: -32 gives floor(-5.9) = -6 and so -30,
    // while -33 gives floor(-6.1) = -7 and so -35.
    result.set_value = [&commands](double degrees) {
        return set_whole(commands, cmd::TST, step * std::floor((degrees + step / 2) / step));
    };
    return result;
}

feature shutter_feature(command_table& commands, command setting, std::string_view letters) {
    using namespace attribute;
    // The letters are read by position, so `letters` needs at least three of them, in the order
    // off, automatic, manual.
    const char manual = letters[2];
    feature result = switched_feature(commands, setting,
                                      {{feature_mode::off, letters[0]},
                                       {feature_mode::automatic, letters[1]},
                                       {feature_mode::manual, manual}},
                                      feature_mode::none,
                                      {.flags = manual_mode | auto_mode | off_mode | readable | unitless});
    // The number is ignored: setting any value sends the manual letter. It goes through send, not
    // set.
    result.set_value = [=, &commands](double /*any*/) { return commands.send(setting, manual); };
    result.get_value = [] { return 0; };
    return result;
}

feature high_voltage_feature(command_table& commands, command power, command level,
                             feature_attr_record attributes) {
    // Made just for its two mode closures. The value closures come from the level command, so
    // switching and level stay separate commands. A power letter other than F or O reads as off.
    const feature switched = on_off_feature(commands, power, feature_mode::off, attributes);
    feature result = command_feature(commands, level, attributes);
    result.set_mode = switched.set_mode;
    result.get_mode = switched.get_mode;
    return result;
}

feature fixed_exposure_feature(const std::function<double()>& seconds) {
    using namespace attribute;
    // The attributes call `seconds` again on each request, so minimum, maximum and default follow
    // the current exposure time.
    return {.get_value = seconds, .get_attributes = [=] {
                return feature_attr_record{off_mode | readable | has_default | has_step, seconds(), seconds(),
                                           0, seconds()};
            }};
}

feature range_checked(feature plain) {
    // The limits are read once, when the feature is wrapped, so later changes of the attributes
    // have no effect here. Without attributes every value is refused, and so is a NaN, which fails
    // both comparisons.
    plain.set_value = [set = plain.set_value, limits = plain.get_attributes()](double value) {
        return limits && value >= limits->min && value <= limits->max && set(value);
    };
    return plain;
}

feature without_modes(feature plain) {
    plain.get_mode = feature{}.get_mode;
    return plain;
}

feature accepting_any_mode(feature plain) {
    plain.set_mode = [](feature_mode) { return outcome::done; };
    return plain;
}

feature only_while(const std::function<bool()>& is_available, const feature& plain) {
    // Availability is asked anew at each call, so the feature can come and go with the camera's
    // settings. While it is unavailable, a default feature answers instead.
    const auto current = [=] { return is_available() ? plain : feature{}; };
    return {.set_mode = [=](feature_mode mode) { return current().set_mode(mode); },
            .get_mode = [=] { return current().get_mode(); },
            .set_value = [=](double value) { return current().set_value(value); },
            .get_value = [=] { return current().get_value(); },
            .get_attributes = [=] { return current().get_attributes(); }};
}

} // namespace svpcdig
