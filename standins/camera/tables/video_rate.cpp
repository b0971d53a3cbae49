// The small cameras that run at about video rate: K5027, K6204 and K7083.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

// The base of the cameras here that report their depth through CAI A. Gain and offset go up to
// 100, where most other tables in the family files pass 255.
command_table fixed_readout(const camera_model& model) {
    return command_table{reading("CAI A", model.depth)}.add(contrast(100)).add(sensor_size(model));
}

std::vector<command> image_processor() {
    // The background level is written with "BGD" and read with "BGO".
    const auto set_background = [](camera_values& values, const std::string&, std::string_view argument) {
        // Ignores the name it is called with and stores under "BGO", so that the BGO reading shows
        // what was set through BGD. The temporary number() lends its check, and a refused argument
        // is reported by its result.
        return number("BGO", 0).set(values, "BGO", argument);
    };
    return {any_letter("REC", 'F'), number("RCN", 2), any_letter("BGC", 'F'),
            reading("BGO", 0),      action("BGS"),    {"BGD", "", false, set_background}};
}

// min serves twice, as the starting value and as the lower limit: high_voltage(2, 64) starts HVN
// at 2.
std::vector<command> high_voltage(int min, int max) {
    return {letter("HVC", "FO"), number("HVN", min, min, max)};
}

} // namespace

command_table k5027(const camera_model& model, std::string_view) {
    return fixed_readout(model).add(high_voltage(2, 64)).add(image_processor());
}

// Only the width can be read, since CAI V is taken out after sensor_size() has supplied it. It has
// no image processor, unlike k5027().
command_table k5027_tdi(const camera_model& model, std::string_view) {
    return fixed_readout(model).remove({"CAI V"}).add(high_voltage(2, 64));
}

command_table k6204_8(const camera_model& model, std::string_view) {
    return fixed_readout(model).add(image_processor());
}

// CEO has the same range of 0 to 100 as in contrast(), but is given again as set_only.
command_table k7083_9(const camera_model& model, std::string_view) {
    return fixed_readout(model)
        .add({set_only(number("CEO", 0, 0, 100)), one_of("SPX", {"1", "2", "4", "8"})})
        .add(high_voltage(0, 100));
}

// Stands apart from fixed_readout(), so it has no CAI readings and no CEG, and nothing in it
// depends on the model.
command_table k7083_4(const camera_model&, std::string_view) {
    return {duration("AET", 0.1, time_form::decimal), letter("SAG", "LH"), number("CEO", 0, 0, 255),
            letter("SMD", "NS"), one_of("SPX", {"1", "2", "4", "8"})};
}

command_table k6204_7(const camera_model& model, std::string_view) {
    // First column and width on 640 columns: halves of 320, quarters of 160 and an eighth of 80.
    // The centred ones leave equal margins, so "EC" starts at (640 - 80) / 2 = 280, and the
    // quarters adjoin from 80 to 560.
    const auto presets = window_presets({{"F", 0, 640},
                                         {"HL", 0, 320},
                                         {"HC", 160, 320},
                                         {"HR", 320, 320},
                                         {"QL", 80, 160},
                                         {"QC", 240, 160},
                                         {"QR", 400, 160},
                                         {"EC", 280, 80}});
    // The presets form a single command and can stand in the list, whereas contrast() and
    // sub_array() return several and go through add().
    return command_table{letter("AMD", "NE"),
                         letter("EMD", "EL"),
                         letter("SMD", "NSA"),
                         letter("SSP", "HMS"),
                         letter("ATP", "NP"),
                         any_letter("SFD", 'F'),
                         one_of("SPX", {"1", "2", "4", "8"}),
                         number("AET", 1),
                         reading("CAI I", model.depth),
                         presets}
        .add(contrast(255))
        .add(sub_array(model));
}

} // namespace standin::tables
