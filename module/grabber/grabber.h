// The frame grabber, as the camera slot and the camera classes see it.
#pragma once

#include "module/core/block_view.h"
#include "module/core/camera_settings.h"
#include "module/core/geometry.h"
#include "module/core/thread_error_table.h"

#include <sivo/sivo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace svpcdig {

struct transfer_info {
    int newest = 0; // -1 before the first frame
    int count = 0;
};

struct locked_frame {
    void* top = nullptr;
    int row_step = 0;
};

// Any thread may call any operation at any time, also before `start` and after `stop`.
// An operation that answers false or nothing has stored its error code, unless it says otherwise.
class grabber : public error_reporter {
public:
    virtual ~grabber() = default;

    // Life cycle. `init` chooses the board, `start` takes it and `stop` gives it back with all frames.
    virtual void init(int probe_index, const camera_settings& settings) = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;

    // Nothing, and no code, for a text that is not the grabber's.
    virtual std::optional<std::string_view> get_string(int id) const = 0;
    // The SIVO_CAP_* bits that the board can lend to a camera.
    virtual std::uint32_t get_capability() const = 0;
    virtual int get_wait_event_mask() const = 0;

    // Pixel format. A refused depth code stores no code and changes nothing, but `precapture` fails until
    // another is accepted.
    virtual int data_type_mask(int depth_code) const = 0;
    virtual int bits_type_mask(int depth_code) const = 0;
    virtual bool set_pixel_format(int depth_code, bool apply_types) = 0;
    virtual int get_data_type() const = 0;
    virtual int get_bits_type() const = 0;
    virtual void set_data_type(int type) = 0;
    virtual bool set_bits_type(int type) = 0;
    virtual int get_data_max() const = 0;

    // Geometry. `set_frame_geometry` takes the camera's whole window, and treats an implausible one like a
    // refused depth code. `set_subarray` cuts an area that lies inside a plausible window.
    virtual bool set_frame_geometry(const frame_geometry& window) = 0;
    virtual void set_subarray(const area_record& area, const frame_geometry& window) = 0;
    // The area that is being cut from a plausible window, with all its groups.
    virtual area_record get_frame_area(const frame_geometry& window) const = 0;
    // The window to ask the camera for. Here and below, sizes and binnings lie in 1..max_extent.
    virtual frame_geometry align_subarray(const area_record& area, const image_size_record& size) const = 0;
    virtual void get_subarray_inquiry(area_inquiry_record& inquiry, const image_size_record& size) const = 0;
    virtual sivo_size get_data_size() const = 0;
    virtual int get_data_frame_bytes() const = 0;

    // Frames. `get_frame_count` is the size of the ring, 0 while there is none.
    virtual bool precapture() = 0;
    virtual bool alloc_frames(int count) = 0;
    virtual bool attach_buffers(std::span<void* const> buffers) = 0;
    virtual bool free_frames() = 0; // allocated or attached
    virtual int get_frame_count() const = 0;

    // Capture.
    virtual bool capture_snap() = 0;
    virtual bool capture_sequence() = 0;
    virtual void idle() = 0;
    virtual bool is_capturing() const = 0;
    virtual bool wait_capture_event(int& mask, int timeout_ms, void* abort) = 0;
    virtual transfer_info get_transfer_info() const = 0;

    // Reading.
    virtual std::optional<locked_frame> lock_data(int frame) = 0;
    virtual std::optional<locked_frame> lock_bits(int frame) = 0;
    virtual void unlock_data() = 0;
    virtual void unlock_bits() = 0;
    virtual bool set_bits_input_lut_range(int max, int min) = 0;
    virtual void set_bits_output_lut_range(std::uint8_t max, std::uint8_t min) = 0;

    // The board's trigger output.
    virtual void set_board_trigger(bool on) = 0;
    virtual bool fire_trigger() = 0;

    // The grabber's turn in sivo_extended: a result of 0 or more, or an error code that the caller stores.
    virtual std::int32_t extended(std::int32_t command, void* param, std::int32_t size) = 0;
    // Whether the block is the grabber's.
    virtual bool set_param_block(block_view block) = 0;
    virtual bool get_param_block(block_view block) = 0;
};

} // namespace svpcdig
