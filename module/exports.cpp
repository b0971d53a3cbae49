// The 45 functions of the SIVO API. Each checks its arguments and hands on to a camera slot.
#include "module/camera_module.h"

#include <sivo/sivo.h>

#include <new>

using namespace svpcdig;

namespace {

// No exception may reach a caller, who need not even be written in C++.
template <class Body>
int32_t guarded(Body body) noexcept {
    camera_module* module = nullptr;
    try {
        module = &module_instance();
        return body(*module);
    } catch (const std::bad_alloc&) {
        return module && module->set_module_error(SIVO_ERR_NO_MEMORY);
    } catch (...) {
        return module && module->set_module_error(SIVO_ERR_UNREACH);
    }
}

// Runs `body` once the handle has proved valid and none of the `required` pointers null.
template <class Body, class... Pointees>
int32_t on_slot(sivo_camera_handle handle, Body body, const Pointees*... required) {
    return guarded([&](camera_module& module) -> int32_t {
        camera_slot* slot = module.slot_named(handle);
        if (!slot)
            return 0;
        if ((!required || ...))
            return module.set_module_error(SIVO_ERR_INVALID_PARAMETER);
        return body(*slot);
    });
}

template <class Body, class... Pointees>
int32_t on_camera(sivo_camera_handle handle, Body body, const Pointees*... required) {
    return on_slot(
        handle, [&](camera_slot& slot) { return slot.with_camera(body); }, required...);
}

template <class Body, class... Pointees>
int32_t on_grabber(sivo_camera_handle handle, Body body, const Pointees*... required) {
    return on_slot(
        handle, [&](camera_slot& slot) { return slot.with_grabber(body); }, required...);
}

// A getter succeeds even on a slot without a camera, where it gives zero.
template <class Value, class Read>
int32_t get(sivo_camera_handle handle, Value* out, Read read) {
    const auto store_value = [&](camera_slot& slot) {
        *out = read(slot);
        return true;
    };
    return on_slot(handle, store_value, out);
}

template <class Value>
int32_t get_from_camera(sivo_camera_handle handle, Value* out, Value (camera_base::*getter)() const) {
    return get(handle, out, [&](camera_slot& slot) { return slot.with_camera(std::mem_fn(getter)); });
}

template <class Value>
int32_t get_from_grabber(sivo_camera_handle handle, Value* out, Value (grabber::*getter)() const) {
    return get(handle, out, [&](camera_slot& slot) { return slot.with_grabber(std::mem_fn(getter)); });
}

int32_t change_setting(sivo_camera_handle handle, bool (serial_camera::*setter)(int), int value) {
    return on_slot(handle, [&](camera_slot& slot) {
        return slot.change_setting([&](serial_camera& camera) { return (camera.*setter)(value); });
    });
}

int32_t lock_frame(sivo_camera_handle handle, std::optional<locked_frame> (grabber::*lock)(int), void** top,
                   int32_t* rowbytes, int32_t frame) {
    const auto hand_out = [&](grabber& board) {
        const auto locked = (board.*lock)(frame);
        if (locked) {
            *top = locked->top;
            *rowbytes = locked->row_step;
        }
        return locked.has_value();
    };
    return on_grabber(handle, hand_out, top, rowbytes);
}

int32_t unlock_frame(sivo_camera_handle handle, void (grabber::*unlock)()) {
    return on_grabber(handle, [&](grabber& board) {
        (board.*unlock)();
        return true;
    });
}

} // namespace

// ---- Finding and opening a camera ----

int32_t SIVO_CALL sivo_init(void* /*reserved*/, int32_t* count, const char* options) {
    return guarded([&](camera_module& module) {
        const int found = module.init(options);
        if (count)
            *count = found;
        return found > 0;
    });
}

int32_t SIVO_CALL sivo_uninit(void* /*reserved1*/, void* /*reserved2*/) {
    return 1;
}

int32_t SIVO_CALL sivo_getmodelinfo(int32_t index, int32_t string_id, char* text, int32_t length) {
    return guarded([&](camera_module& module) {
        camera_slot* slot = module.ready_slot(index);
        return slot ? sivo_getstring(camera_module::handle_of(*slot), string_id, text, length) : 0;
    });
}

int32_t SIVO_CALL sivo_open(sivo_camera_handle* camera, int32_t index, void* /*reserved*/) {
    return guarded([&](camera_module& module) {
        if (!camera)
            return module.set_module_error(SIVO_ERR_INVALID_PARAMETER);
        camera_slot* slot = module.ready_slot(index);
        if (!slot)
            return false;
        if (!slot->open())
            return module.set_module_error(SIVO_ERR_OPEN_FAILED);
        *camera = camera_module::handle_of(*slot);
        return true;
    });
}

int32_t SIVO_CALL sivo_close(sivo_camera_handle camera) {
    return on_slot(camera, [](camera_slot& slot) {
        slot.close();
        return true;
    });
}

int32_t SIVO_CALL sivo_getlasterror(sivo_camera_handle camera, char* text, int32_t length) {
    if (text && length >= 1)
        *text = '\0';
    return guarded([&](camera_module& module) {
        return module.last_error(camera ? module.slot_named(camera) : nullptr);
    });
}

// ---- What the camera is and can do ----

int32_t SIVO_CALL sivo_getstring(sivo_camera_handle camera, int32_t string_id, char* text, int32_t length) {
    return on_camera(camera, [&](serial_camera& it) { return it.getstring(string_id, text, length); });
}

int32_t SIVO_CALL sivo_getcapability(sivo_camera_handle camera, int32_t* capability, int32_t kind) {
    return on_slot(
        camera, [&](camera_slot& slot) { return slot.getcapability(kind, *capability); }, capability);
}

int32_t SIVO_CALL sivo_getstatus(sivo_camera_handle camera, int32_t* status) {
    return get(camera, status, std::mem_fn(&camera_slot::getstatus));
}

int32_t SIVO_CALL sivo_queryupdate(sivo_camera_handle camera, int32_t* flags, void* /*reserved*/) {
    const auto take_flags = [&](serial_camera& it) {
        *flags = static_cast<int32_t>(it.queryupdate());
        return true;
    };
    return on_camera(camera, take_flags, flags);
}

int32_t SIVO_CALL sivo_showpanel(sivo_camera_handle camera, void* /*parent_window*/, void* /*reserved*/) {
    return on_slot(camera, [](camera_slot& slot) { return slot.set_error(SIVO_ERR_NOT_SUPPORTED); });
}

// ---- Settings ----

int32_t SIVO_CALL sivo_getdatatype(sivo_camera_handle camera, int32_t* type) {
    return get_from_grabber(camera, type, &grabber::get_data_type);
}

int32_t SIVO_CALL sivo_setdatatype(sivo_camera_handle camera, int32_t type) {
    return change_setting(camera, &serial_camera::setdatatype, type);
}

int32_t SIVO_CALL sivo_getbitstype(sivo_camera_handle camera, int32_t* type) {
    return get_from_grabber(camera, type, &grabber::get_bits_type);
}

int32_t SIVO_CALL sivo_setbitstype(sivo_camera_handle camera, int32_t type) {
    return change_setting(camera, &serial_camera::setbitstype, type);
}

int32_t SIVO_CALL sivo_getbinning(sivo_camera_handle camera, int32_t* binning) {
    return get_from_camera(camera, binning, &camera_base::getbinning);
}

int32_t SIVO_CALL sivo_setbinning(sivo_camera_handle camera, int32_t binning) {
    return change_setting(camera, &serial_camera::setbinning, binning);
}

int32_t SIVO_CALL sivo_getexposuretime(sivo_camera_handle camera, double* seconds) {
    return get_from_camera(camera, seconds, &camera_base::getexposuretime);
}

int32_t SIVO_CALL sivo_setexposuretime(sivo_camera_handle camera, double seconds) {
    return on_camera(camera, [&](serial_camera& it) { return it.setexposuretime(seconds); });
}

int32_t SIVO_CALL sivo_gettriggermode(sivo_camera_handle camera, int32_t* mode) {
    return get_from_camera(camera, mode, &camera_base::gettriggermode);
}

int32_t SIVO_CALL sivo_settriggermode(sivo_camera_handle camera, int32_t mode) {
    return on_camera(camera, [&](serial_camera& it) { return it.settriggermode(mode); });
}

int32_t SIVO_CALL sivo_gettriggerpolarity(sivo_camera_handle camera, int32_t* polarity) {
    return get_from_camera(camera, polarity, &camera_base::gettriggerpolarity);
}

int32_t SIVO_CALL sivo_settriggerpolarity(sivo_camera_handle camera, int32_t polarity) {
    return on_camera(camera, [&](serial_camera& it) { return it.settriggerpolarity(polarity); });
}

int32_t SIVO_CALL sivo_extended(sivo_camera_handle camera, int32_t command, void* param, int32_t size) {
    return on_slot(camera, [&](camera_slot& slot) { return slot.extended(command, param, size); });
}

// ---- Frames ----

int32_t SIVO_CALL sivo_getdatasize(sivo_camera_handle camera, sivo_size* size) {
    return get_from_grabber(camera, size, &grabber::get_data_size);
}

int32_t SIVO_CALL sivo_getbitssize(sivo_camera_handle camera, sivo_size* size) {
    return sivo_getdatasize(camera, size);
}

int32_t SIVO_CALL sivo_getdatarange(sivo_camera_handle camera, int32_t* max, int32_t* min) {
    return on_grabber(camera, [&](grabber& board) {
        if (max)
            *max = board.get_data_max();
        if (min)
            *min = 0;
        return true;
    });
}

int32_t SIVO_CALL sivo_getdataframebytes(sivo_camera_handle camera, int32_t* bytes) {
    return on_grabber(camera, [&](grabber& board) {
        if (!bytes)
            return board.set_error(SIVO_ERR_INVALID_PARAMETER);
        *bytes = board.get_data_frame_bytes();
        return true;
    });
}

int32_t SIVO_CALL sivo_precapture(sivo_camera_handle camera, int32_t mode) {
    return on_slot(camera, [&](camera_slot& slot) {
        camera_module& module = module_instance();
        if (mode != SIVO_CAPTURE_SNAP && mode != SIVO_CAPTURE_SEQUENCE)
            return module.set_module_error(SIVO_ERR_INVALID_PARAMETER);
        module.module_capture_mode = mode == SIVO_CAPTURE_SNAP ? capture_mode::snap : capture_mode::sequence;
        return slot.with_camera(std::mem_fn(&serial_camera::precapture));
    });
}

int32_t SIVO_CALL sivo_allocframe(sivo_camera_handle camera, int32_t count) {
    return on_camera(camera, [&](serial_camera& it) { return it.allocframe(count); });
}

int32_t SIVO_CALL sivo_freeframe(sivo_camera_handle camera) {
    return on_camera(camera, std::mem_fn(&serial_camera::freeframe));
}

int32_t SIVO_CALL sivo_attachbuffer(sivo_camera_handle camera, void** table, int32_t bytes) {
    return on_camera(camera, [&](serial_camera& it) {
        if (!table || bytes < 0)
            return it.set_error(SIVO_ERR_INVALID_PARAMETER);
        return it.attachbuffer({table, static_cast<std::size_t>(bytes) / sizeof(void*)});
    });
}

int32_t SIVO_CALL sivo_releasebuffer(sivo_camera_handle camera) {
    return on_camera(camera, std::mem_fn(&serial_camera::releasebuffer));
}

int32_t SIVO_CALL sivo_getframecount(sivo_camera_handle camera, int32_t* count) {
    const auto store_count = [&](const grabber& board) {
        *count = board.get_frame_count();
        return true;
    };
    return on_grabber(camera, store_count, count);
}

// ---- Capturing ----

int32_t SIVO_CALL sivo_capture(sivo_camera_handle camera) {
    return on_camera(camera,
                     [](serial_camera& it) { return it.capture(module_instance().module_capture_mode); });
}

int32_t SIVO_CALL sivo_idle(sivo_camera_handle camera) {
    return on_camera(camera, std::mem_fn(&serial_camera::idle));
}

int32_t SIVO_CALL sivo_firetrigger(sivo_camera_handle camera) {
    return on_slot(camera, [](camera_slot& slot) {
        return slot.is_ready() ? slot.with_grabber(std::mem_fn(&grabber::fire_trigger))
                               : slot.set_error(SIVO_ERR_NOT_SUPPORTED);
    });
}

int32_t SIVO_CALL sivo_wait(sivo_camera_handle camera, int32_t* events, int32_t timeout_ms, void* abort) {
    return on_grabber(
        camera, [&](grabber& board) { return board.wait_capture_event(*events, timeout_ms, abort); }, events);
}

int32_t SIVO_CALL sivo_gettransferinfo(sivo_camera_handle camera, int32_t* newest, int32_t* count) {
    const auto store_info = [&](camera_slot& slot) {
        const transfer_info info = slot.with_grabber(std::mem_fn(&grabber::get_transfer_info));
        *newest = info.newest;
        *count = info.count;
        return true;
    };
    return on_slot(camera, store_info, newest, count);
}

// ---- Reading a frame ----

int32_t SIVO_CALL sivo_lockdata(sivo_camera_handle camera, void** top, int32_t* rowbytes, int32_t frame) {
    return lock_frame(camera, &grabber::lock_data, top, rowbytes, frame);
}

int32_t SIVO_CALL sivo_unlockdata(sivo_camera_handle camera) {
    return unlock_frame(camera, &grabber::unlock_data);
}

int32_t SIVO_CALL sivo_lockbits(sivo_camera_handle camera, void** top, int32_t* rowbytes, int32_t frame) {
    return lock_frame(camera, &grabber::lock_bits, top, rowbytes, frame);
}

int32_t SIVO_CALL sivo_unlockbits(sivo_camera_handle camera) {
    return unlock_frame(camera, &grabber::unlock_bits);
}

int32_t SIVO_CALL sivo_setbitsinputlutrange(sivo_camera_handle camera, int32_t max, int32_t min) {
    return on_grabber(camera, [&](grabber& board) { return board.set_bits_input_lut_range(max, min); });
}

int32_t SIVO_CALL sivo_setbitsoutputlutrange(sivo_camera_handle camera, int32_t max, int32_t min) {
    return on_grabber(camera, [&](grabber& board) {
        board.set_bits_output_lut_range(static_cast<std::uint8_t>(max), static_cast<std::uint8_t>(min));
        return true;
    });
}
