// The K2315-31, a 1280 x 1024 camera that exposes by counting lines or frames, and the base of its line.
#pragma once

#include "models/common/model_camera.h"
#include "models/timing/regime_timing.h"

namespace svpcdig {

class camera_k2315_31 : public model_camera {
public:
    explicit camera_k2315_31(std::string_view model);

    bool initialize(const camera_settings& settings) override;
    capability_words get_capability() const override;
    int pixel_format() const override { return known_depth(commands[cmd::ADS], 12); }
    int getbinning() const override;
    bool settriggermode(int mode) override;
    int gettriggermode() const override;
    bool setexposuretime(double seconds) override;
    double getexposuretime() const override;

protected:
    static constexpr char tdi_on = 'O';
    static constexpr char tdi_off = 'F';

    // The line's mode block, with the members for offset and gain as a model has them.
    static model_block mode_block(change of_scan_mode = {},
                                  const std::optional<custom_member>& amplifier = {});
    // The window of a model's block, set through the checks of set_horizontal_area and set_vertical_area.
    custom_member window_member(const field& hoffset, const field& width, const field& voffset,
                                const field& height, change in_subarray_mode);

    virtual regime_timing timing() const { return k2315_31_timing(current_readout()); }
    bool read_camera_state() override;
    virtual bool read_gain() { return commands.query(cmd::CEG); }
    bool send_binning(int binning) override;
    frame_geometry get_framearea() const override;
    bool set_framearea(const frame_geometry& window) override;
    // Returns to the full width. Best effort.
    virtual void reset_horizontal_area();
    void refresh_exposure() override;

    bool is_in_tdi() const { return has_tdi_ && commands[cmd::TDI] == tdi_on; }
    // Whether the board's trigger is on. A camera that is not told its source reads back as edge-triggered.
    bool is_software_triggered() const {
        return trigger_mode_set_ == SIVO_TRIGGER_SOFTWARE || gettriggermode() == SIVO_TRIGGER_SOFTWARE;
    }
    // The trigger mode of a camera in AMD 'E' with this EMD letter.
    int external_trigger_mode(int letter) const;

    // Letters of ESC. There is no software trigger until the registry names its source.
    char software_source_ = 0;
    char external_source_ = 'B';
    int trigger_mode_set_ = SIVO_TRIGGER_INTERNAL;
    bool has_software_trigger_ = false;
    bool has_fast_repeat_ = false;
    bool has_tdi_ = false;
    bool resets_preset_ = false; // at open and with every binning
    bool limits_exposure_ = true;

private:
    bool send_trigger_mode(int mode);

    bool is_base_model_;
};

} // namespace svpcdig
