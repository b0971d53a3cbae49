// The memory of a capture, and which piece of it holds which frame. Its owner does the locking.
//
// In direct mode the board fills the ring's own buffers. A ring that is too large for the board runs in copy
// mode: the board fills a few buffers apart, and every frame is copied from there.
#pragma once

#include "module/grabber/frame_layout.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace svpcdig {

// How much memory a board can fill by itself.
struct board_limits {
    int buffers;
    std::int64_t bytes;
};

class frame_ring {
public:
    // An allocated ring has buffers beyond its frames, so that one can be filled while another is being read.
    static constexpr int spare_buffers = 2;

    // Null when the memory cannot be had.
    static std::unique_ptr<frame_ring> allocate(const frame_layout& layout, int count, board_limits limits);
    static std::unique_ptr<frame_ring> attach(const frame_layout& layout, std::span<void* const> buffers,
                                              board_limits limits);

    const frame_layout& layout() const { return layout_; }
    int size() const { return static_cast<int>(frames_.size()); }
    bool is_attached() const { return attached_; }
    bool is_copy_mode() const { return copy_mode_; }

    std::span<void* const> board_buffers() const { return board_buffers_; }
    // Makes do with the first `count` board buffers. False if they are too few.
    bool keep_board_buffers(int count);
    // Touches every page, since frames would be lost while the system provides them during the first cycle.
    void commit_memory();

    // The board buffers for a new grab. Those being read are left out: the board could reach them before
    // anyone can tell it not to.
    std::vector<void*> buffers_to_grab(const void* being_read, const void* also_being_read) const;
    // Forgets the frames of the grab before.
    void begin_grab(std::vector<void*> buffers);
    // The board knows a buffer by its index in the grab. Null and nothing for what is not in it.
    void* grabbed_buffer(int index) const;
    std::optional<int> index_in_grab(const void* buffer) const;

    // Null until the frame is recorded.
    void* buffer_of(int frame) const { return frames_[static_cast<std::size_t>(frame)]; }
    // Copy mode: the buffer for the next copy of `frame`. Null while every spare is being read.
    void* copy_target(int frame, const void* being_read, const void* also_being_read) const;
    void publish(int frame, void* buffer);

    // Room for a frame in any data type or bits type of its format. An attached ring has none.
    std::uint8_t* data_buffer() const { return data_buffer_.get(); }
    std::uint8_t* bits_buffer() const { return bits_buffer_.get(); }

private:
    struct free_memory {
        void operator()(void* memory) const { std::free(memory); }
    };
    using memory = std::unique_ptr<std::uint8_t, free_memory>;

    static memory zeroed(std::int64_t count, std::int64_t bytes_each);
    bool choose_board_buffers(board_limits limits);

    frame_layout layout_;
    bool attached_ = false;
    bool copy_mode_ = false;
    memory ring_memory_, board_memory_, data_buffer_, bits_buffer_;
    // In copy mode, the buffer that each frame owns, recorded or not, and then the spares.
    std::vector<void*> buffers_;
    std::vector<void*> board_buffers_, grabbed_buffers_;
    std::vector<void*> frames_;
};

} // namespace svpcdig
