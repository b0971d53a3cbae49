// The K2315-31 and the cameras that speak its dialect: K6652, K6917 and K5138.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

// `tdi_version` is the one firmware that has time-delay integration.
command_table family(std::string_view version, std::string_view tdi_version = "1.1c") {
    // The commands that the whole dialect starts from. The makers below add to them or remove
    // some, and commands named here may be given again there with other choices.
    command_table table{letter("AMD", "NE"),
                        letter("NMD", "NSF"),
                        letter("EMD", "ELF"),
                        letter("SMD", "NS"),
                        letter("ATP", "NP"),
                        one_of("SPX", {"2", "1", "4", "8"}),
                        one_of("ADS", {"12", "10", "8"}),
                        any_letter("SFD", 'F'),
                        any_letter("ESC", 'B'),
                        letter("SHA", "FK"),
                        number("SHT", 1),
                        number("FBL", 1),
                        number("EST", 1)};
    // The match is exact and minds the case, unlike version_at_least(): "1.1c" gets TDI by
    // default, while "1.1C" and later versions do not.
    if (version == tdi_version)
        table.add({letter("TDI", "FO")});
    return table.add(contrast(255));
}

// Keeps the default TDI version, since it passes only the version on.
command_table wide_sensor(std::string_view version) {
    return family(version).add({letter("SHA", "MFK"), letter("LMD", "LH")});
}

// Takes a finished table rather than a version, because its two callers build theirs differently:
// one names another TDI version, the other adds SHA choices.
command_table k5138_family(const camera_model& model, command_table table) {
    return table.remove({"ESC"})
        .add({letter("SMD", "NSA"), reading("CAI O", "NONE")})
        .add(window({"SVO", "SVW", model.height, 16}));
}

} // namespace

command_table k2315_31(const camera_model&, std::string_view version) {
    return family(version).add({reading("CAI C", "ICX061")});
}

// Starts from k2315_31(), so it keeps that camera's CAI C reading. ADS is gone, and the depth can
// only be read, through CAI I.
command_table k2315_31_plain(const camera_model& model, std::string_view version) {
    return k2315_31(model, version)
        .remove({"ADS"})
        .add({set_only(one_of("SPX", {"2"})), set_only(letter("ATP", "PN")), reading("CAI I", model.depth)});
}

command_table k2315_31wx(const camera_model& model, std::string_view version) {
    return wide_sensor(version)
        .add({letter("SMD", "NSA"),
              window_presets({{"M", 0, 1344}, {"F", 32, 1280}, {"K", 160, 1024}}, model.height)})
        .add(sub_array(model));
}

command_table k2315_31w07(const camera_model&, std::string_view version) {
    auto table = wide_sensor(version).add({letter("EMD", "ELFU"), number("MGS", 1, 1, 3000)});
    // The loop variable is a copy of each command that window() returns, so its power-on value can
    // be changed before it goes into the table. Both commands of the window start at "0" and are
    // set_only.
    for (auto member : window({"USO", "USW", 1815, 1, 0})) {
        member.power_on = "0";
        table.add({set_only(member)});
    }
    return table;
}

command_table k2315_31yz(const camera_model& model, std::string_view version) {
    auto table = family(version)
                     .add({letter("NMD", "TNSF"), letter("EMD", "ELFT"), letter("SMD", "IOSA"),
                           set_only(letter("SHA", "FK")), duration("AET", 0.1, time_form::decimal)})
                     .add(sub_array(model));
    // Versions are compared character by character: "1.03.31" is too old because '3' sorts before
    // '4', while "1.10" qualifies at its third character.
    if (version_at_least(version, "1.03.40"))
        table.add({reading("%AET", "0.000331,20.000000")});
    return table;
}

command_table k6652_71f(const camera_model&, std::string_view version) {
    // The gain is set as a digit, but the camera wakes up reporting it as a letter.
    auto gain = number("CEG", 0, 0, 1);
    // Only the starting value is overwritten. The check made by number(), 0 to 1, still applies to
    // what is set later.
    gain.power_on = "L";
    return wide_sensor(version).add(
        {gain, reading("CEO", 0), any_letter("ESC", 'M'), one_of("SPX", {"2", "1", "4", "8", "816"})});
}

// Everything from k6652_71f() carries over, the gain that starts as "L" included.
command_table k6652(const camera_model& model, std::string_view version) {
    return k6652_71f(model, version).add({letter("SMD", "NSA")}).add(sub_array(model));
}

// The CEO that contrast() brought in is removed, while CEG stays, now with a range of 0 to 1
// instead of 0 to 255. TDI still depends on the version, because family() decides it before the
// removals.
command_table k6917(const camera_model&, std::string_view version) {
    return family(version)
        .remove({"NMD", "SFD", "SHT", "FBL", "EST", "CEO", "SHA"})
        .add({number("CEG", 0, 0, 1), duration("AET", 0.03, time_form::decimal), reading("CAI C", "KL1000")});
}

command_table k6917_cooled(const camera_model& model, std::string_view version) {
    return k6917(model, version).add(cooler());
}

// Names "1.1a" as the version with TDI, so "1.1c" has none here.
command_table k5138(const camera_model& model, std::string_view version) {
    return k5138_family(model, family(version, "1.1a"));
}

// Leaves the TDI version at family()'s default, "1.1c", unlike k5138().
command_table k5138_15(const camera_model& model, std::string_view version) {
    return k5138_family(model, family(version).add({letter("SHA", "MFK")}));
}

} // namespace standin::tables
