#include "module/camera/camera_base.h"

#include "module/camera/command_link.h"
#include "module/core/text.h"

#include <utility>

namespace svpcdig {

camera_base::camera_base(std::string_view model) : model_name_{model.substr(0, max_text_length)} {}

bool camera_base::initialize(const camera_settings& settings) {
    camera_version_ = settings.version.substr(0, max_text_length);
    return true;
}

void camera_base::set_camera_id(std::string_view text) {
    camera_id_ = text.substr(0, max_text_length);
}

std::optional<std::string> camera_base::get_string(int id) const {
    switch (id) {
    case SIVO_STRING_CAMERA_ID: return camera_id_;
    case SIVO_STRING_MODEL: return model_name_;
    case SIVO_STRING_CAMERA_VERSION: return camera_version_;
    default: return std::nullopt;
    }
}

bool camera_base::match_model(std::string_view pattern) const {
    return match_model_pattern(pattern, model_name_);
}

std::span<const int> camera_base::supported_pixel_formats() const {
    static constexpr int sixteen_bits[] = {16};
    return sixteen_bits;
}

std::uint32_t camera_base::queryupdate() {
    return std::exchange(changes_.updates, 0);
}

bool camera_base::take_pending(change what) {
    return (std::exchange(changes_.pending, changes_.pending & ~what.pending) & what.pending) != 0;
}

void camera_base::apply_pending() {
    note(unannounced_changes());
    if (take_pending(apply::model_settings))
        apply_model_settings();
    if (take_pending(apply::pixel_format))
        apply_pixel_format();
    if (take_pending(apply::frame_geometry))
        apply_frame_geometry();
}

bool camera_base::commit_binning() {
    note(update::binning | update::image_size | apply::frame_geometry);
    apply_pending();
    camera_state_ = SIVO_STATUS_UNSTABLE;
    return true;
}

bool camera_base::set_parameter_block(block_view block) {
    switch (block.id()) {
    case SIVO_ID_FEATURE: return block.holds<feature_value_block>() && feature_block(block, feature_set);
    case SIVO_ID_SUBARRAY: return block.holds<subarray_block>() && set_subarray_block(block);
    case SIVO_ID_SCAN_MODE: return block.holds<scan_mode_block>() && set_scan_mode_block(block);
    default: return false;
    }
}

bool camera_base::get_parameter_block(block_view block) {
    switch (block.id()) {
    case SIVO_ID_FEATURE: return block.holds<feature_value_block>() && feature_block(block, feature_get);
    case SIVO_ID_SUBARRAY: return block.holds<subarray_block>() && get_subarray_block(block);
    case SIVO_ID_SCAN_MODE: return block.holds<scan_mode_block>() && get_scan_mode_block(block);
    case SIVO_ID_FEATURE_INQUIRY:
        return block.holds<feature_inquiry_block>() && feature_block(block, feature_inquire);
    case SIVO_ID_SUBARRAY_INQUIRY: return block.holds<subarray_inquiry_block>() && subarray_inquiry(block);
    case SIVO_ID_SCAN_MODE_INQUIRY: return block.holds<scan_mode_inquiry_block>() && scan_mode_inquiry(block);
    default: return false;
    }
}

int camera_base::map_feature_id(int id) const {
    return id == SIVO_FEATURE_CONTRAST ? SIVO_FEATURE_GAIN : id;
}

bool camera_base::feature_block(block_view block, bool (*operation)(block_view, int, const feature&)) const {
    static_assert(offsetof(feature_value_block, feature_id) == offsetof(feature_inquiry_block, feature_id));
    const int id = map_feature_id(block.read<feature_value_block>().feature_id);
    const auto installed = features_.find(id);
    return operation(block, id, installed != features_.end() ? installed->second : feature{});
}

bool camera_base::set_scan_mode_block(block_view block) {
    const int mode = block.read<scan_mode_block>().scan_mode;
    if (!block.asks(SIVO_SCAN_MODE_FIELD) ||
        !set_scan_mode(mode == SIVO_SCAN_MODE_FASTEST ? scan_mode_max() : mode))
        return false;
    block.report(SIVO_SCAN_MODE_FIELD);
    return true;
}

bool camera_base::get_scan_mode_block(block_view block) const {
    int mode = block.read<scan_mode_block>().scan_mode;
    if (!block.asks(SIVO_SCAN_MODE_FIELD) || !get_scan_mode(mode))
        return false;
    block.fill(SIVO_SCAN_MODE_FIELD, offsetof(scan_mode_block, scan_mode), mode);
    return true;
}

bool camera_base::scan_mode_inquiry(block_view block) const {
    if (!block.asks(SIVO_SCAN_MODE_FIELD) || scan_mode_max() < SIVO_SCAN_MODE_SLOWEST)
        return false;
    block.fill(SIVO_SCAN_MODE_FIELD, offsetof(scan_mode_inquiry_block, scan_mode_max), scan_mode_max());
    return true;
}

} // namespace svpcdig
