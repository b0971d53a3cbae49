#include "module/grabber/window_steps.h"

#include "module/grabber/frame_layout.h"

#include <numeric>

namespace svpcdig {
namespace {

constexpr int board_step = 8;
constexpr int packed8_width_step = 16;

// The largest sensor is cut in coarser steps.
constexpr int large_sensor_width = 4000, large_sensor_height = 2624;
constexpr int large_sensor_step = 32;

struct extent {
    int offset, size;
};

extent enclose(extent wanted, int bin, int offset_step, int size_step, int full_size) {
    const int offset = offset_step == 0 ? 0 : wanted.offset / offset_step * offset_step;
    if (size_step == 0)
        return {offset, full_size};
    const int end = wanted.offset + wanted.size / bin * bin;
    return {offset, round_up(end - offset, std::gcd(size_step, bin))};
}

int common_step(int camera_step, int step) {
    return camera_step == 0 ? step : std::lcm(camera_step, step);
}

} // namespace

frame_geometry enclosing_window(const area_record& area, const image_size_record& size) {
    const extent across =
        enclose({area.hoffset, area.width}, area.hbin, size.hoffset_step, size.width_step, size.width);
    const extent down =
        enclose({area.voffset, area.height}, area.vbin, size.voffset_step, size.height_step, size.height);
    return {.kind = area.kind,
            .hoffset = across.offset,
            .voffset = down.offset,
            .width = across.size,
            .height = down.size,
            .hbin = area.hbin,
            .vbin = area.vbin};
}

void fill_area_limits(area_inquiry_record& inquiry, const image_size_record& size, raw_format raw) {
    const bool packed8 = raw == raw_format::packed8;
    const bool large = size.width == large_sensor_width && size.height == large_sensor_height;

    inquiry.max_width = size.width;
    inquiry.max_height = size.height;
    inquiry.hoffset_step = common_step(size.hoffset_step, board_step);
    inquiry.voffset_step = common_step(size.voffset_step, board_step);

    // On the largest sensor the coarse steps hold at every binning, whatever steps the camera gives.
    const int binned_width_step =
        large ? large_sensor_step / inquiry.hbin
              : common_step(size.width_step, packed8 ? packed8_width_step : board_step);
    inquiry.width_step = binned_width_step * inquiry.hbin;

    if (large)
        inquiry.height_step = large_sensor_step / inquiry.vbin;
    else if (packed8)
        inquiry.height_step = common_step(size.height_step, board_step * inquiry.vbin);
    else
        inquiry.height_step = std::lcm(inquiry.vbin, size.height_step == 0 ? board_step : size.height_step);
}

} // namespace svpcdig
