// The K5561's exposure steps. All three channels end together, so a channel's count also depends on the
// longest channel's.
#pragma once

#include "models/timing/line_table.h"
#include "models/timing/units.h"

#include <optional>

namespace svpcdig {

// A line's time, which grows at the coarser binnings.
constexpr double k5561_line = 104.5_us;
constexpr double k5561_line_binned_4 = 118.5_us;
constexpr double k5561_line_binned_8 = 146.5_us;
constexpr double k5561_exposure_offset = 23.375_us;

struct k5561_readout {
    bool is_sequential = false; // one colour after the other
    int scan_mode = 0;          // the SMD letter
    int binning = 1;
    vertical_window window{};
};

// One firmware generation's timing. `longest` is the count or the time of the longest channel.
struct k5561_firmware {
    // Nothing for a readout that the camera has no table for.
    std::optional<line_table> (*timing_table)(const k5561_readout& mode);
    double (*count_to_exposure)(const line_table& lines, double count, double longest);
    double (*exposure_to_count)(const line_table& lines, double time, double longest);
};

extern const k5561_firmware k5561_fw_pre12; // beyond one frame, exposures grow by whole frames
extern const k5561_firmware k5561_fw12;     // they grow by whole lines

} // namespace svpcdig
