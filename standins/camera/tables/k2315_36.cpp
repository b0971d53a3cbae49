// The K2315-36 cameras, with their two readout speeds.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

// Takes no version: every camera built on it has the same commands whatever firmware is asked for.
// It already holds the contrast commands and the sub-array, which the makers below rely on.
command_table family(const camera_model& model) {
    return command_table{letter("AMD", "NE"),           letter("EMD", "EL"),
                         letter("SMD", "NSA"),          letter("SSP", "HS"),
                         letter("ATP", "NP"),           one_of("SPX", {"2", "1", "4", "8"}),
                         any_letter("SFD", 'F'),        duration("AET", 0.1, time_form::clock),
                         reading("CAI I", model.depth), reading("CAI S", 14),
                         reading("TMP", "21.5")}
        .add(contrast(255))
        .add(sub_array(model));
}

} // namespace

// Each preset has a first column and a width, on 1280 columns. The "H" ones span half of them
// (640), the "Q" ones a quarter (320) and "EC" an eighth (160). The ones ending in C are centred:
// "EC" starts at (1280 - 160) / 2 = 560. The three quarters adjoin, with edges at 160, 480, 800
// and 1120.
command_table k2315_36(const camera_model& model, std::string_view) {
    return family(model).add({window_presets({{"F", 0, 1280},
                                              {"K", 128, 1024},
                                              {"HL", 0, 640},
                                              {"HC", 320, 640},
                                              {"HR", 640, 640},
                                              {"QL", 160, 320},
                                              {"QC", 480, 320},
                                              {"QR", 800, 320},
                                              {"EC", 560, 160}})});
}

// The same scheme as in k2315_36() on 1344 columns: 672, 336 and 168 wide, with "EC" at (1344 -
// 168) / 2 = 588. A change to the sensor width means working out all the offsets again. The height
// is passed as well, which k2315_36() does not do.
command_table k2315_36wx(const camera_model& model, std::string_view) {
    const auto presets = window_presets({{"M", 0, 1344},
                                         {"K", 160, 1024},
                                         {"F", 32, 1280},
                                         {"HL", 0, 672},
                                         {"HC", 336, 672},
                                         {"HR", 672, 672},
                                         {"QL", 168, 336},
                                         {"QC", 504, 336},
                                         {"QR", 840, 336},
                                         {"EC", 588, 168}},
                                        model.height);
    return family(model).add({presets, letter("LMD", "LH"), any_letter("ESC", 'B')});
}

// Gives AET again in the fine_clock form, where family() has the clock form, so the two kinds of
// camera write exposure times differently.
command_table k2315_36yz(const camera_model& model, std::string_view) {
    return family(model).remove({"SFD"}).add({letter("EMD", "ELT"), letter("SMD", "IOSA"),
                                              letter("OMD", "IP"), set_only(letter("SHA", "F")),
                                              duration("AET", 0.1, time_form::fine_clock)});
}

// The rows of the window are given again with a step of 8, after family() has added them through
// sub_array(); the columns stay as they were there. TST starts at -30 within -55 to 50.
command_table k2315_36_7(const camera_model& model, std::string_view) {
    return family(model)
        .add({set_only(letter("ACT", "SOID")), number("ACN", 1), number("TST", -30, -55, 50)})
        .add(window({"SVO", "SVW", model.height, 8, 0}))
        .add(cooler())
        .add(sensor_size(model));
}

// ACN and CSW are already in the table from k2315_36_7(), CSW by way of cooler(). Here both are
// given again as set_only, so this add() belongs after that call.
command_table k2315_36plf(const camera_model& model, std::string_view version) {
    return k2315_36_7(model, version).add({set_only(number("ACN", 1)), set_only(letter("CSW", "FO"))});
}

} // namespace standin::tables
