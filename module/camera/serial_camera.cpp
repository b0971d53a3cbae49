#include "module/camera/serial_camera.h"

#include <algorithm>

namespace svpcdig {
namespace {

// Fills the whole buffer, so that it always ends with a NUL.
void copy_text(std::string_view text, std::span<char> buffer) {
    const std::size_t copied = text.copy(buffer.data(), buffer.size() - 1);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(copied), buffer.end(), '\0');
}

bool is_extent(int value) {
    return value >= 1 && value <= max_extent;
}

// Whether `area` lies inside `window` and holds at least one of its binned pixels.
bool contains(const frame_geometry& window, const area_record& area) {
    return window.is_plausible() && area.width >= window.hbin && area.height >= window.vbin &&
           area.hoffset >= window.hoffset && area.hoffset + area.width <= window.hoffset + window.width &&
           area.voffset >= window.voffset && area.voffset + area.height <= window.voffset + window.height;
}

} // namespace

void serial_camera::connect(thread_error_table& errors, grabber& board, commport& port) {
    grabber_ = &board;
    port_ = &port;
    link.connect(port);
    link.report_errors_to(&errors);
    report_errors_to(&errors);
}

// An empty window does not fail the open, since only an open camera can be given a proper one; a sensor or a
// binning that no camera has does.
bool serial_camera::open() {
    if (!read_camera_state())
        return false;
    const image_size_record sensor = image_size(1, 1);
    if (!get_framearea().is_sensible() || !is_extent(sensor.width) || !is_extent(sensor.height))
        return set_error(SIVO_ERR_READ_CAMERA_FAILED);
    prepare_open();
    note(apply::model_settings | apply::pixel_format | apply::frame_geometry);
    apply_pending();
    return true;
}

void serial_camera::prepare_open() {
    set_camera_id(port_->get_port_name());
    if (gettriggermode() == SIVO_TRIGGER_SOFTWARE)
        board().set_board_trigger(true);
}

void serial_camera::close() {
    // The frames go with the grabber, and must not keep the next user from changing settings.
    if (camera_state() == SIVO_STATUS_READY)
        set_camera_state(SIVO_STATUS_UNSTABLE);
}

bool serial_camera::getstring(int id, char* text, int length) const {
    if (!text || length < 1)
        return invalid_parameter();
    const std::span buffer{text, static_cast<std::size_t>(length)};
    if (const auto of_board = board().get_string(id)) {
        copy_text(*of_board, buffer);
        return true;
    }
    set_error(0); // callers can see that passing the grabber clears their last error
    if (const auto of_camera = get_string(id))
        copy_text(*of_camera, buffer);
    return true;
}

int serial_camera::getstatus() const {
    const int status = camera_state();
    return status == SIVO_STATUS_READY && board().is_capturing() ? SIVO_STATUS_BUSY : status;
}

bool serial_camera::setdatatype(int type) {
    if (type != SIVO_DATA_UINT16)
        return invalid_parameter();
    commit_data_type(type);
    return true;
}

void serial_camera::commit_data_type(int type) {
    depth_code_ = pixel_format();
    board().set_pixel_format(depth_code_, false);
    board().set_data_type(type);
    set_camera_state(SIVO_STATUS_UNSTABLE);
    note(update::data_type | update::pixel_format);
}

bool serial_camera::setbitstype(int type) {
    if (!board().set_bits_type(type))
        return false;
    set_camera_state(SIVO_STATUS_UNSTABLE);
    note(update::bits_type | update::pixel_format);
    return true;
}

// A sequence of commands that broke off halfway has changed the readout without anyone noting it.
change serial_camera::unannounced_changes() const {
    return (pixel_format() != depth_code_ ? apply::pixel_format : change{}) |
           (get_framearea() != frame_geometry_ ? apply::frame_geometry : change{});
}

void serial_camera::apply_pixel_format() {
    depth_code_ = pixel_format();
    board().set_pixel_format(depth_code_, true);
}

void serial_camera::apply_frame_geometry() {
    frame_geometry_ = get_framearea();
    board().set_frame_geometry(frame_geometry_);
}

bool serial_camera::precapture() {
    apply_pending();
    if (!board().precapture())
        return false;
    set_camera_state(SIVO_STATUS_STABLE);
    queryupdate();
    return true;
}

bool serial_camera::allocframe(int count) {
    if (!has_image())
        return set_error(SIVO_ERR_NO_MEMORY);
    return settle_frames(board().alloc_frames(count));
}

bool serial_camera::attachbuffer(std::span<void* const> buffers) {
    if (camera_state() == SIVO_STATUS_UNSTABLE)
        return set_error(SIVO_ERR_NOT_STABLE);
    if (!has_image())
        return set_error(SIVO_ERR_NO_MEMORY);
    return settle_frames(board().attach_buffers(buffers));
}

bool serial_camera::settle_frames(bool obtained) {
    if (obtained)
        set_camera_state(SIVO_STATUS_READY);
    else if (camera_state() == SIVO_STATUS_READY && board().get_frame_count() == 0)
        set_camera_state(SIVO_STATUS_STABLE); // the old frames went before the new ones failed
    return obtained;
}

bool serial_camera::freeframe() {
    return board().is_capturing() ? set_error(SIVO_ERR_BUSY) : releasebuffer();
}

bool serial_camera::releasebuffer() {
    if (getstatus() == SIVO_STATUS_BUSY)
        return set_error(SIVO_ERR_BUSY);
    if (!board().free_frames())
        return false;
    set_camera_state(SIVO_STATUS_STABLE);
    return true;
}

bool serial_camera::capture(capture_mode mode) {
    if (board().get_frame_count() < 1 || !has_image())
        return set_error(SIVO_ERR_NOT_READY);
    if (!prepare_capture(mode))
        return false;
    if (!(mode == capture_mode::snap ? board().capture_snap() : board().capture_sequence()))
        return false;
    if (start_acquisition(mode))
        return true;
    board().idle();
    return false;
}

bool serial_camera::prepare_capture(capture_mode /*mode*/) {
    if (uses_internal_timing())
        refresh_exposure();
    return true;
}

bool serial_camera::idle() {
    board().idle();
    return stop_acquisition();
}

bool serial_camera::area_inquiry(area_inquiry_record& inquiry) const {
    const int hbin = inquiry.hbin != 0 ? inquiry.hbin : getbinning();
    const int vbin = inquiry.vbin != 0 ? inquiry.vbin : getbinning();
    if (!is_extent(hbin) || !is_extent(vbin))
        return invalid_parameter();
    const image_size_record size = image_size(hbin, vbin);
    if (!is_extent(size.width) || !is_extent(size.height))
        return set_error(SIVO_ERR_READ_CAMERA_FAILED);

    inquiry.hbin = hbin;
    inquiry.vbin = vbin;
    board().get_subarray_inquiry(inquiry, size);
    return true;
}

std::optional<area_record> serial_camera::get_area() const {
    const frame_geometry window = get_framearea();
    if (window.is_plausible())
        return board().get_frame_area(window);
    if (!window.is_sensible())
        return std::nullopt;
    // An empty window holds no pixel, yet it gives its binning to a caller's area that lacks one.
    return area_record{.flags = SIVO_AREA_ALL,
                       .kind = window.kind,
                       .hoffset = window.hoffset,
                       .voffset = window.voffset,
                       .width = whole_bins(window.width, window.hbin) * window.hbin,
                       .height = whole_bins(window.height, window.vbin) * window.vbin,
                       .hbin = window.hbin,
                       .vbin = window.vbin};
}

image_size_record serial_camera::image_size_for_area(const area_record& area) const {
    return image_size(area.hbin, area.vbin);
}

// The camera reads out a window around the area, on its own grid or none; the grabber cuts the rest.
bool serial_camera::set_area(area_record area) {
    const bool accepted = set_framearea(board().align_subarray(area, image_size_for_area(area)));
    note(update::area | update::image_size | update::exposure | apply::model_settings);

    const frame_geometry window = get_framearea();
    if (!accepted) {
        if (window != frame_geometry_)
            apply_frame_geometry();
        return false;
    }
    if (!contains(window, area)) {
        apply_frame_geometry();
        return invalid_parameter();
    }

    area.hbin = window.hbin;
    area.vbin = window.vbin;
    board().set_subarray(area, window);
    frame_geometry_ = window;
    take_pending(apply::frame_geometry); // the grabber has the window now, and would lose the cut
    return true;
}

bool serial_camera::set_parameter_block(block_view block) {
    const auto own = blocks_.find(block.id());
    if (own == blocks_.end())
        return camera_base::set_parameter_block(block);
    if (block.size() < own->second.min_size)
        return false;
    const unsigned accepted_before = link.accepted_commands();
    apply_model_block(*this, own->second, block);
    // A setting that the camera took may change what a prepared capture would give.
    if (own->second.unsettles || link.accepted_commands() != accepted_before)
        set_camera_state(SIVO_STATUS_UNSTABLE);
    return true;
}

bool serial_camera::get_parameter_block(block_view block) {
    const auto own = blocks_.find(block.id());
    if (own == blocks_.end())
        return camera_base::get_parameter_block(block);
    if (block.size() < own->second.min_size)
        return false;
    fill_model_block(*this, own->second, block);
    return true;
}

} // namespace svpcdig
