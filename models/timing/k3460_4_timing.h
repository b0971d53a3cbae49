// The K3460-4 exposes for whole frames and the last rows of one more.
#pragma once

#include "module/core/geometry.h"

#include <optional>

namespace svpcdig {

struct k3460_4_readout {
    int columns = 0, rows = 0; // of the sensor
    frame_geometry window{};
    bool is_slow = false;
};

struct k3460_4_exposure {
    int frames = 0;
    int shutter_rows = 0; // of the last frame; 0 for all of it
};

// Both give nothing for a readout or a count that no camera can have.
std::optional<k3460_4_exposure> k3460_4_exposure_for(double time, const k3460_4_readout& mode);
std::optional<double> k3460_4_time_of(k3460_4_exposure exposure, const k3460_4_readout& mode);

} // namespace svpcdig
