// The camera port of a simulated board, with the thread that fills the buffers.
#pragma once

#include "platform/thread.h"
#include "standins/board/ifc18.h"
#include "standins/board/rack.h"
#include "standins/board/test_image.h"

#include <array>
#include <memory>

namespace standin::board {

// Library calls may come from any thread and take the rack's lock themselves, while one background
// thread runs the deliveries. The port lists itself in the rack for as long as it lives, so it
// must be neither created nor destroyed by a caller that holds that lock.
class simulated_port final : public CICamera {
public:
    explicit simulated_port(std::chrono::microseconds frame_period);
    ~simulated_port();

    IfcGrab Grab(int, void* const* buffers, int count, int total, int, int, int, int) override;
    int GrabWaitFrame(IfcGrab grab, void** address, int, int timeout_ms, int, int, int, int) override;
    void GrabLock(IfcGrab grab, int index) override;
    void GrabRelease(IfcGrab grab, int index) override;
    void GrabStop(IfcGrab grab) override;

    void WriteParameter(int number, double value, int) override;
    double ReadParameter(int number, int) override;
    void WriteRegister(int number, std::uint32_t value) override;
    std::uint32_t ReadRegister(int number) override;
    void DescribeAcquisition(IfcAcquisition* description, int refresh) override;

    void SetUpInputTable(int table, int depth, bool wide) override;
    void FillInputTable(int table, IfcTableEntry entry, void* user) override;
    void SetInputTableMode(int table, int mode) override;

    // The caller of these holds the rack's lock.
    IfcBuffer register_buffer(void* address, int bytes);
    // A running grab keeps its own pointers and is not checked here, so the driver must stop it
    // before it unregisters and frees a buffer. An unknown handle does nothing.
    void unregister_buffer(IfcBuffer buffer) { registered_.erase(buffer); }
    int registered_buffers() const { return static_cast<int>(registered_.size()); }
    bool is_grabbing() const { return grab_ != nullptr; }
    std::uint32_t register_value(int number) const;
    double parameter_value(int number) const;
    // Waits on the given lock, which is therefore released for a time and held again on return.
    bool step(std::unique_lock<std::mutex>& guard, int frames);

private:
    struct grab_state;
    struct memory {
        void* address;
        int bytes;
    };

    window current_window() const;
    // Null for a handle that is 0 or belongs to an earlier grab. The shared pointer lets a caller
    // go on waiting after GrabStop has emptied grab_.
    std::shared_ptr<grab_state> running(IfcGrab grab) const;
    std::chrono::microseconds frame_period() const;
    bool needs_permit() const;
    bool may_deliver() const;
    void run();
    void deliver(std::unique_lock<std::mutex>& guard);

    rack& rack_ = rack::instance();
    std::chrono::microseconds configured_period_;
    std::map<int, double> parameters_;
    std::map<int, std::uint32_t> registers_;
    // Only the first table shapes the image.
    std::array<std::vector<std::uint16_t>, 2> input_tables_;
    std::shared_ptr<const test_image> image_; // kept from grab to grab: making it is slow under a sanitizer
    // One address may be registered more than once; Grab is content if one of the entries is large
    // enough.
    std::map<IfcBuffer, memory> registered_;
    std::shared_ptr<grab_state> grab_; // shared with whoever waits for it
    const void* drawing_ = nullptr;    // the buffer being written, outside the lock
    // Read between frames, so a frame being drawn is finished first.
    bool closing_ = false;
    // Started by the first Grab and kept for the later ones.
    platform::thread thread_;
};

} // namespace standin::board
