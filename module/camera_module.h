// Everything behind the exports: the camera slots, and the values that all of them share.
#pragma once

#include "module/camera_slot.h"

#include <array>
#include <atomic>
#include <mutex>

namespace svpcdig {

class camera_module {
public:
    // There is one port and one grabber, so only the first slot ever holds a camera.
    camera_module(commport& port, grabber& board) : port_{port}, grabber_{board} {}
    ~camera_module();

    // Answers the number of cameras found.
    int init(const char* options);
    // While this holds, the port's and the grabber's threads run.
    bool has_open_camera() const { return camera_slots_.front().is_open(); }

    // Null, with the module error set, if there is no such slot.
    camera_slot* slot_named(sivo_camera_handle handle);
    camera_slot* ready_slot(int index);
    static sivo_camera_handle handle_of(camera_slot& slot) {
        return reinterpret_cast<sivo_camera_handle>(&slot);
    }

    // For failures that belong to no slot. Answers false.
    bool set_module_error(std::int32_t code);
    // The module error, unless the calling thread has failed in `slot` since. `slot` may be null.
    std::int32_t last_error(const camera_slot* slot) const;

    std::atomic<capture_mode> module_capture_mode = capture_mode::snap;

private:
    bool set_up_slot(int index, const camera_settings& shared, const registry_path* port_registry);

    commport& port_;
    grabber& grabber_;
    std::array<camera_slot, 4> camera_slots_;
    mutable std::mutex error_lock_;
    failure module_error_;
};

// The module that the exports serve. The library defines it, and so may a test.
camera_module& module_instance();

} // namespace svpcdig
