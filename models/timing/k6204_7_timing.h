// The K6204-7 exposes for whole frames, whose time depends on the readout.
#pragma once

#include "models/timing/regime_timing.h"

namespace svpcdig {

// `speed` is the SSP letter. Only the frames and the exposure limits are filled in.
regime_timing k6204_7_timing(const readout& mode, int speed);

} // namespace svpcdig
