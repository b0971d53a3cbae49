// The K7140 and the K6652-03F, whose exposure follows from their line length.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

command_table family() {
    return {letter("AMD", "NT"), letter("TMD", "EI"), number("FBL", 1), number("TPS", 0),
            set_only(letter("TSC", "C"))};
}

// Binning more rows takes a longer line, and the camera lengthens it by itself.
bool set_vertical_binning(camera_values& values, const std::string& name, std::string_view argument) {
    // Pairs each binning with the smallest HLN that it allows.
    constexpr std::pair<std::string_view, int> shortest_lines[] = {
        {"1", 696}, {"2", 708}, {"4", 732}, {"8", 780}};
    for (const auto& [binning, shortest] : shortest_lines) {
        if (binning == argument) {
            values[name] = argument;
            // A line that is long enough is kept: binning "4" leaves 807 alone but raises 700 to
            // 732. Going back to "1" does not shorten it again. A missing or unreadable HLN counts
            // as 0 and so becomes the shortest.
            values["HLN"] = std::to_string(std::max(to_integer(values["HLN"]).value_or(0), shortest));
            return true;
        }
    }
    // Reached for a binning that is not listed, such as "3", with the values untouched.
    return false;
}

} // namespace

command_table k7140(const camera_model&, std::string_view) {
    const auto is_unique_text = [](std::string_view argument) {
        // At most seven characters may follow "1,", and none at all is accepted too.
        return argument.starts_with("1,") && argument.substr(2).size() <= 7;
    };
    return family().add({number("HLN", 807, 696, 65535), number("CEG", 0, 0, 1), letter("ATP", "NP"),
                         any_letter("ESC", 'B'), command{"SVB", "1", true, set_vertical_binning},
                         set_only(text("UNQ", "", is_unique_text))});
}

// SVB is a plain choice here, so it leaves HLN alone, which may go down to 1.
command_table k6652_03f(const camera_model&, std::string_view) {
    return family().add({number("HLN", 1500, 1, 65535), number("CEG", 0, 0, 15), letter("NMD", "FN"),
                         one_of("SVB", {"1", "2", "4", "8"})});
}

} // namespace standin::tables
