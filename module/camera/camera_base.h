// The root of all camera objects: status, identity, features and the standard parameter blocks.
#pragma once

#include "module/camera/change.h"
#include "module/camera/feature.h"
#include "module/core/block_view.h"
#include "module/core/camera_settings.h"
#include "module/core/geometry.h"
#include "module/core/thread_error_table.h"

#include <sivo/sivo.h>

#include <atomic>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace svpcdig {

struct capability_words {
    std::uint32_t camera = 0;
    std::uint32_t from_grabber = 0; // these count only if the grabber has them too
};

// The camera slot lets one call at a time in; only the status may be read from anywhere.
class camera_base : public error_reporter {
public:
    explicit camera_base(std::string_view model);
    virtual ~camera_base() = default;
    // Features and blocks refer back to their camera.
    camera_base(const camera_base&) = delete;
    camera_base& operator=(const camera_base&) = delete;

    virtual bool initialize(const camera_settings& settings);

    // Identity
    void set_camera_id(std::string_view text);
    std::optional<std::string> get_string(int id) const;
    virtual capability_words get_capability() const = 0;
    virtual std::span<const int> supported_pixel_formats() const;
    virtual std::span<const std::uint32_t> parameter_id_list() const = 0;

    // Settings
    virtual int pixel_format() const = 0;
    virtual bool setbinning(int /*binning*/) { return not_supported(); }
    virtual int getbinning() const { return 1; }
    virtual bool settriggermode(int /*mode*/) { return not_supported(); }
    virtual int gettriggermode() const { return SIVO_TRIGGER_INTERNAL; }
    virtual bool settriggerpolarity(int /*polarity*/) { return not_supported(); }
    virtual int gettriggerpolarity() const { return SIVO_POLARITY_NEGATIVE; }
    virtual bool setexposuretime(double /*seconds*/) { return not_supported(); }
    virtual double getexposuretime() const { return 0; }

    // Areas
    virtual bool area_inquiry(area_inquiry_record& inquiry) const = 0;
    virtual std::optional<area_record> get_area() const = 0;
    // Fills in the groups that `area` lacks from the current area.
    bool check_area(area_record& area) const;
    // Takes an area that has passed check_area.
    virtual bool set_area(area_record area) = 0;
    virtual sivo_area_steps area_steps() const = 0;

    // Parameter blocks. The answer says whether the block was handled.
    virtual bool set_parameter_block(block_view block);
    virtual bool get_parameter_block(block_view block);

    // Bookkeeping
    bool can_change_settings() const { return camera_state_ != SIVO_STATUS_READY; }
    void note(change what) { changes_ = changes_ | what; }
    std::uint32_t queryupdate();
    void apply_pending();

protected:
    void install(int id, feature operations) { features_[id] = std::move(operations); }
    virtual int map_feature_id(int id) const;

    virtual int scan_mode_max() const { return 0; }
    virtual bool set_scan_mode(int /*mode*/) { return false; }
    virtual bool get_scan_mode(int& /*mode*/) const { return false; }

    // The steps of apply_pending, in its order.
    virtual change unannounced_changes() const = 0;
    virtual void apply_model_settings() {}
    virtual void apply_pixel_format() = 0;
    virtual void apply_frame_geometry() = 0;
    // Whether `what` was pending; it no longer is.
    bool take_pending(change what);
    // Ends a successful change of binning.
    bool commit_binning();

    int camera_state() const { return camera_state_; }
    void set_camera_state(int status) { camera_state_ = status; }

    const std::string& model_name() const { return model_name_; }
    const std::string& camera_version() const { return camera_version_; }
    bool match_model(std::string_view pattern) const;

    bool not_supported() const { return set_error(SIVO_ERR_NOT_SUPPORTED); }
    bool invalid_parameter() const { return set_error(SIVO_ERR_INVALID_PARAMETER); }

private:
    bool feature_block(block_view block, bool (*operation)(block_view, int, const feature&)) const;
    bool set_scan_mode_block(block_view block);
    bool get_scan_mode_block(block_view block) const;
    bool scan_mode_inquiry(block_view block) const;
    bool set_subarray_block(block_view block);
    bool get_subarray_block(block_view block) const;
    bool subarray_inquiry(block_view block) const;

    std::string model_name_;
    std::string camera_version_;
    std::string camera_id_;
    std::atomic<int> camera_state_ = SIVO_STATUS_UNSTABLE;
    change changes_{.updates = SIVO_UPDATE_ALL};
    std::map<int, feature> features_;
};

} // namespace svpcdig
