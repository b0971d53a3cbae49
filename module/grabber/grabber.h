// The frame grabber, as the camera slot and the camera classes see it.
#pragma once

#include "module/core/block_view.h"
#include "module/core/camera_settings.h"
#include "module/core/geometry.h"
#include "module/core/thread_error_table.h"
#include "module/grabber/display_table.h"
#include "module/grabber/frame_layout.h"

#include <sivo/sivo.h>

#include <cstdint>
#include <mutex>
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

    // Pixel format. A refused depth code stores no code and changes nothing, but `precapture` and the lock
    // operations fail until another is accepted.
    int data_type_mask(int depth_code) const { return data_types_of(depth_code); }
    int bits_type_mask(int depth_code) const { return bits_types_of(depth_code); }
    bool set_pixel_format(int depth_code, bool apply_types);
    int get_data_type() const { return image().data_type; }
    int get_bits_type() const { return image().bits_type; }
    void set_data_type(int type);
    bool set_bits_type(int type);
    int get_data_max() const { return image().layout.format.sample_max(); }

    // Geometry. `set_frame_geometry` takes the camera's whole window, and treats an implausible one like a
    // refused depth code. `set_subarray` cuts an area that lies inside a plausible window.
    bool set_frame_geometry(const frame_geometry& window);
    void set_subarray(const area_record& area, const frame_geometry& window);
    // The area that is being cut from a plausible window, with all its groups.
    area_record get_frame_area(const frame_geometry& window) const;
    // The window to ask the camera for. Here and below, sizes and binnings lie in 1..max_extent.
    frame_geometry align_subarray(const area_record& area, const image_size_record& size) const;
    void get_subarray_inquiry(area_inquiry_record& inquiry, const image_size_record& size) const;
    sivo_size get_data_size() const;
    int get_data_frame_bytes() const;

    // Frames. `get_frame_count` is the size of the ring, 0 while there is none. The ring is smaller than was
    // asked for when the board takes only some of its frames.
    bool precapture();
    virtual bool alloc_frames(int count) = 0;
    virtual bool attach_buffers(std::span<void* const> buffers) = 0;
    virtual bool free_frames() = 0; // allocated or attached
    virtual int get_frame_count() const = 0;

    // Capture. A new capture ends one that is running.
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
    bool set_bits_input_lut_range(int max, int min);
    void set_bits_output_lut_range(std::uint8_t max, std::uint8_t min);

    // The board's trigger output.
    virtual void set_board_trigger(bool on) = 0;
    virtual bool fire_trigger() = 0;

    // The grabber's turn in sivo_extended: a result of 0 or more, or an error code that the caller stores.
    virtual std::int32_t extended(std::int32_t command, void* param, std::int32_t size);
    // Whether the block is the grabber's.
    virtual bool set_param_block(block_view block) = 0;
    virtual bool get_param_block(block_view block) = 0;

protected:
    // What the camera sends, and what the caller wants it turned into.
    struct image_settings {
        frame_layout layout{};
        int readout_kind = SIVO_READOUT_AREA;
        int depth_code = 0;
        int data_type = 0, bits_type = 0;
        bool format_refused = false, window_refused = false;

        // Otherwise the camera sends something else than `layout` says.
        bool is_usable() const { return !format_refused && !window_refused; }
    };

    image_settings image() const;
    display_table& display() { return display_; }

private:
    mutable std::mutex image_lock_;
    image_settings image_;
    display_table display_;
};

} // namespace svpcdig
