// What the camera reads out, as camera and grabber tell each other. All in unbinned sensor pixels.
#pragma once

#include <sivo/extended.h>

#include <algorithm>

namespace svpcdig {

// No sensor comes near this. It keeps products of sizes and binnings far from overflow.
constexpr int max_extent = 32768;

// The binned pixels that `size` sensor pixels hold whole: none for a size too small for one, or one that no
// sensor has.
constexpr int whole_bins(int size, int bin) {
    return size >= bin && size <= max_extent ? size / bin : 0;
}

// The window that the camera delivers.
struct frame_geometry {
    int kind = SIVO_READOUT_AREA;
    int hoffset = 0, voffset = 0;
    int width = 0, height = 0;
    int hbin = 1, vbin = 1;
    int hskip = 0; // binned pixels that precede the image in every line

    bool operator==(const frame_geometry&) const = default;

    // The numbers come from the camera or from a caller's block, so they may be anything.
    bool is_plausible() const {
        const auto plausible = [](int offset, int size, int bin) {
            return offset >= 0 && offset <= max_extent && bin >= 1 && size >= bin && size <= max_extent;
        };
        return plausible(hoffset, width, hbin) && plausible(voffset, height, vbin);
    }

    // Numbers that a camera could mean, though they may hold no whole binned pixel: other software may
    // leave a window empty, and setting an area puts it right.
    bool is_sensible() const {
        frame_geometry lifted = *this;
        lifted.width = std::max(width, hbin);
        lifted.height = std::max(height, vbin);
        return lifted.is_plausible();
    }
};

// The area that the camera can read, and the steps of its own window; 0 where it has no window.
struct image_size_record {
    int width = 0, height = 0;
    int hoffset_step = 0, voffset_step = 0;
    int width_step = 0, height_step = 0;
};

} // namespace svpcdig
