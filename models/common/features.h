// The kinds of feature that cameras have. A model installs those it has, with its own commands and limits.
#pragma once

#include "module/camera/command_table.h"
#include "module/camera/feature.h"

#include <string_view>

namespace svpcdig {

// A number that goes to the camera as it is; the camera judges its range.
feature command_feature(command_table& commands, command setting, feature_attr_record attributes);
// Brightness: the camera's offset, counted down from `max`.
feature inverted_feature(command_table& commands, command setting, int max);
// Value n is letter n of `letters`.
feature letter_feature(command_table& commands, command setting, std::string_view letters);
feature light_mode_feature(command_table& commands, double step = 1);

// The sensor temperature, whose mode switches the cooler.
feature cooler_feature(command_table& commands, feature_attr_record attributes);
feature target_temperature_feature(command_table& commands, double min);
// `letters` are those of the modes off, automatic and manual.
feature shutter_feature(command_table& commands, command setting, std::string_view letters);
feature high_voltage_feature(command_table& commands, command power, command level,
                             feature_attr_record attributes);
// An exposure time that can only be read.
feature fixed_exposure_feature(const std::function<double()>& seconds);

// Variations on a feature.
feature range_checked(feature plain);      // refuses a value outside its attributes without sending it
feature without_modes(feature plain);      // reports no mode, so a get gives no value either
feature accepting_any_mode(feature plain); // and stays manual
feature only_while(const std::function<bool()>& is_available, const feature& plain);

} // namespace svpcdig
