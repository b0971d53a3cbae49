#include "module/camera_slot.h"

#include "models/factory.h"
#include "module/extended.h"

#include <sivo/extended.h>

namespace svpcdig {

void camera_slot::connect(commport& port, grabber& board) {
    port_ = &port;
    grabber_ = &board;
    port.report_errors_to(&errors_);
    board.report_errors_to(&errors_);
}

bool camera_slot::create_camera(const camera_settings& settings) {
    camera_ = make_camera(settings.model, settings.version);
    if (!camera_)
        return set_error(SIVO_ERR_CAMERA_NOT_FOUND);
    camera_->connect(errors_, *grabber_, *port_);
    return camera_->initialize(settings);
}

bool camera_slot::open() {
    const std::scoped_lock guard{command_lock_};
    if (is_open_)
        return false;
    try {
        is_open_ = grabber_->start() && port_->open() && camera_->open();
    } catch (const std::exception&) {
        set_error(SIVO_ERR_NO_RESOURCES);
    }
    if (!is_open_)
        close(); // whatever was started would make every retry fail
    return is_open_;
}

void camera_slot::close() {
    const std::scoped_lock guard{command_lock_};
    if (!is_ready())
        return;
    camera_->close();
    grabber_->stop();
    port_->close();
    is_open_ = false;
}

bool camera_slot::getcapability(int kind, std::int32_t& capability) {
    return with_camera([&](const serial_camera& camera) {
        const auto types_of_all_formats = [&](int (grabber::*types_of)(int) const) {
            int types = 0;
            for (const int depth_code : camera.supported_pixel_formats())
                types |= (grabber_->*types_of)(depth_code);
            return types;
        };
        switch (kind) {
        case SIVO_QUERY_GENERAL: {
            const capability_words words = camera.get_capability();
            capability = static_cast<int>(words.camera | (words.from_grabber & grabber_->get_capability()));
            return true;
        }
        case SIVO_QUERY_DATA_TYPES: capability = types_of_all_formats(&grabber::data_type_mask); return true;
        case SIVO_QUERY_BITS_TYPES: capability = types_of_all_formats(&grabber::bits_type_mask); return true;
        case SIVO_QUERY_EVENTS: capability = grabber_->get_wait_event_mask(); return true;
        default: return false;
        }
    });
}

// Each handler in turn, until one knows the command.
std::int32_t camera_slot::extended(std::int32_t command, void* param, std::int32_t size) {
    // A callback may remove itself on the reader thread, for whose next line the lock's holder is waiting.
    if (port_ && (command == SIVO_EXT_ADD_CALLBACKS || command == SIVO_EXT_REMOVE_CALLBACKS))
        return port_->extended(command, param, size);

    const std::scoped_lock guard{command_lock_};
    std::int32_t result = SIVO_ERR_UNKNOWN_MESSAGE;
    if (is_ready()) {
        result = extended_common(*camera_, *grabber_, command, param, size);
        if (result == SIVO_ERR_UNKNOWN_MESSAGE)
            result = grabber_->extended(command, param, size);
        if (result == SIVO_ERR_UNKNOWN_MESSAGE)
            result = port_->extended(command, param, size);
    }
    return result >= 0 ? result : set_error(result);
}

} // namespace svpcdig
