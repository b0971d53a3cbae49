/*
 * Holds what the camera sends and what the caller wants made of it, and converts between sensor
 * coordinates and binned frame coordinates. The setters change `image_` under `image_lock_`, while
 * the getters and the capture code work on a copy from `image()`. A refused format or window is
 * remembered as a flag, which `precapture` later turns into an error. The display table is called
 * without `image_lock_` held.
 */
#include "module/grabber/grabber.h"

#include "module/grabber/window_steps.h"

#include <algorithm>
#include <limits>

namespace svpcdig {

// Callers that need several settings must take them from one copy. Two calls could straddle a
// setter and pair the layout of one format with the types of another.
grabber::image_settings grabber::image() const {
    const std::scoped_lock guard{image_lock_};
    return image_;
}

bool grabber::set_pixel_format(int depth_code, bool apply_types) {
    const auto format = pixel_format_of(depth_code);
    if (format)
        display_.follow_format(format->sample_max());

    const std::scoped_lock guard{image_lock_};
    image_.format_refused = !format;
    if (!format)
        return false;
    image_.layout.format = *format;
    image_.depth_code = depth_code;
    // The new data type is derived from the current one, whereas the bits type is replaced
    // whatever it was.
    if (apply_types) {
        image_.data_type = format->applied_data_type(image_.data_type);
        image_.bits_type = format->applied_bits_type();
    }
    return true;
}

void grabber::set_data_type(int type) {
    const std::scoped_lock guard{image_lock_};
    image_.data_type = type;
}

bool grabber::set_bits_type(int type) {
    const std::scoped_lock guard{image_lock_};
    // Depths such as 12 bits advertise no type of their own, yet they have one in use.
    const pixel_format& format = image_.layout.format;
    const bool in_use = format.raw != raw_format::none && type == format.applied_bits_type();
    // One common bit with the mask is enough to be accepted. A type of 0 shares none, so it passes
    // only as the type in use.
    if (!in_use && (type & bits_type_mask(image_.depth_code)) == 0)
        return set_error(SIVO_ERR_INVALID_PARAMETER);
    image_.bits_type = type;
    return true;
}

bool grabber::set_frame_geometry(const frame_geometry& window) {
    if (!window.is_plausible()) {
        const std::scoped_lock guard{image_lock_};
        image_.window_refused = true;
        // A window too small for one binned pixel gives an empty frame, which a caller sizing its buffers
        // must see in place of the last one; numbers that no camera means leave the last frame as it was.
        if (window.hbin >= 1 && window.vbin >= 1)
            image_.layout = {.format = image_.layout.format,
                             .width = whole_bins(window.width, window.hbin),
                             .height = whole_bins(window.height, window.vbin)};
        return false;
    }
    // The window is passed as its own area, so both offsets in the layout come out as 0.
    set_subarray({.flags = SIVO_AREA_ALL,
                  .kind = window.kind,
                  .hoffset = window.hoffset,
                  .voffset = window.voffset,
                  .width = window.width,
                  .height = window.height,
                  .hbin = window.hbin,
                  .vbin = window.vbin},
                 window);
    return true;
}

// Offsets become relative to the window and everything is counted in binned pixels. With a binning
// of 4, a window at 128 and an area at 136 that is 512 wide give an offset of 2 and a width of
// 128. The divisions drop remainders, and the binnings must not be 0.
void grabber::set_subarray(const area_record& area, const frame_geometry& window) {
    const std::scoped_lock guard{image_lock_};
    image_.window_refused = false;
    image_.readout_kind = area.kind;
    image_.layout = {.format = image_.layout.format,
                     .hoffset = (area.hoffset - window.hoffset) / area.hbin,
                     .voffset = (area.voffset - window.voffset) / area.vbin,
                     .width = area.width / area.hbin,
                     .height = area.height / area.vbin,
                     .line_skip = window.hskip};
}

// Undoes `set_subarray`: an offset of 2 with a binning of 4 in a window at 128 gives 136 again.
// This is exact only if the area was aligned to whole bins and the window is still the same.
area_record grabber::get_frame_area(const frame_geometry& window) const {
    const frame_layout layout = image().layout;
    return {.flags = SIVO_AREA_ALL,
            .kind = window.kind,
            .hoffset = layout.hoffset * window.hbin + window.hoffset,
            .voffset = layout.voffset * window.vbin + window.voffset,
            .width = layout.width * window.hbin,
            .height = layout.height * window.vbin,
            .hbin = window.hbin,
            .vbin = window.vbin};
}

frame_geometry grabber::align_subarray(const area_record& area, const image_size_record& size) const {
    return enclosing_window(area, size);
}

void grabber::get_subarray_inquiry(area_inquiry_record& inquiry, const image_size_record& size) const {
    fill_area_limits(inquiry, size, image().layout.format.raw);
}

sivo_size grabber::get_data_size() const {
    const frame_layout layout = image().layout;
    return {.width = layout.width, .height = layout.height};
}

// The size is computed in 64 bits and capped at the largest int, so a huge frame does not turn
// negative.
int grabber::get_data_frame_bytes() const {
    return static_cast<int>(
        std::min<std::int64_t>(image().layout.frame_bytes(), std::numeric_limits<int>::max()));
}

bool grabber::precapture() {
    return image().is_usable() || set_error(SIVO_ERR_NOT_SUPPORTED);
}

bool grabber::set_bits_input_lut_range(int max, int min) {
    return display_.set_input_range(max, min) || set_error(SIVO_ERR_INVALID_PARAMETER);
}

void grabber::set_bits_output_lut_range(std::uint8_t max, std::uint8_t min) {
    display_.set_output_range(max, min);
}

std::int32_t grabber::extended(std::int32_t command, void* param, std::int32_t) {
    if (command != SIVO_EXT_LOAD_LUT)
        return SIVO_ERR_UNKNOWN_MESSAGE;
    // A null block is caught before it is read, and gets the same code as a table that `display_`
    // refuses.
    return param && display_.load(load<lut_load_record>(param)) ? 1 : SIVO_ERR_INVALID_PARAMETER;
}

} // namespace svpcdig
