// Hands frames to the caller, converted where needed, and keeps them whole while they are being read.
#include "module/grabber/grabber_buffered.h"

#include "module/grabber/pixel_kernels.h"

namespace svpcdig {
namespace {

pixel_converter converter_for(const frame_layout& layout, const void* frame, std::uint8_t* destination,
                              int row_bytes) {
    return {.destination = destination,
            .destination_step = row_bytes,
            .source = static_cast<const std::uint8_t*>(frame),
            .source_step = layout.stored_row_bytes(),
            .width = layout.width,
            .height = layout.height};
}

} // namespace

std::optional<locked_frame> grabber_buffered::lock_data(int frame) {
    const std::scoped_lock turn{data_reader_.turn};
    const image_settings settings = image();
    const frame_layout& layout = settings.layout;
    // Padded rows are converted even if the data type already fits, so that the caller gets rows
    // without the padding.
    const bool converts =
        layout.padded_width() != layout.width || needs_conversion(layout.format.raw, settings.data_type);
    const pixel_kernel kernel = data_kernel(layout.format.raw, settings.data_type);

    std::unique_lock state{state_lock_};
    // An attached ring has no conversion buffer and is refused. A missing ring is let through on
    // purpose: `recorded_buffer` then answers with an invalid parameter for a negative frame and
    // with not ready for others.
    if (!own_frames_ || (ring_ && !has_ring_for(settings)))
        return refuse(SIVO_ERR_NOT_READY);
    if (captured_count_ == 0)
        return refuse(SIVO_ERR_BUSY);
    void* const buffer = recorded_buffer(frame);
    if (!buffer)
        return std::nullopt;
    if (converts && !kernel)
        return refuse(SIVO_ERR_UNKNOWN_DATA_TRANSFER);

    // Without a conversion the caller reads the ring's own buffer, so this reading lasts until
    // `unlock_data` or the next `lock_data`.
    begin_reading(data_reader_, buffer);
    if (!converts)
        return locked_frame{.top = buffer, .row_step = layout.stored_row_bytes()};

    const int row_bytes = layout.data_row_bytes(settings.data_type);
    const pixel_converter job = converter_for(layout, buffer, ring_->data_buffer(), row_bytes);
    // The ring cannot vanish during the conversion: `locked` makes `free_frame_ring` refuse, and
    // `stop` first waits for this reader's turn.
    state.unlock();
    kernel(job);
    state.lock();
    // The board may have the source back, as the caller reads the converted copy. `locked` stays
    // true, because that copy lives in the ring and must outlast the caller's use of it. The next
    // `lock_data` that converts overwrites it.
    end_reading(data_reader_);
    return locked_frame{.top = job.destination, .row_step = row_bytes};
}

std::optional<locked_frame> grabber_buffered::lock_bits(int frame) {
    const std::scoped_lock turn{bits_reader_.turn};
    const image_settings settings = image();
    const pixel_kernel kernel = display_kernel(settings.layout.format.raw, settings.bits_type);

    std::unique_lock state{state_lock_};
    // Display always converts, so unlike in `lock_data` a missing ring is refused right here.
    if (!own_frames_ || !has_ring_for(settings))
        return refuse(SIVO_ERR_NOT_READY);
    if (captured_count_ == 0)
        return refuse(SIVO_ERR_INVALID_PARAMETER);
    void* const buffer = recorded_buffer(frame);
    if (!buffer)
        return std::nullopt;
    if (!kernel)
        return refuse(SIVO_ERR_UNKNOWN_BITS_TRANSFER);

    begin_reading(bits_reader_, buffer);
    const int row_bytes = settings.layout.bits_row_bytes(settings.bits_type);
    pixel_converter job = converter_for(settings.layout, buffer, ring_->bits_buffer(), row_bytes);
    state.unlock();
    // The kernel runs inside the call, so the table pointer is not used after `read` returns.
    display().read([&](const std::uint8_t* table) {
        job.table = table;
        kernel(job);
    });
    state.lock();
    end_reading(bits_reader_);
    return locked_frame{.top = job.destination, .row_step = -row_bytes};
}

// Waits for a conversion under way in another thread. Unlocking twice does no harm, since the
// second call finds nothing held.
void grabber_buffered::unlock(reader& who) {
    const std::scoped_lock turn{who.turn};
    const std::scoped_lock state{state_lock_};
    end_reading(who);
    who.locked = false;
}

std::nullopt_t grabber_buffered::refuse(std::int32_t code) const {
    set_error(code);
    return std::nullopt;
}

bool grabber_buffered::has_ring_for(const image_settings& settings) const {
    // A ring made before a change of format or geometry no longer matches, and its frames would be
    // misread with the new layout.
    return ring_ && settings.is_usable() && ring_->layout() == settings.layout;
}

// Null, with its code stored, for a frame that is not there.
void* grabber_buffered::recorded_buffer(int frame) const {
    const int index = frame == SIVO_NEWEST_FRAME ? newest_frame() : frame;
    if (index < 0 || (ring_ && index >= ring_->size()))
        set_error(SIVO_ERR_INVALID_PARAMETER);
    else if (!ring_)
        set_error(SIVO_ERR_NOT_READY);
    else if (!ring_->buffer_of(index))
        set_error(SIVO_ERR_BUSY);
    else
        return ring_->buffer_of(index);
    return nullptr;
}

void grabber_buffered::begin_reading(reader& who, const void* buffer) {
    // A second lock without an unlock replaces the first, and the buffer held for that one goes
    // back to the board.
    end_reading(who);
    who.locked = true;
    who.buffer = buffer;
    // In direct mode a running board would come round to the buffer and tear the frame under the reader.
    if (capturing_)
        who.held_on_board = ring_->index_in_grab(buffer);
    // In copy mode the frame's buffer is not part of the grab, so there is no index and nothing to
    // hold. The caller has `state_lock_`, which keeps this call from running beside `start_grab`.
    if (who.held_on_board)
        hold_buffer(*who.held_on_board);
}

// Leaves `locked` alone, since a converted frame stays locked after its source is let go. The
// index is cleared so that a buffer is not released twice, and the notice wakes a copy that waits
// for a spare.
void grabber_buffered::end_reading(reader& who) {
    if (who.held_on_board)
        release_buffer(*who.held_on_board);
    who.held_on_board.reset();
    who.buffer = nullptr;
    reader_left_.notify_all();
}

} // namespace svpcdig
