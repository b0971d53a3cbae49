// The K5561 colour camera, many of whose commands carry a value for each channel.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

// Goes into the text of the %SHT reading, which becomes "1,9999".
constexpr int max_steps = 9999;

// Accepts exactly three values from 0 to max. With max 2, "0,1,2" passes but "0,1,3" and "0,1" do
// not. The count is tested first, because the minimum of an empty list is undefined.
command triple(std::string name, std::string power_on, int max) {
    return text(std::move(name), std::move(power_on), [max](std::string_view argument) {
        const auto values = to_integers(argument);
        return values.size() == 3 && std::ranges::min(values) >= 0 && std::ranges::max(values) <= max;
    });
}

// Set as "NAME value/R" and queried as "?NAME/R". Where `channels` has it, 'A' sets all three.
std::vector<command> per_channel(const command& single, std::string channels = "RGB") {
    // Copies single and channels, since the function is kept in the table after per_channel() has
    // returned.
    const auto set = [=](camera_values& values, const std::string& name, std::string_view argument) {
        const auto items = split(argument, '/');
        // The length test has to come before find(), which would also find an empty text or "RG"
        // within "RGB".
        if (items.size() != 2 || items[1].size() != 1 || channels.find(items[1]) == channels.npos)
            return false;
        // "0.1/A" on AET becomes three calls of single.set, for "AET/R", "AET/G" and "AET/B", each
        // with "0.1". The check of the value itself is thus the one that single brings along.
        return std::ranges::all_of(items[1] == "A" ? std::string("RGB") : items[1], [&](char channel) {
            return single.set(values, name + '/' + channel, items[0]);
        });
    };
    // The bare name can be set but has no value of its own; what is queried are the three
    // readings, which start at the power-on value of single.
    return {{single.name, "", false, set},
            reading(single.name + "/R", single.power_on),
            reading(single.name + "/G", single.power_on),
            reading(single.name + "/B", single.power_on)};
}

// "12" or "12,12".
bool is_depth(std::string_view argument) {
    // The count is tested before values[0] is used, so an argument without numbers is refused and
    // not indexed.
    const auto values = to_integers(argument);
    return (values.size() == 1 || values.size() == 2) &&
           (values[0] == 8 || values[0] == 10 || values[0] == 12);
}

// A letter alone, or "S,n" or "L,n".
bool is_white_balance(std::string_view argument) {
    // "S,3" passes because "3" is an integer. A lone "S" reaches the last line and fails, as
    // neither S nor L is among the letters that may stand alone.
    if (argument.starts_with("S,") || argument.starts_with("L,"))
        return to_integer(argument.substr(2)).has_value();
    return argument.size() == 1 && argument.find_first_of("BEPTM") == 0;
}

bool is_adjustment(std::string_view argument) {
    // The blank belongs to the prefix, so the number starts at the fourth character, as in "ST 5".
    return argument.starts_with("ST ") && to_integer(argument.substr(3));
}

} // namespace

command_table k5561(const camera_model& model, std::string_view version) {
    command_table table{letter("OMD", "PS"),
                        letter("AMD", "NE"),
                        letter("NMD", "NST"),
                        letter("EMD", "ETL"),
                        letter("ATP", "NP"),
                        letter("SMD", "NSA"),
                        letter("SHA", "MFK"),
                        letter("LMD", "LH"),
                        any_letter("SFD", 'F'),
                        any_letter("MTX", 'F'),
                        one_of("SPX", {"1", "2", "4", "8"}),
                        number("CEG", 0, 0, 2),
                        triple("MST", "100,100,100", std::numeric_limits<int>::max()),
                        text("ADS", "8,12", is_depth),
                        set_only(text("WBL", "", is_white_balance)),
                        set_only(text("ADJ", "", is_adjustment))};
    // AET is the one command whose channels include 'A'; the ones added in the loop below have to
    // be set one channel at a time.
    table.add(sub_array(model)).add(per_channel(duration("AET", 0.1, time_form::fine_clock), "RGBA"));
    for (const auto* name : {"RAT/R", "RAT/G", "RAT/B"})
        table.add({reading(name, "0:0.100000")});
    // The lowest int as minimum lets these values be negative.
    for (const auto* name : {"YGN", "YOF", "YOP", "YGW"})
        table.add(per_channel(number(name, 0, std::numeric_limits<int>::min())));
    // Case does not matter in this comparison: "1.1c" passes both tests, "1.1b" only this one and
    // "1.1A" neither.
    if (version_at_least(version, "1.1B"))
        table.add({reading("%AET", "0.000128,10.000000"), reading("%SHT", "1," + std::to_string(max_steps))});
    if (version_at_least(version, "1.1C"))
        table.add({triple("MCG", "0,0,0", 2)});
    return table;
}

} // namespace standin::tables
