/*
 * Carries settings between a caller's feature blocks and a feature's callbacks, with one entry
 * point each to set, get and inquire. The id picks traits that say whether the feature has modes,
 * what kind of value can be set and in which units it is given. A set deals with the mode before
 * the value, since a value counts only in manual mode. No state is kept here between calls.
 */
#include "module/camera/feature.h"

#include "module/core/numbers.h"
#include "module/core/text.h"

#include <array>
#include <cmath>

namespace svpcdig {
namespace {

enum class settable_as { nothing, integer, real };

// What holds for a feature on every camera.
struct feature_traits {
    bool has_modes = false; // without them it is always manual
    settable_as value = settable_as::nothing;
    std::array<char, sizeof feature_inquiry_block::units> units{};
    // Copies has_modes unless given, so it must stay declared below it: {true, integer} can switch
    // modes, {false, integer} cannot.
    bool switches_modes = has_modes;
};

constexpr feature_traits traits_of(int id) {
    constexpr char degree_sign = '\xB0';
    switch (id) {
    // The light mode is its value, high or low: it shows a mode but cannot be switched to another.
    case SIVO_FEATURE_LIGHT_MODE: return {true, settable_as::integer, {}, false};
    case SIVO_FEATURE_BRIGHTNESS:
    case SIVO_FEATURE_SHUTTER:
    case SIVO_FEATURE_OFFSET:
    case SIVO_FEATURE_GAIN:
    case SIVO_FEATURE_HIGH_VOLTAGE:
    case SIVO_FEATURE_MGS: return {true, settable_as::integer};
    case SIVO_FEATURE_SECOND_GAIN: return {false, settable_as::integer};
    case SIVO_FEATURE_WHITE_BALANCE: return {true, settable_as::nothing};
    case SIVO_FEATURE_EXPOSURE: return {false, settable_as::real, {"sec"}};
    case SIVO_FEATURE_TEMPERATURE: return {true, settable_as::nothing, {degree_sign, 'C'}};
    case SIVO_FEATURE_TARGET_TEMPERATURE: return {true, settable_as::real, {degree_sign, 'C'}};
    default: return {};
    }
}

struct mode_name {
    feature_mode mode;
    std::uint32_t api_bit;
    unsigned attribute;
    bool is_reported = true; // a get names this mode to the caller
};

// Of several bits in a request the first one here wins.
constexpr mode_name mode_names[] = {
    {feature_mode::automatic, SIVO_MODE_AUTO, attribute::auto_mode},
    {feature_mode::manual, SIVO_MODE_MANUAL, attribute::manual_mode},
    // A caller may ask for it, but a get does not name it: the caller's mode bits stay as they were.
    {feature_mode::fourth, SIVO_MODE_FOURTH, 0, false},
    {feature_mode::off, SIVO_MODE_OFF, attribute::off_mode},
};

// Auto and off together give automatic. Bits that match no entry give the current mode, so
// feature_set then switches nothing.
feature_mode requested_mode(std::uint32_t api_bits, feature_mode current) {
    for (const mode_name& name : mode_names)
        if (api_bits & name.api_bit)
            return name.mode;
    return current;
}

// Without modes the callback is not asked, and the manual given instead lets values through in
// feature_set and feature_get.
feature_mode current_mode(int id, const feature& target) {
    return traits_of(id).has_modes ? target.get_mode() : feature_mode::manual;
}

std::uint32_t capability_flags(unsigned attributes) {
    std::uint32_t flags = attributes & attribute::unitless ? 0 : SIVO_FEATURE_ABSOLUTE;
    if (attributes & attribute::readable)
        flags |= SIVO_FEATURE_READABLE;
    // The fourth mode has attribute 0, which matches nothing, so this loop never adds its bit.
    for (const mode_name& name : mode_names)
        if (attributes & name.attribute)
            flags |= name.api_bit;
    return flags;
}

bool set_value(const feature& target, settable_as kind, float value) {
    if (kind == settable_as::integer) {
        // The test is for a result, not for its value: 0 is passed on, while a float that to_int
        // cannot convert is refused.
        const auto whole = to_int(value);
        return whole && target.set_value(*whole);
    }
    // Six decimals shed the float's rounding error: 0.02f is to mean 0.02.
    return std::isfinite(value) && target.set_value(leading_real(format_real(value)));
}

} // namespace

bool feature_set(block_view block, int id, const feature& target) {
    const auto request = block.read<feature_value_block>();
    block.default_to(SIVO_FEATURE_FIELD_ALL);

    const feature_mode current = current_mode(id, target);
    const feature_mode requested =
        block.asks(SIVO_FEATURE_FIELD_MODE) ? requested_mode(request.mode_flags, current) : current;
    // Asking for the present mode is done at once, even where modes cannot be switched. A light
    // mode in manual that is asked for auto is declined without a call.
    const outcome mode_step = requested == current           ? outcome::done
                              : traits_of(id).switches_modes ? target.set_mode(requested)
                                                             : outcome::declined;
    if (mode_step == outcome::failed)
        return false;

    // A declined mode does not keep the value from being set: some cameras have values but no modes.
    const settable_as kind = traits_of(id).value;
    // The test is on the requested mode, so one call can switch to manual and set the value, and a
    // value that comes with auto is ignored. Once a value is tried, its result alone decides the
    // answer.
    if (block.asks(SIVO_FEATURE_FIELD_VALUE) && requested == feature_mode::manual &&
        kind != settable_as::nothing)
        return set_value(target, kind, request.value);
    // No value was tried, so a declined mode now makes the call fail.
    return mode_step == outcome::done;
}

bool feature_get(block_view block, int id, const feature& target) {
    block.default_to(SIVO_FEATURE_FIELD_ALL);

    const feature_mode mode = current_mode(id, target);
    // Starts from the caller's bits, so a mode that no entry names, such as none, writes them back
    // as they were.
    auto mode_flags = block.read<feature_value_block>().mode_flags;
    for (const mode_name& name : mode_names)
        if (name.mode == mode && name.is_reported)
            mode_flags = name.api_bit;
    block.fill(SIVO_FEATURE_FIELD_MODE, offsetof(feature_value_block, mode_flags), mode_flags);

    // Outside manual mode the value is left out, yet the get succeeds.
    if (!block.asks(SIVO_FEATURE_FIELD_VALUE) || mode != feature_mode::manual)
        return true;
    const auto value = target.get_value();
    if (value)
        block.fill(SIVO_FEATURE_FIELD_VALUE, offsetof(feature_value_block, value),
                   static_cast<float>(*value));
    return value.has_value();
}

bool feature_inquire(block_view block, int id, const feature& target) {
    const auto attributes = target.get_attributes();
    // Comes before any write, so a feature without attributes leaves the block as it was.
    if (!attributes)
        return false;
    block.default_to(SIVO_FEATURE_INQUIRY_ALL);

    using layout = feature_inquiry_block;
    const auto fill = [&](std::uint32_t bit, std::size_t offset, double value) {
        block.fill(bit, offset, static_cast<float>(value));
    };
    const unsigned flags = attributes->flags;
    block.fill(SIVO_FEATURE_INQUIRY_CAPABILITY, offsetof(layout, capability_flags), capability_flags(flags));
    fill(SIVO_FEATURE_INQUIRY_MIN, offsetof(layout, min), attributes->min);
    fill(SIVO_FEATURE_INQUIRY_MAX, offsetof(layout, max), attributes->max);
    fill(SIVO_FEATURE_INQUIRY_STEP, offsetof(layout, step),
         flags & attribute::has_step ? attributes->step : 1);
    if (flags & attribute::has_default)
        fill(SIVO_FEATURE_INQUIRY_DEFAULT, offsetof(layout, default_value), attributes->default_value);

    if (block.asks(SIVO_FEATURE_INQUIRY_UNITS)) {
        const auto units = traits_of(id).units;
        // Written even when empty, which clears the text the caller had there, but reported only
        // if there is a unit to show.
        block.write(offsetof(layout, units), units);
        if (units.front() != '\0')
            block.report(SIVO_FEATURE_INQUIRY_UNITS);
    }
    return true;
}

} // namespace svpcdig
