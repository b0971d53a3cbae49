// The check of a requested area, and the sub-array blocks, which speak in binned pixels.
#include "module/camera/camera_base.h"

#include <algorithm>

namespace svpcdig {
namespace {

// Above this a binning is a code for two different factors, which the inquiry cannot express.
constexpr int max_square_binning = 100;

struct axis_limits {
    int extent, offset_step, size_step;
};

bool fits(int offset, int size, int binning, axis_limits limits) {
    if (binning < 1 || binning > max_extent || offset < 0 || size < 1 || size > limits.extent - offset)
        return false;
    const auto on_step = [](int value, int step) { return step <= 0 || value % step == 0; };
    // The sensor need not be a multiple of the step, nor even of the binning.
    const bool is_full = offset == 0 && size >= limits.extent - limits.extent % binning;
    return on_step(offset, limits.offset_step) && (is_full || on_step(size, limits.size_step));
}

} // namespace

bool camera_base::check_area(area_record& area) const {
    const auto current = get_area();
    if (!current)
        return not_supported();

    const auto lacks = [&](std::uint32_t group) { return (area.flags & group) == 0; };
    if (lacks(SIVO_AREA_KIND))
        area.kind = current->kind;
    if (lacks(SIVO_AREA_OFFSETS)) {
        area.hoffset = current->hoffset;
        area.voffset = current->voffset;
    }
    if (lacks(SIVO_AREA_SIZES)) {
        area.width = current->width;
        area.height = current->height;
    }
    if (lacks(SIVO_AREA_BINNING)) {
        area.hbin = current->hbin;
        area.vbin = current->vbin;
    }
    area.flags |= SIVO_AREA_ALL;

    area_inquiry_record limits{};
    if (!area_inquiry(limits))
        return false;
    const axis_limits columns{limits.max_width, limits.hoffset_step, limits.width_step};
    const axis_limits rows{limits.max_height, limits.voffset_step, limits.height_step};
    return (fits(area.hoffset, area.width, area.hbin, columns) &&
            fits(area.voffset, area.height, area.vbin, rows)) ||
           invalid_parameter();
}

bool camera_base::set_subarray_block(block_view block) {
    block.default_to(SIVO_SUBARRAY_ALL);
    const auto request = block.read<subarray_block>();
    // A product too large for any sensor is held to one that check_area still refuses.
    const auto unbinned = [&, binning = std::int64_t{getbinning()}](std::uint32_t bit, int value) {
        return block.asks(bit)
                   ? static_cast<int>(std::clamp<std::int64_t>(value * binning, -1, max_extent + 1))
                   : 0;
    };

    area_record area{};
    area.flags = (block.asks(SIVO_SUBARRAY_HPOS | SIVO_SUBARRAY_VPOS) ? SIVO_AREA_OFFSETS : 0) |
                 (block.asks(SIVO_SUBARRAY_HSIZE | SIVO_SUBARRAY_VSIZE) ? SIVO_AREA_SIZES : 0);
    area.hoffset = unbinned(SIVO_SUBARRAY_HPOS, request.hpos);
    area.voffset = unbinned(SIVO_SUBARRAY_VPOS, request.vpos);
    area.width = unbinned(SIVO_SUBARRAY_HSIZE, request.hsize);
    area.height = unbinned(SIVO_SUBARRAY_VSIZE, request.vsize);
    return check_area(area) && set_area(area);
}

bool camera_base::get_subarray_block(block_view block) const {
    const auto area = get_area();
    if (!area)
        return false;
    block.default_to(SIVO_SUBARRAY_ALL);
    block.fill(SIVO_SUBARRAY_HPOS, offsetof(subarray_block, hpos), area->hoffset / area->hbin);
    block.fill(SIVO_SUBARRAY_VPOS, offsetof(subarray_block, vpos), area->voffset / area->vbin);
    block.fill(SIVO_SUBARRAY_HSIZE, offsetof(subarray_block, hsize), area->width / area->hbin);
    block.fill(SIVO_SUBARRAY_VSIZE, offsetof(subarray_block, vsize), area->height / area->vbin);
    return true;
}

bool camera_base::subarray_inquiry(block_view block) const {
    using layout = subarray_inquiry_block;
    int binning = getbinning();
    if (binning > max_square_binning)
        return false;
    if (const int asked = block.read<layout>().binning; asked != 0) {
        binning = asked;
        block.report(SIVO_SUBARRAY_INQUIRY_BINNING);
    }

    area_inquiry_record limits{};
    limits.kind = SIVO_READOUT_AREA;
    limits.hbin = limits.vbin = binning;
    if (!area_inquiry(limits))
        return false;

    block.default_to(SIVO_SUBARRAY_INQUIRY_ALL);
    const auto step = [binning](int unbinned) { return unbinned == 0 ? 0 : std::max(unbinned / binning, 1); };
    block.fill(SIVO_SUBARRAY_INQUIRY_WIDTH_MAX, offsetof(layout, width_max), limits.max_width / binning);
    block.fill(SIVO_SUBARRAY_INQUIRY_HEIGHT_MAX, offsetof(layout, height_max), limits.max_height / binning);
    block.fill(SIVO_SUBARRAY_INQUIRY_HPOS_STEP, offsetof(layout, hpos_step), step(limits.hoffset_step));
    block.fill(SIVO_SUBARRAY_INQUIRY_VPOS_STEP, offsetof(layout, vpos_step), step(limits.voffset_step));
    block.fill(SIVO_SUBARRAY_INQUIRY_HSIZE_STEP, offsetof(layout, hsize_step), step(limits.width_step));
    block.fill(SIVO_SUBARRAY_INQUIRY_VSIZE_STEP, offsetof(layout, vsize_step), step(limits.height_step));
    return true;
}

} // namespace svpcdig
