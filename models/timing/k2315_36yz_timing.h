// The exposure times that the 4000 x 2624 sensor of the K2315-36YZ can realise.
#pragma once

#include "models/timing/line_table.h"

namespace svpcdig {

struct k2315_36yz_readout {
    int scan_mode = 0; // the SMD letter
    int binning = 1;
    int speed = 0; // the SSP letter
    int width = 0;
    vertical_window window{};
};

// The shortest time that is not below `request`. 0 for a request or a readout beyond the camera's tables.
double quantize_exposure_time(double request, const k2315_36yz_readout& mode);

} // namespace svpcdig
