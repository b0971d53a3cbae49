// What most cameras do alike, driven by a data sheet. A model fills in the sheet and overrides its oddities.
#pragma once

#include "models/timing/regime_timing.h"
#include "module/camera/serial_camera.h"

#include <string_view>
#include <vector>

namespace svpcdig {

namespace cap {
constexpr std::uint32_t binning_2_4 = SIVO_CAP_BINNING_2 | SIVO_CAP_BINNING_4;
constexpr std::uint32_t binning_2_4_8 = binning_2_4 | SIVO_CAP_BINNING_8;
constexpr std::uint32_t external_trigger =
    SIVO_CAP_TRIGGER_EDGE | SIVO_CAP_TRIGGER_LEVEL | SIVO_CAP_POLARITIES;
} // namespace cap

// `own`, followed by the ids of the feature and sub-array blocks.
std::vector<std::uint32_t> with_standard_ids(std::vector<std::uint32_t> own);

// The letters that select a trigger mode.
struct trigger_setting {
    int mode;
    char acquire;                   // for AMD,
    char detail = 0;                // and, if there is one,
    command detail_name = cmd::EMD; // for this
    change effect{};
};

// What SPX is sent when a camera in normal readout enters sub-array mode, where SPX applies again.
enum class subarray_binning { reset_if_needed, always_reset, untouched };

struct area_step_record {
    int mask, h_first, h_second, v_first, v_second;
};

struct data_sheet {
    sivo_size sensor{};
    std::uint32_t capabilities = 0;
    std::uint32_t grabber_capabilities = 0;
    std::vector<std::uint32_t> parameter_ids{};
    area_step_record area_steps{15, 0, 4, 0, 4};

    struct binning_sheet {
        std::vector<int> factors{};            // none: binning cannot be set
        std::string_view unbinned_modes = "N"; // of SMD; the first is the one that binning 1 selects
        int before_open = 0;
        bool skips_unchanged = false;
    } binning{};

    struct trigger_sheet {
        // A mode is set by its first row, and read by the first row that matches. None: it cannot be set.
        std::vector<trigger_setting> modes{};
        change effect{};
        bool always_sent = true;
        bool has_polarity = false;
    } trigger{};

    struct window_sheet {
        int step = 0; // 0: the camera has no window, and the grabber cuts every area
        subarray_binning binning = subarray_binning::reset_if_needed;
        bool mode_first = false; // it takes a window only in sub-array mode
        bool always_sent = false;
    } window{};

    struct speed_sheet {
        std::string_view letters{}; // of SSP, slowest first
        change effect{};
    } speeds{};
};

class model_camera : public serial_camera {
public:
    using serial_camera::serial_camera;

    capability_words get_capability() const override {
        return {sheet.capabilities, sheet.grabber_capabilities};
    }
    std::span<const std::uint32_t> parameter_id_list() const override { return sheet.parameter_ids; }
    sivo_area_steps area_steps() const override;

    bool setbinning(int binning) override;
    int getbinning() const override;
    bool settriggermode(int mode) override;
    int gettriggermode() const override;
    bool settriggerpolarity(int polarity) override;
    int gettriggerpolarity() const override;

protected:
    // Internal, edge and level trigger by AMD and EMD.
    static data_sheet::trigger_sheet edge_and_level_triggers(change effect);
    // The depth code for a bit depth that a camera reports, or 0 for one that its family cannot have.
    static int known_depth(int bits, int deepest);
    // The same for a camera whose depth depends on its speed.
    int depth_at_speed() const {
        return known_depth(commands[commands[cmd::SSP] == 'H' ? cmd::CAI_I : cmd::CAI_S], 16);
    }
    // A map_feature_id for cameras on which the contrast may be the second gain.
    int map_contrast(int id, bool is_second_gain) const {
        return id == SIVO_FEATURE_CONTRAST && is_second_gain ? SIVO_FEATURE_SECOND_GAIN
                                                             : serial_camera::map_feature_id(id);
    }

    virtual bool send_binning(int binning);
    bool is_subarray_mode() const { return commands[cmd::SMD] == 'A'; }
    readout current_readout() const;

    frame_geometry whole_sensor(bool line_by_line = false) const;
    frame_geometry get_framearea() const override;
    bool set_framearea(const frame_geometry& window) override;
    image_size_record image_size(int hbin, int vbin) const override;
    virtual bool enter_subarray_mode();
    virtual outcome set_horizontal_area(int offset, int width);
    outcome set_vertical_area(int offset, int height);
    // The horizontal presets of the 1280 and 1344 sensors: a centred window of the SHA letter's width.
    static constexpr int narrow_preset = 1024;
    static constexpr int wide_preset = 1280;
    void centre_preset(frame_geometry& window, int width_otherwise = 0) const;
    void take_sensor_size_from_camera() { sheet.sensor = {commands[cmd::CAI_H], commands[cmd::CAI_V]}; }

    int scan_mode_max() const override { return static_cast<int>(sheet.speeds.letters.size()); }
    bool set_scan_mode(int mode) override;
    bool get_scan_mode(int& mode) const override;
    bool is_slow_readout() const { return commands[cmd::SSP] == 'S'; }
    // A feature that slow readout, with its own amplifier, does not have.
    feature at_high_speed(const feature& plain) const;

    // The exposure as a feature, with the limits of the moment.
    void install_exposure(const std::function<feature_attr_record()>& attributes);
    // False, with its code stored, for a time that is negative or not a number.
    bool check_time(double seconds) const { return seconds >= 0 || invalid_parameter(); }
    // The same, and false for any time while the window is empty, for a camera whose line and frame times
    // follow the window.
    bool check_exposure(double seconds) const {
        return check_time(seconds) && (has_image() || invalid_parameter());
    }
    // The count for a time, if the readout has a scale and the count fits the command.
    std::optional<int> count_for(const count_scale& scale, double seconds) const;

    data_sheet sheet;

private:
    outcome set_window(command offset_name, command size_name, int extent, int offset, int size);
    bool send(command setting, int value, bool always);

    bool is_binning_half_set_ = false; // the camera took the factor, but not the mode
};

} // namespace svpcdig
