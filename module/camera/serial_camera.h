// A camera with its two connections: commands go over the serial line, images through the grabber.
#pragma once

#include "module/camera/camera_base.h"
#include "module/camera/command_link.h"
#include "module/camera/command_table.h"
#include "module/camera/model_block.h"
#include "module/grabber/grabber.h"
#include "module/port/commport.h"

#include <map>

namespace svpcdig {

enum class capture_mode { snap, sequence };

class serial_camera : public camera_base {
public:
    using camera_base::camera_base;

    // Comes before every other call, initialize included.
    void connect(thread_error_table& errors, grabber& board, commport& port);

    virtual bool open();
    void close();

    bool getstring(int id, char* text, int length) const;
    int getstatus() const;
    virtual bool setdatatype(int type);
    bool setbitstype(int type);

    bool precapture();
    bool allocframe(int count);
    bool attachbuffer(std::span<void* const> buffers);
    bool freeframe();
    bool releasebuffer();
    bool capture(capture_mode mode);
    bool idle();

    bool area_inquiry(area_inquiry_record& inquiry) const override;
    std::optional<area_record> get_area() const override;
    bool set_area(area_record area) override;

    bool set_parameter_block(block_view block) override;
    bool get_parameter_block(block_view block) override;

    // Open to the features and block members that act for this camera.
    command_link link;
    command_table commands{link};

protected:
    grabber& board() const { return *grabber_; }
    // Replaces an earlier block of the same id.
    void add_block(std::uint32_t id, model_block block) { blocks_[id] = std::move(block); }

    // Opening: the model reads the camera's settings, then may adjust them.
    virtual bool read_camera_state() = 0;
    virtual void prepare_open();

    // The window that the camera reads out, going by the remembered settings.
    virtual frame_geometry get_framearea() const = 0;
    // Whether that window holds a whole binned pixel. Until an area or a block fills a window that other
    // software left empty, there is nothing to allocate, capture or time.
    bool has_image() const { return get_framearea().is_plausible(); }
    // Brings that window as near to `window` as the model can. False if the camera refused a command.
    virtual bool set_framearea(const frame_geometry& /*window*/) { return true; }
    virtual image_size_record image_size(int hbin, int vbin) const = 0;
    virtual image_size_record image_size_for_area(const area_record& area) const;

    // Capturing: before the grabber starts, after it has started, and after it has stopped.
    virtual bool prepare_capture(capture_mode mode);
    virtual bool start_acquisition(capture_mode /*mode*/) { return true; }
    virtual bool stop_acquisition() { return true; }
    // Restarts the exposure that a free-running camera is in the middle of. Best effort.
    virtual void refresh_exposure() {}

    change unannounced_changes() const override;
    void apply_pixel_format() override;
    void apply_frame_geometry() override;
    // Gives the grabber the current pixel format, and a data type of the caller's choice for it.
    void commit_data_type(int type);

private:
    bool uses_internal_timing() const { return commands[cmd::AMD] == 'N'; }
    bool settle_frames(bool obtained);

    grabber* grabber_ = nullptr;
    commport* port_ = nullptr;
    std::map<std::uint32_t, model_block> blocks_;

    // What the grabber was last told.
    frame_geometry frame_geometry_;
    int depth_code_ = 0;
};

} // namespace svpcdig
