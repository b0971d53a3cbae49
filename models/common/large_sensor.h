// The 4000 x 2624 sensor, which two families have. It takes neither a trigger nor a window unless it is
// binned.
#pragma once

#include "models/common/model_camera.h"

namespace svpcdig {

// Adds to a camera family the rules of a sensor whose unbinned readout is restricted. The
// constructor fills in the sheet that the shared code reads, and the overrides guard the way in
// and out of binning 1. Going to 1 first returns AMD to N, then switches the binning; leaving 1
// announces that triggers are available again. Binning goes straight to model_camera, past any
// version in Family, while trigger modes still end in Family once binned. An unbinned window
// request becomes setbinning(1), and its offsets and sizes are ignored.
template <class Family>
class large_sensor : public Family {
public:
    explicit large_sensor(std::string_view model) : Family{model} {
        data_sheet& data = this->sheet;
        data.sensor = {4000, 2624};
        data.area_steps = {7, 0, 3, 0, 3};
        data.binning = {.factors = {1, 2, 4}, .unbinned_modes = "IO"};
        data.window = {.step = 8, .binning = subarray_binning::untouched};
    }

    bool settriggermode(int mode) override {
        if (this->getbinning() == 1)
            return mode == SIVO_TRIGGER_INTERNAL || this->not_supported();
        return Family::settriggermode(mode);
    }

protected:
    bool send_binning(int binning) override {
        command_table& settings = this->commands;
        if (binning == 1 && settings[cmd::AMD] != 'N') {
            if (!settings.set(cmd::AMD, 'N'))
                return false;
            this->note(update::trigger);
        }
        const bool gains_triggers = binning != 1 && this->getbinning() == 1;
        if (!model_camera::send_binning(binning))
            return false;
        this->note((gains_triggers ? update::trigger : update::nothing) | apply::model_settings);
        return true;
    }

    bool set_framearea(const frame_geometry& window) override {
        return window.hbin == 1 ? this->setbinning(1) : model_camera::set_framearea(window);
    }
};

} // namespace svpcdig
