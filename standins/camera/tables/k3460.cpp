// The K3460 cameras, which are started and stopped by command.
#include "standins/camera/tables/tables.h"

namespace standin::tables {
namespace {

// What all K3460 cameras share. Windows, cooling and exposure are not in it, because k3460_4()
// handles the window and exposure in its own way and has no cooler.
command_table family(const camera_model& model) {
    return command_table{set_only(letter("RSE", "N")),
                         action("CAN"),
                         action("MON"),
                         number("ACN", 1),
                         letter("SSP", "HS"),
                         letter("SAG", "LHS"),
                         any_letter("CEC", 'F'),
                         reading("CVG", 3),
                         reading("CVO", 4),
                         reading("CAI I", model.depth),
                         reading("CAI S", 16)}
        .add(contrast(255))
        .add(sensor_size(model));
}

// "R", or the offsets, sizes and binning of a window on the sensor.
bool is_readout_window(std::string_view argument, const camera_model& model) {
    // The values are column offset, row offset, width, height and binning. On a sensor of 2048 by
    // 2048, "1024,0,1024,2048,1" fits because 1024 <= 2048 - 1024, but with a column offset of
    // 1025 only 1023 columns are left and it is refused.
    const auto values = to_integers(argument);
    if (values.size() != 5)
        return argument == "R";
    const auto fits = [](int offset, int size, int extent) {
        // Subtracting from the extent, after the offset is known not to be negative, cannot
        // overflow, whereas offset + size could for large arguments.
        return offset >= 0 && size >= 1 && size <= extent - offset;
    };
    return fits(values[0], values[2], model.width) && fits(values[1], values[3], model.height) &&
           values[4] >= 1 && values[4] <= 32;
}

} // namespace

command_table k3460(const camera_model& model, std::string_view) {
    return family(model)
        .add({action("ACQ"), letter("AMD", "IELST"), letter("ASH", "AOC"), letter("ATP", "NP"),
              letter("SMD", "NSAB"), any_letter("SOP", 'V'), any_letter("SFD", 'F'), any_letter("PSW", 'E'),
              duration("AET", 0.1, time_form::unit_suffix), duration("PET", 0.0, time_form::unit_suffix),
              number("ATN", 1), number("SVB", 1, 1, model.height), number("SHB", 1, 1, model.width),
              number("TST", -30, -50, 50), one_of("SPX", {"2", "4", "8"}),
              one_of("SHA", {"F", "HL", "HC", "HR", "QL", "QC", "QR", "EC"})})
        .add(window({"SVO", "SVW", model.height, 1}))
        .add(cooler());
}

// Adds to the full k3460() table, so changes there reach this camera and universal() too.
command_table k3460_6(const camera_model& model, std::string_view version) {
    return k3460(model, version).add({letter("IGC", "FO"), number("IIG", 0, 0, 15)});
}

// Removes two readings that family() supplied and the SFD of k3460(), then gives SSP a third
// choice, "M".
command_table universal(const camera_model& model, std::string_view version) {
    return k3460(model, version)
        .remove({"SFD", "CVG", "CVO"})
        .add({letter("SSP", "HMS"), set_only(any_letter("PLP", 'N')), set_only(any_letter("PLS", 'N')),
              set_only(any_letter("COS", 'N'))});
}

command_table k3460_4(const camera_model& model, std::string_view) {
    // The model is captured by copy because the check lives on in the returned table, after this
    // call and its reference have ended.
    const auto fits_sensor = [model](std::string_view argument) {
        return is_readout_window(argument, model);
    };
    // SAR starts as "R", which is_readout_window() also accepts as an argument, so the starting
    // state can be set again.
    return family(model).add({letter("AMD", "IE"), set_only(letter("SMD", "NE")), number("AET", 1),
                              number("SHT", 0), number("FCN", 1), set_only(text("SAR", "R", fits_sensor)),
                              reading("FRT", "0:0.035811"), reading("SCR", "N")});
}

} // namespace standin::tables
