// What follows from a changed setting: news for the caller, and work left for apply_pending.
#pragma once

#include <sivo/constants.h>

#include <cstdint>

namespace svpcdig {

struct change {
    std::uint32_t updates = 0; // for sivo_queryupdate
    std::uint32_t pending = 0;

    constexpr change operator|(change other) const {
        return {updates | other.updates, pending | other.pending};
    }
};

namespace update {
constexpr change nothing{};
constexpr change binning{.updates = SIVO_UPDATE_BINNING};
constexpr change area{.updates = SIVO_UPDATE_AREA};
constexpr change data_type{.updates = SIVO_UPDATE_DATA_TYPE};
constexpr change bits_type{.updates = SIVO_UPDATE_BITS_TYPE};
constexpr change exposure{.updates = SIVO_UPDATE_EXPOSURE};
constexpr change trigger{.updates = SIVO_UPDATE_TRIGGER};
constexpr change pixel_format{.updates = SIVO_UPDATE_PIXEL_FORMAT};
constexpr change image_size{.updates = SIVO_UPDATE_IMAGE_SIZE};
} // namespace update

namespace apply {
constexpr change frame_geometry{.pending = 1};
constexpr change pixel_format{.pending = 2};
constexpr change model_settings{.pending = 4};
} // namespace apply

// The combinations that most cameras share.
constexpr change window_changed = update::area | update::image_size | apply::frame_geometry;
constexpr change binning_changed = update::binning | window_changed;
constexpr change depth_changed = update::data_type | update::pixel_format | apply::pixel_format;

// How a request to the camera ended.
enum class outcome {
    done,
    declined, // not possible here; nothing was sent
    failed,   // the camera did not accept a command
};

constexpr outcome done_if(bool accepted) {
    return accepted ? outcome::done : outcome::failed;
}

} // namespace svpcdig
