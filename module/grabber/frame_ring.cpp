#include "module/grabber/frame_ring.h"

#include <sivo/constants.h>

#include <algorithm>
#include <limits>
#include <new>

namespace svpcdig {
namespace {

constexpr int copy_mode_buffers = 3;
constexpr std::int64_t page_bytes = 4096;
constexpr std::int64_t largest_block = std::numeric_limits<std::int32_t>::max(); // in a 32-bit process

std::vector<void*> divide(std::uint8_t* block, std::int64_t count, std::int64_t bytes_each) {
    std::vector<void*> buffers(static_cast<std::size_t>(count));
    for (void*& buffer : buffers) {
        buffer = block;
        block += bytes_each;
    }
    return buffers;
}

} // namespace

std::unique_ptr<frame_ring> frame_ring::allocate(const frame_layout& layout, int count,
                                                 board_limits limits) try {
    const std::int64_t buffers = std::int64_t{count} + spare_buffers;
    const int widest_data_type = layout.format.is_colour() ? SIVO_DATA_RGB48 : SIVO_DATA_UINT16;

    auto ring = std::make_unique<frame_ring>();
    ring->layout_ = layout;
    ring->ring_memory_ = zeroed(buffers, layout.frame_bytes());
    ring->data_buffer_ = zeroed(layout.height, layout.data_row_bytes(widest_data_type));
    ring->bits_buffer_ = zeroed(layout.height, layout.bits_row_bytes(SIVO_BITS_BGR24));
    if (!ring->ring_memory_ || !ring->data_buffer_ || !ring->bits_buffer_)
        return nullptr;

    ring->buffers_ = divide(ring->ring_memory_.get(), buffers, layout.frame_bytes());
    ring->frames_.resize(static_cast<std::size_t>(count));
    return ring->choose_board_buffers(limits) ? std::move(ring) : nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

std::unique_ptr<frame_ring> frame_ring::attach(const frame_layout& layout, std::span<void* const> buffers,
                                               board_limits limits) try {
    auto ring = std::make_unique<frame_ring>();
    ring->layout_ = layout;
    ring->attached_ = true;
    ring->buffers_.assign(buffers.begin(), buffers.end());
    ring->frames_.resize(buffers.size());
    return ring->choose_board_buffers(limits) ? std::move(ring) : nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

// The system provides the pages of such memory only as they are used.
frame_ring::memory frame_ring::zeroed(std::int64_t count, std::int64_t bytes_each) {
    if (bytes_each < 1 || count > largest_block / bytes_each)
        return nullptr;
    return memory{static_cast<std::uint8_t*>(
        std::calloc(static_cast<std::size_t>(count), static_cast<std::size_t>(bytes_each)))};
}

bool frame_ring::choose_board_buffers(board_limits limits) {
    const std::int64_t buffers = std::ssize(buffers_);
    const std::int64_t bytes = layout_.frame_bytes();
    copy_mode_ = buffers > limits.buffers || buffers * bytes > limits.bytes;
    if (!copy_mode_) {
        board_buffers_ = buffers_;
        return true;
    }
    const int count = buffers >= copy_mode_buffers && 2 * bytes <= limits.bytes ? copy_mode_buffers : 1;
    board_memory_ = zeroed(count, bytes);
    if (board_memory_)
        board_buffers_ = divide(board_memory_.get(), count, bytes);
    return board_memory_ != nullptr;
}

bool frame_ring::keep_board_buffers(int count) {
    const int beyond_spares = attached_ ? count : count - spare_buffers;
    if (beyond_spares < 1)
        return false;
    board_buffers_.resize(static_cast<std::size_t>(count));
    if (!copy_mode_)
        frames_.resize(static_cast<std::size_t>(beyond_spares));
    return true;
}

void frame_ring::commit_memory() {
    const auto touch = [](const memory& block, std::int64_t bytes) {
        for (std::int64_t offset = 0; block && offset < bytes; offset += page_bytes)
            static_cast<volatile std::uint8_t*>(block.get())[offset] = 0;
    };
    touch(ring_memory_, std::ssize(buffers_) * layout_.frame_bytes());
    touch(board_memory_, std::ssize(board_buffers_) * layout_.frame_bytes());
}

std::vector<void*> frame_ring::buffers_to_grab(const void* being_read, const void* also_being_read) const {
    std::vector<void*> buffers = board_buffers_;
    std::erase(buffers, being_read);
    std::erase(buffers, also_being_read);
    return buffers;
}

void frame_ring::begin_grab(std::vector<void*> buffers) {
    grabbed_buffers_ = std::move(buffers);
    std::ranges::fill(frames_, nullptr);
}

void* frame_ring::grabbed_buffer(int index) const {
    const auto position = static_cast<std::size_t>(index);
    return position < grabbed_buffers_.size() ? grabbed_buffers_[position] : nullptr;
}

std::optional<int> frame_ring::index_in_grab(const void* buffer) const {
    const auto found = std::ranges::find(grabbed_buffers_, buffer);
    if (found == grabbed_buffers_.end())
        return std::nullopt;
    return static_cast<int>(found - grabbed_buffers_.begin());
}

void* frame_ring::copy_target(int frame, const void* being_read, const void* also_being_read) const {
    if (attached_)
        return buffers_[static_cast<std::size_t>(frame)];
    for (void* spare : std::span{buffers_}.last(spare_buffers))
        if (spare != being_read && spare != also_being_read)
            return spare;
    return nullptr;
}

void frame_ring::publish(int frame, void* buffer) {
    const auto index = static_cast<std::size_t>(frame);
    if (!copy_mode_) {
        // A board that had to pass over locked buffers may have come round early, and overwritten a frame.
        std::ranges::replace(frames_, buffer, nullptr);
    } else if (!attached_) {
        std::swap(buffers_[index], *std::ranges::find(std::span{buffers_}.last(spare_buffers), buffer));
    }
    frames_[index] = buffer;
}

} // namespace svpcdig
