// What a camera handle names: one camera with its port, its grabber and its callers' errors.
#pragma once

#include "module/camera/serial_camera.h"
#include "module/core/thread_error_table.h"
#include "module/grabber/grabber.h"
#include "module/port/commport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace svpcdig {

class camera_slot : public error_reporter {
public:
    camera_slot() { report_errors_to(&errors_); }

    // Set-up, by sivo_init alone.
    void connect(commport& port, grabber& board);
    bool create_camera(const camera_settings& settings);

    bool is_ready() const { return camera_ != nullptr; }
    bool is_open() const { return is_open_; }
    bool open();
    void close();

    failure get_error() const { return errors_.get(); }
    int getstatus() const { return camera_ ? camera_->getstatus() : 0; }
    bool getcapability(int kind, std::int32_t& capability);
    std::int32_t extended(std::int32_t command, void* param, std::int32_t size);

    // Runs `operation` on the camera, one caller at a time. An empty slot answers zero and stores no code.
    template <class Operation>
    auto with_camera(Operation operation) {
        const std::scoped_lock guard{command_lock_};
        return camera_ ? operation(*camera_) : std::invoke_result_t<Operation, serial_camera&>{};
    }

    // The same for a setting that cannot change under allocated frames.
    template <class Operation>
    bool change_setting(Operation operation) {
        return with_camera([&](serial_camera& camera) {
            return camera.can_change_settings() ? operation(camera) : set_error(SIVO_ERR_NOT_STABLE);
        });
    }

    // The grabber guards itself, so waiting for frames and reading them never queues behind a slow camera.
    template <class Operation>
    auto with_grabber(Operation operation) {
        return is_ready() ? operation(*grabber_) : std::invoke_result_t<Operation, grabber&>{};
    }

private:
    thread_error_table errors_;
    std::recursive_mutex command_lock_; // a port callback may come back in on the caller's thread
    commport* port_ = nullptr;
    grabber* grabber_ = nullptr;
    std::unique_ptr<serial_camera> camera_;
    std::atomic<bool> is_open_ = false;
};

} // namespace svpcdig
