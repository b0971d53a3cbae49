// The exposure regimes of the K2315-31 line: shutter lines for short times, whole frames for long ones, and
// lines again under the external trigger. Each function gives one sensor's timing for a readout.
#pragma once

#include "models/timing/count_scale.h"
#include "models/timing/line_table.h"

namespace svpcdig {

struct readout {
    bool is_external = false;
    int scan_mode = 0; // the SMD letter
    int binning = 1;
    vertical_window window{};

    bool is_subarray() const { return scan_mode == 'A'; }
};

struct regime_timing {
    double exposure_min = 0;
    double exposure_max = 10;
    double exposure_step = 0;
    count_scale shutter{};
    double max_shutter_count = 0;
    count_scale frames{};
    double max_frame_count = 0;
    count_scale external{};

    void set_frames(double frame_time, double max_count) {
        frames = frame_scale(frame_time, max_count);
        max_frame_count = max_count;
    }
};

constexpr int max_external_count = 93600;

// The binning code of the K6652-71F for 8 columns by 16 rows.
constexpr int binning_8_by_16 = 816;

regime_timing k2315_31_timing(const readout& mode);
regime_timing k2315_31wx_timing(const readout& mode); // and the W07
regime_timing k2315_31yz_timing(const readout& mode, double exposure_max);
regime_timing k6652_timing(const readout& mode);
regime_timing k6652_71f_timing(const readout& mode);
regime_timing k6917_timing(const readout& mode);
regime_timing k5138_timing(const readout& mode);
regime_timing k5138_15_timing(const readout& mode);
// The QTM rounds to the nearest count, and holds it to the camera's range.
regime_timing k2315_31qtm_timing(const readout& mode);

} // namespace svpcdig
