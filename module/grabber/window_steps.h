// How the steps of the camera's window and of the board's transfers limit the area a caller may ask for.
// Sizes and binnings lie in 1..max_extent.
#pragma once

#include "module/core/geometry.h"
#include "module/grabber/pixel_format.h"

namespace svpcdig {

// The smallest window of the camera that holds `area`.
frame_geometry enclosing_window(const area_record& area, const image_size_record& size);

// Fills in the limits for the inquiry's binning.
void fill_area_limits(area_inquiry_record& inquiry, const image_size_record& size, raw_format raw);

} // namespace svpcdig
