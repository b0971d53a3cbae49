// Life cycle, frames and capture. Reading a frame is in grabber_buffered_locks.cpp.
#include "module/grabber/grabber_buffered.h"

#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace svpcdig {
namespace {

// A timeout of 0 does not poll: `wait_capture_event` waits this long instead.
constexpr std::uint32_t zero_timeout_wait_ms = 200;
constexpr std::uint32_t empty_wait_pause_ms = 1;

} // namespace

// ---- Life cycle ----

bool grabber_buffered::start() {
    const std::scoped_lock control{control_lock_};
    // A joinable capture thread is what marks the grabber as started, here and in the other
    // operations.
    if (capture_thread_.joinable())
        return set_error(SIVO_ERR_BUSY);
    if (!create_capture_module())
        return false;

    // The last `stop` left this true. It must be cleared before the thread exists, or the new
    // thread would return at once.
    stop_thread_ = false;
    if (!capture_thread_.start([this] { capture_thread_loop(); }, platform::thread_priority::highest)) {
        release_capture_module();
        return set_error(SIVO_ERR_NO_RESOURCES);
    }
    frame_ready_event_.reset();
    cycle_end_event_.reset();
    // This event is reset by hand, so after a `stop` the waits keep ending as aborted until this
    // point.
    stopped_event_.reset();
    return true;
}

void grabber_buffered::stop() {
    const std::scoped_lock control{control_lock_};
    if (!capture_thread_.joinable())
        return;
    // Set before anything that may block, so that threads in `wait_capture_event` leave without
    // waiting for the teardown.
    stopped_event_.set();
    {
        // A conversion that is under way ends first, and no other begins before the ring is gone.
        const std::scoped_lock turns{data_reader_.turn, bits_reader_.turn};
        {
            const std::scoped_lock state{state_lock_};
            // Ends the callers' locks by force. Otherwise `free_frame_ring` would answer busy and
            // the ring would outlive the board. Both turns stay held until the ring is gone, so no
            // new lock can slip in between.
            for (reader* who : {&data_reader_, &bits_reader_}) {
                end_reading(*who);
                who->locked = false;
            }
        }
        free_frame_ring();
    }
    {
        const std::scoped_lock state{state_lock_};
        // Changed under the lock, so the thread cannot miss the notice between testing its
        // condition and going to sleep. The lock is given up before the join because the thread
        // needs it to wake.
        stop_thread_ = true;
        state_changed_.notify_all();
    }
    capture_thread_.join();
    // Comes after the join, since the capture thread calls into the module.
    release_capture_module();
}

// ---- Frames ----

bool grabber_buffered::alloc_frames(int count) {
    const std::scoped_lock control{control_lock_};
    // The old ring goes before the count is checked, so a call with a count of 0 fails and still
    // leaves no ring.
    if (!free_frame_ring())
        return false;
    if (count < 1)
        return set_error(SIVO_ERR_FRAME_RING);
    const image_settings settings = image();
    return install(frame_ring::allocate(settings.layout, count, dma_limits()), settings.readout_kind,
                   SIVO_ERR_FRAME_RING);
}

bool grabber_buffered::attach_buffers(std::span<void* const> buffers) {
    // Checked before the old ring is freed, so a list with a null in it leaves that ring in place.
    if (std::ranges::find(buffers, nullptr) != buffers.end())
        return set_error(SIVO_ERR_INVALID_PARAMETER);
    const std::scoped_lock control{control_lock_};
    if (!free_frame_ring())
        return false;
    const image_settings settings = image();
    return install(frame_ring::attach(settings.layout, buffers, dma_limits()), settings.readout_kind,
                   SIVO_ERR_NO_MEMORY);
}

bool grabber_buffered::free_frames() {
    const std::scoped_lock control{control_lock_};
    return free_frame_ring();
}

int grabber_buffered::get_frame_count() const {
    const std::scoped_lock state{state_lock_};
    return ring_ ? ring_->size() : 0;
}

bool grabber_buffered::install(std::unique_ptr<frame_ring> ring, int readout_kind,
                               std::int32_t too_few_buffers) {
    if (!ring)
        return set_error(SIVO_ERR_NO_MEMORY);
    // Without a started board there is nobody to take the buffers. The new ring is dropped on
    // return, and the caller's own code for too few buffers is stored.
    if (!capture_thread_.joinable())
        return set_error(too_few_buffers);
    // The board may take fewer buffers than it was offered. Even when those are too few for a
    // ring, it has to let go of them before the ring's memory is freed.
    if (!ring->keep_board_buffers(prepare_dmabuffer(ring->board_buffers(), ring->layout(), readout_kind))) {
        release_dmabuffer();
        return set_error(too_few_buffers);
    }
    // Done before `state_lock_` is taken, as touching a large ring is slow and would hold up
    // readers.
    ring->commit_memory();

    const std::scoped_lock state{state_lock_};
    // Read only now, because the ring may have shrunk to what the board took.
    ring_size_ = ring->size();
    own_frames_ = !ring->is_attached();
    captured_count_ = 0;
    ring_ = std::move(ring);
    return true;
}

bool grabber_buffered::free_frame_ring() {
    // Out of the readers' reach at once, but alive until the capture thread and the board have let go.
    std::unique_ptr<frame_ring> ring;
    {
        const std::scoped_lock state{state_lock_};
        if (data_reader_.locked || bits_reader_.locked)
            return set_error(SIVO_ERR_BUSY);
        // Set in the same step as `ring_` is emptied. The capture thread tests this flag before it
        // dereferences `ring_`, so it never meets a null. The reference it may already have stays
        // good, since the ring itself lives on in the local pointer.
        stop_capture_ = true;
        ring = std::move(ring_);
    }
    if (ring) {
        // Waits until the capture thread has let go, then the board gives up the buffers, and the
        // memory is freed last, on return.
        end_capture();
        release_dmabuffer();
    }
    return true;
}

// ---- Capture ----

bool grabber_buffered::begin_capture(capture_mode mode) {
    const std::scoped_lock control{control_lock_};
    // Reading `ring_` under `control_lock_` alone is enough, because it changes under both locks.
    if (!ring_)
        return set_error(SIVO_ERR_NOT_READY);
    if (is_capturing())
        end_capture();
    {
        // In one step with the start of the board, so that nobody locks a frame that it is overwriting.
        const std::scoped_lock state{state_lock_};
        // A snap is one pass through the ring, so a ring of 4 asks the board for 4 frames.
        const auto frames = mode == capture_mode::snap ? std::optional{ring_size_} : std::nullopt;
        auto buffers = ring_->buffers_to_grab(data_reader_.buffer, bits_reader_.buffer);
        // If the board refuses, the ring still has the frames of the grab before, although that
        // capture has ended.
        if (!start_grab(buffers, frames))
            return false;
        ring_->begin_grab(std::move(buffers));
        // These are indices into the old grab, and the new one numbers its buffers afresh.
        // Releasing by an old index would let go of some other buffer. The readers lose nothing,
        // as their buffers were left out of this grab.
        data_reader_.held_on_board = bits_reader_.held_on_board = std::nullopt;
        mode_ = mode;
        capturing_ = recording_ = true;
        stop_capture_ = false;
        captured_count_ = 0;
        // A signal left over from the last capture would otherwise wake a caller before this one
        // has a frame.
        frame_ready_event_.reset();
        cycle_end_event_.reset();
        state_changed_.notify_all();
    }
    // May pause, so it runs after `state_lock_` is released.
    settle_grab();
    return true;
}

void grabber_buffered::idle() {
    const std::scoped_lock control{control_lock_};
    if (capture_thread_.joinable())
        end_capture();
}

// With no capture running this still stops the board, and the wait passes at once. A frame that
// the capture thread has already picked up is still recorded before the wait ends.
void grabber_buffered::end_capture() {
    std::unique_lock state{state_lock_};
    stop_capture_ = true;
    state.unlock();
    stop_grab();
    state.lock();
    state_changed_.wait(state, [this] { return !recording_; });
    capturing_ = false;
}

bool grabber_buffered::is_capturing() const {
    const std::scoped_lock state{state_lock_};
    return capturing_;
}

void grabber_buffered::capture_thread_loop() {
    std::unique_lock state{state_lock_};
    for (;;) {
        state_changed_.wait(state, [this] { return recording_ || stop_thread_; });
        if (stop_thread_)
            return;

        while (!stop_capture_) {
            // Taken under the lock and used without it. That holds because whoever replaces the
            // ring or starts a new grab first waits for `recording_` to turn false.
            frame_ring& ring = *ring_;
            state.unlock();
            platform::yield();
            const auto filled = wait_buffer_filled();
            const bool usable = filled && ring.grabbed_buffer(*filled);
            // A broken board may answer at once, and this thread outranks all others.
            if (!usable)
                platform::sleep_ms(empty_wait_pause_ms);
            state.lock();
            if (usable)
                record_frame(state, ring, *filled);
        }
        // After a snap's last frame the lock is not given up between clearing `capturing_` and
        // this line. Others therefore never see the capture over while the thread still uses the
        // ring.
        recording_ = false;
        state_changed_.notify_all();
    }
}

void grabber_buffered::record_frame(std::unique_lock<std::mutex>& state, frame_ring& ring, int board_buffer) {
    // Frames go round the ring: with 4 frames, a count of 6 records into frame 2, and counts of 3
    // and 7 end a cycle.
    const int frame = static_cast<int>(captured_count_ % ring.size());
    const bool ends_cycle = frame == ring.size() - 1;
    const bool ends_snap = ends_cycle && mode_ == capture_mode::snap;
    // The board is stopped before the last frame is published, so that `capturing_` can be cleared
    // together with it. `stop_capture_` makes the thread's loop end after this frame.
    if (ends_snap) {
        stop_capture_ = true;
        state.unlock();
        stop_grab();
        state.lock();
    }

    void* const filled = ring.grabbed_buffer(board_buffer);
    void* buffer = filled;
    if (ring.is_copy_mode()) {
        // The display lock holds its buffer only while it converts, so this wait is short.
        reader_left_.wait(state, [&] {
            buffer = ring.copy_target(frame, data_reader_.buffer, bits_reader_.buffer);
            return buffer != nullptr;
        });
        // The copy runs without the lock so that readers are not held up. They cannot pick up the
        // half-written buffer, because `publish` names it only afterwards.
        state.unlock();
        // Keeps the board from refilling the source during the copy.
        hold_buffer(board_buffer);
        std::memcpy(buffer, filled, static_cast<std::size_t>(ring.layout().frame_bytes()));
        release_buffer(board_buffer);
        state.lock();
    }

    // All in one step, so that whoever wakes for a snap's last frame finds the snap over.
    ring.publish(frame, buffer);
    ++captured_count_;
    if (ends_snap)
        capturing_ = false;
    // Resets itself when a wait takes it, so several frames between two waits give one wake-up.
    // The count in `get_transfer_info` tells how many arrived.
    frame_ready_event_.set();
    if (ends_cycle)
        cycle_end_event_.set();
}

// ---- Waiting ----

int grabber_buffered::get_wait_event_mask() const {
    return SIVO_EVENT_FRAME_START | SIVO_EVENT_FRAME_READY | SIVO_EVENT_CYCLE_END;
}

bool grabber_buffered::wait_capture_event(int& mask, int timeout_ms, void* abort) {
    // Stands in `events` for a handle that ends the wait without an event. The two arrays run in
    // parallel, so the index of the signalled handle finds its meaning.
    constexpr int aborts = 0;
    std::array<platform::wait_handle, 4> handles{};
    std::array<int, handles.size()> events{};
    std::size_t count = 0;
    const auto add = [&](platform::wait_handle handle, int event) {
        handles[count] = handle;
        events[count++] = event;
    };
    add(stopped_event_.handle(), aborts);
    if (abort)
        add(abort, aborts);
    if (mask & SIVO_EVENT_FRAME_READY)
        add(frame_ready_event_.handle(), SIVO_EVENT_FRAME_READY);
    if (mask & SIVO_EVENT_CYCLE_END)
        add(cycle_end_event_.handle(), SIVO_EVENT_CYCLE_END);

    // Lets the cast below pass `SIVO_WAIT_FOREVER` through unchanged.
    static_assert(static_cast<std::uint32_t>(SIVO_WAIT_FOREVER) == platform::wait_forever);
    const auto result =
        platform::wait_any(std::span{handles}.first(count),
                           timeout_ms == 0 ? zero_timeout_wait_ms : static_cast<std::uint32_t>(timeout_ms));
    if (result.status == platform::wait_status::timed_out)
        return set_error(SIVO_ERR_TIMEOUT);
    // The abort handle is the one handle that comes from the caller, hence a parameter error.
    if (result.status == platform::wait_status::failed)
        return set_error(SIVO_ERR_INVALID_PARAMETER);
    if (events[result.index] == aborts)
        return set_error(SIVO_ERR_ABORTED);
    // Names a single event even if the caller asked for two. On failure the mask keeps what the
    // caller put in.
    mask = events[result.index];
    return true;
}

transfer_info grabber_buffered::get_transfer_info() const {
    const std::scoped_lock state{state_lock_};
    // After months of streaming the count starts again from 0 rather than turn negative.
    return {.newest = newest_frame(),
            .count = static_cast<int>(captured_count_ & std::numeric_limits<int>::max())};
}

int grabber_buffered::newest_frame() const {
    // With 4 frames and a count of 6 the newest is frame 1, from 5 % 4. A count above 0 implies
    // that a ring was installed, so the divisor is not 0, even after that ring is gone.
    return captured_count_ == 0 ? -1 : static_cast<int>((captured_count_ - 1) % ring_size_);
}

} // namespace svpcdig
