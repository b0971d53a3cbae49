// The K6917 exposes for a count of steps whose length changes along the readout.
#include "models/timing/regime_timing.h"
#include "models/timing/units.h"

#include <algorithm>
#include <cmath>

namespace svpcdig {
namespace {

struct k6917_exposure_row {
    double count_limit;
    double seconds_per_count;
};
using exposure_table = std::span<const k6917_exposure_row>;

constexpr double step = 30.0_us;
constexpr double short_step = 2.125_us;

constexpr k6917_exposure_row binning_1[] = {{1012, step}, {1014, short_step}, {33336, step}};
constexpr k6917_exposure_row binning_2[] = {
    {5, step}, {505, 32.125_us}, {512, step}, {514, short_step}, {33300, step}};
constexpr k6917_exposure_row binning_4[] = {
    {5, step}, {255, 36.375_us}, {262, step}, {264, short_step}, {33283, step}};
constexpr k6917_exposure_row binning_8[] = {
    {5, step}, {130, 44.875_us}, {137, step}, {139, short_step}, {33274, step}};

double time_of(exposure_table rows, double count) {
    double time = 0;
    double counted = 0;
    for (const auto& [limit, seconds_per_count] : rows) {
        time += (std::min(count, limit) - counted) * seconds_per_count;
        if (count <= limit)
            break;
        counted = limit;
    }
    return time;
}

// A time beyond the table gets its last count. What is left of the time after each row carries the rounding
// error of the whole time, so the time of a count gives that count.
double count_for(exposure_table rows, double time) {
    const double asked = time;
    double counted = 0;
    for (const auto& [limit, seconds_per_count] : rows) {
        const double row_time = (limit - counted) * seconds_per_count;
        if (!exceeds(time, row_time, asked))
            return counted + whole_ceiling(time / seconds_per_count, asked / seconds_per_count);
        time -= row_time;
        counted = limit;
    }
    return counted;
}

} // namespace

regime_timing k6917_timing(const readout& mode) {
    regime_timing timing{.exposure_max = 0, .exposure_step = step, .frames = k2315_31_timing(mode).frames};
    const auto table = by_binning<exposure_table>(
        mode.binning, {{1, binning_1}, {2, binning_2}, {4, binning_4}, {8, binning_8}});
    if (table) {
        const exposure_table rows = *table;
        timing.shutter = {[=](double count) { return time_of(rows, count); },
                          [=](double time) { return count_for(rows, time); }};
        timing.exposure_min = time_of(rows, count_for(rows, 0.004999046325683594));
        timing.exposure_max = time_of(rows, count_for(rows, 1.0));
    }
    return timing;
}

} // namespace svpcdig
