// The part of a grabber that is the same for every board: the ring, the capture thread, waits and locks.
#pragma once

#include "module/grabber/frame_ring.h"
#include "module/grabber/grabber.h"
#include "platform/event.h"
#include "platform/thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace svpcdig {

// The destructor of a board class must call `stop`.
class grabber_buffered : public grabber {
public:
    bool start() override;
    void stop() override;
    int get_wait_event_mask() const override;

    bool alloc_frames(int count) override;
    bool attach_buffers(std::span<void* const> buffers) override;
    bool free_frames() override;
    int get_frame_count() const override;

    bool capture_snap() override { return begin_capture(capture_mode::snap); }
    bool capture_sequence() override { return begin_capture(capture_mode::sequence); }
    void idle() override;
    bool is_capturing() const override;
    bool wait_capture_event(int& mask, int timeout_ms, void* abort) override;
    transfer_info get_transfer_info() const override;

    std::optional<locked_frame> lock_data(int frame) override;
    std::optional<locked_frame> lock_bits(int frame) override;
    void unlock_data() override { unlock(data_reader_); }
    void unlock_bits() override { unlock(bits_reader_); }

protected:
    // What a board class supplies. These are called one at a time, and all but the first two only while
    // there is a capture module.
    virtual board_limits dma_limits() const = 0;
    virtual bool create_capture_module() = 0;
    virtual void release_capture_module() = 0;
    // Answers how many of the buffers, from the first on, the board has taken.
    virtual int prepare_dmabuffer(std::span<void* const> buffers, const frame_layout& layout,
                                  int readout_kind) = 0;
    virtual void release_dmabuffer() = 0;
    // Without `frames` the grab runs until it is stopped. It must not pause; `settle_grab` may.
    virtual bool start_grab(std::span<void* const> buffers, std::optional<int> frames) = 0;
    virtual void settle_grab() = 0;

    // These may run beside each other, but not beside `start_grab`. The board leaves a filled buffer alone
    // until the next wait, and a held one until it is released.
    virtual void stop_grab() = 0;
    virtual std::optional<int> wait_buffer_filled() = 0;
    virtual void hold_buffer(int buffer) = 0;
    virtual void release_buffer(int buffer) = 0;

private:
    enum class capture_mode { snap, sequence };

    // The data lock or the display lock.
    struct reader {
        std::mutex turn; // held during a lock operation, since there is one conversion buffer
        bool locked = false;
        const void* buffer = nullptr; // the ring's buffer that is being read
        std::optional<int> held_on_board;
    };

    // Under `control_lock_`.
    bool install(std::unique_ptr<frame_ring> ring, int readout_kind, std::int32_t too_few_buffers);
    bool free_frame_ring();
    void end_capture();
    bool begin_capture(capture_mode mode);

    // The capture thread.
    void capture_thread_loop();
    void record_frame(std::unique_lock<std::mutex>& state, frame_ring& ring, int board_buffer);

    // Under `state_lock_`.
    int newest_frame() const;
    bool has_ring_for(const image_settings& settings) const;
    void* recorded_buffer(int frame) const;
    void begin_reading(reader& who, const void* buffer);
    void end_reading(reader& who);

    void unlock(reader& who);
    std::nullopt_t refuse(std::int32_t code) const;

    // The locks are taken in this order: `control_lock_`, a reader's turn, `state_lock_`.
    std::mutex control_lock_;       // orders the slow operations, pauses included
    mutable std::mutex state_lock_; // never held during a pause, a copy or a conversion
    std::condition_variable state_changed_;
    // Apart, so that the idle capture thread does not wake at every lock and unlock.
    std::condition_variable reader_left_;

    std::unique_ptr<frame_ring> ring_; // changes under both locks
    // These describe the last ring, even when it is gone.
    int ring_size_ = 0;
    bool own_frames_ = false;
    std::int64_t captured_count_ = 0;

    capture_mode mode_ = capture_mode::snap;
    bool capturing_ = false; // until the board has stopped and the last frame is recorded
    bool recording_ = false; // until the capture thread has let go of the ring and the board
    bool stop_capture_ = false;
    bool stop_thread_ = false;
    reader data_reader_, bits_reader_;

    platform::event stopped_event_{platform::reset_mode::manual};
    platform::event frame_ready_event_{platform::reset_mode::automatic};
    platform::event cycle_end_event_{platform::reset_mode::automatic};
    platform::thread capture_thread_;
};

} // namespace svpcdig
