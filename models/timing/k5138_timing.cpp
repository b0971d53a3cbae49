// The line tables of the K5138 and the K5138-15.
#include "models/timing/regime_timing.h"
#include "models/timing/units.h"

#include <cmath>

namespace svpcdig {
namespace {

// The rows are viewed, not owned, so they must outlive every scale built from them, as the
// constant arrays below do.
struct sensor_table {
    std::span<const timing_row> rows;
    double exposure_offset;
};

struct sensor_tables {
    sensor_table subarray, binning_1, binning_2;
};

// The window's share in a row count is given in sixteenths, so the 16 in a window row of the
// subarray tables stands for one line per row.
constexpr int divisor = 16;

// clang-format off
constexpr timing_row subarray[] = {
    {1, 0, 0, {72.7_us}}, {1, 0, 0, {19.375_us}}, {0, 1, 0, {38.575_us}}, {3, 0, 0, {72.7_us}},
    {0, 0, 16, {72.7_us}}, {64, -1, -1, {38.575_us}}, {1, 0, 0, {19.375_us}}, {1, 0, 0, {72.7_us}}};
constexpr timing_row binning_1[] = {{8, 0, 0, {72.7_us}}, {1024, 0, 0, {72.7_us}}, {8, 0, 0, {72.7_us}}};
constexpr timing_row binning_2[] = {{4, 0, 0, {75.1_us}}, {512, 0, 0, {75.1_us}}, {4, 0, 0, {75.1_us}}};

// The second and third columns each cancel over the table: 16 in one row, -16 in the row of 1035.
constexpr timing_row wide_subarray[] = {
    {1, 0, 0, {77.95_us}}, {16, 16, 0, {4.0_us}}, {3, 0, 0, {77.95_us}},
    {0, 0, 16, {77.95_us}}, {1035, -16, -16, {4.0_us}}, {1, 0, 0, {77.95_us}}};
constexpr timing_row wide_binning_1[] = {{20, 0, 0, {77.95_us}}, {1024, 0, 0, {77.95_us}}, {12, 0, 0, {77.95_us}}};
constexpr timing_row wide_binning_2[] = {{11, 0, 0, {82.45_us}}, {512, 0, 0, {82.45_us}}, {13, 0, 0, {82.45_us}}};
// clang-format on

regime_timing table_timing(const sensor_tables& tables, const readout& mode) {
    const regime_timing family = k2315_31_timing(mode);
    // Filled in before the table is looked up, so that a binning without a table still returns
    // limits and an external scale.
    regime_timing timing{.exposure_min = family.exposure_min,
                         .exposure_max = 1,
                         .exposure_step = family.exposure_step,
                         .external = family.external};
    // A subarray has its table whatever the binning. Both branches become an optional, which is
    // empty just for a full frame at a binning other than 1 or 2.
    const auto sensor =
        mode.is_subarray()
            ? tables.subarray
            : by_binning<sensor_table>(mode.binning, {{1, tables.binning_1}, {2, tables.binning_2}});
    if (!sensor)
        return timing;

    const line_table lines{sensor->rows, divisor, mode.window};
    const double offset = sensor->exposure_offset;
    // The offset is added on the way to a time and taken off on the way back. The lambdas hold
    // their own copy of `lines`, since they outlive this call.
    timing.shutter = {[=](double count) { return lines.time_of(count, offset); },
                      [=](double time) { return lines.steps_exceeding(time - offset, time); }};
    const double frame_time = lines.total_time();
    // A subarray may take as many frames as fit into exposure_max, so 33 for a frame of 0.03 s. A
    // full frame has 12 at binning 1 and 24 at binning 2.
    timing.set_frames(frame_time,
                      mode.is_subarray() ? std::trunc(timing.exposure_max / frame_time) : 12 * mode.binning);
    return timing;
}

} // namespace

regime_timing k5138_timing(const readout& mode) {
    regime_timing timing =
        table_timing({{subarray, 18.125_us}, {binning_1, 18.125_us}, {binning_2, 20.525_us}}, mode);
    // The 15/16 are the 16 and the -1 that the subarray table has for the height. A height of 100
    // gives trunc(93.75) + 69 = 162.
    timing.max_shutter_count = mode.is_subarray()
                                   ? std::trunc(mode.window.height * 15.0 / 16) + 69
                                   : by_binning<double>(mode.binning, {{1, 1039}, {2, 519}}).value_or(0);
    return timing;
}

regime_timing k5138_15_timing(const readout& mode) {
    regime_timing timing = table_timing(
        {{wide_subarray, 24.07_us}, {wide_binning_1, 24.07_us}, {wide_binning_2, 22.33_us}}, mode);
    constexpr line_timing unbinned{102.02_us, 77.95_us};
    // One line plus the exposure offset: 24.07 + 77.95 = 102.02 us, and 22.33 + 82.45 = 104.78 us
    // at binning 2. External readouts use the unbinned pair at every binning.
    const line_timing limits = by_binning<line_timing>(mode.is_external ? 1 : mode.binning,
                                                       {{1, unbinned}, {2, {104.78_us, 82.45_us}}})
                                   .value_or(line_timing{});
    // From here on the values that table_timing took from the K2315-31 are replaced. An unknown
    // binning leaves zeros.
    timing.exposure_min = limits.first;
    timing.exposure_step = limits.line;
    timing.max_shutter_count = by_binning<double>(mode.binning, {{1, 1055}, {2, 535}}).value_or(0);
    timing.external = line_scale(unbinned);
    return timing;
}

} // namespace svpcdig
