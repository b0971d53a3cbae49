// The camera models that can be simulated.
#pragma once

#include "standins/camera/command.h"

#include <span>
#include <string_view>

namespace standin {

struct camera_model {
    std::string_view text;       // the reply to "?CAI T"; no two models share it
    std::string_view class_name; // the driver's class for it
    int width, height;           // of the sensor, and of the frame right after opening
    int depth;                   // bits per sample right after opening
    // Firmware decides about some commands, so the table is made for a version.
    command_table (*commands)(const camera_model& model, std::string_view version);
    std::string_view version = "1.00";
    int channels = 1;
};

// One model for each class of the driver.
std::span<const camera_model> camera_classes();
// Those, and then the further models that behave differently or are recognised by another text.
std::span<const camera_model> camera_models();
// Throws std::invalid_argument when there is no such model.
const camera_model& find_camera_model(std::string_view text);

} // namespace standin
