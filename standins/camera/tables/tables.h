// The command table of each model, and the groups of commands that several families have.
#pragma once

#include "standins/camera/catalogue.h"

#include <algorithm>
#include <cctype>

namespace standin::tables {

using table_maker = command_table(const camera_model& model, std::string_view version);

// These lines declare functions, not variables. Each definition must have exactly the parameters
// of table_maker, even where it ignores the model or the version.
table_maker k2315_31, k2315_31_plain, k2315_31wx, k2315_31w07, k2315_31yz;
table_maker k6652, k6652_71f, k6917, k6917_cooled, k5138, k5138_15;
table_maker k2315_36, k2315_36wx, k2315_36yz, k2315_36_7, k2315_36plf;
table_maker k5561;
table_maker k3460, k3460_6, universal, k3460_4;
table_maker k5027, k5027_tdi, k6204_8, k7083_9, k7083_4, k6204_7;
table_maker k7140, k6652_03f;

// A function of this name hides standin::reading here, so the using declaration after it brings
// the text form back. The qualified call reaches that form directly.
inline command reading(std::string name, int value) {
    return standin::reading(std::move(name), std::to_string(value));
}
using standin::reading;

inline std::vector<command> sensor_size(const camera_model& model) {
    return {reading("CAI H", model.width), reading("CAI V", model.height)};
}

inline std::vector<command> sub_array(const camera_model& model) {
    auto commands = window({"SHO", "SHW", model.width});
    std::ranges::copy(window({"SVO", "SVW", model.height}), std::back_inserter(commands));
    return commands;
}

inline std::vector<command> contrast(int max) {
    return {number("CEG", 0, 0, max), number("CEO", 0, 0, max)};
}

inline std::vector<command> cooler() {
    return {letter("CSW", "FO"), reading("TMP", "21.5")};
}

// True when version does not sort before least. It compares characters and not numbers, so "1.9"
// counts as at least "1.10".
inline bool version_at_least(std::string_view version, std::string_view least) {
    // The parameter is unsigned because std::tolower is undefined for negative characters.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return !std::ranges::lexicographical_compare(version, least, {}, lower, lower);
}

} // namespace standin::tables
