// The 4000 x 2624 variant of the K2315-31. It is told its exposure as a time, which it rounds to lines.
#include "models/common/large_sensor.h"
#include "models/families.h"
#include "models/k2315_31.h"
#include "module/core/numbers.h"
#include "module/core/text.h"

#include <sivo/models/k2315_31.h>

namespace svpcdig {
namespace {

// Unbinned, the sensor cannot expose for a time between these two.
constexpr double gap_start = 0.2939078;
constexpr double gap_end = 0.58826;
constexpr double gap_rounds_up_from = 0.588038;

constexpr char timed = 'T'; // of NMD and EMD

// The outline scan of SMD reads out a small frame of its own, whatever the window.
constexpr char outline_scan = 'O';
constexpr frame_geometry outline_frame{.width = 664, .height = 442};

model_block window_block() {
    using block = k2315_31yz_param_block;
    constexpr change moved = window_changed | update::exposure | apply::model_settings;
    return {{
        field{offsetof(block, aet), SIVO_K2315_31YZ_AET, cmd::AET, apply::model_settings, always_sent},
        window_pair{
            .offset = {offsetof(block, sho), SIVO_K2315_31YZ_SHO, cmd::SHO, moved, always_sent | peeked},
            .size = {offsetof(block, shw), SIVO_K2315_31YZ_SHW, cmd::SHW, moved, always_sent | peeked},
            .room = {cmd::SHW, 8},
            .size_read_first = true},
        window_pair{.offset = {offsetof(block, svo), SIVO_K2315_31YZ_SVO, cmd::SVO, moved},
                    .size = {offsetof(block, svw), SIVO_K2315_31YZ_SVW, cmd::SVW, moved},
                    .room = {cmd::SVW, 8},
                    .rules = ends_at_refusal},
    }};
}

class camera_k2315_31yz : public large_sensor<camera_k2315_31> {
public:
    explicit camera_k2315_31yz(std::string_view model) : large_sensor{model} {
        sheet.parameter_ids = with_standard_ids({SIVO_ID_K2315_31, SIVO_ID_K2315_31YZ});
        add_block(SIVO_ID_K2315_31, mode_block(apply::model_settings));
        add_block(SIVO_ID_K2315_31YZ, window_block());
    }

    capability_words get_capability() const override {
        return {sheet.capabilities, software_source_ == external_source_ ? SIVO_CAP_TRIGGER_SOFTWARE : 0U};
    }

    int gettriggermode() const override {
        if (commands[cmd::AMD] != 'E')
            return SIVO_TRIGGER_INTERNAL;
        return external_trigger_mode(commands[cmd::EMD] == timed ? 'E' : commands[cmd::EMD]);
    }

    bool setexposuretime(double seconds) override {
        if (!check_exposure(seconds) || !count_for(timing().shutter, seconds))
            return false;
        const int acquire = commands[cmd::AMD];
        if ((acquire != 'N' && acquire != 'E') || !commands.set_if_changed(regime(), timed))
            return false;
        // Either end of the band, give or take a rounding error, can be realised.
        const bool is_in_gap = getbinning() == 1 && exceeds(seconds, gap_start) && exceeds(gap_end, seconds);
        return commands.set(cmd::AET, is_in_gap ? gap_end : seconds);
    }

    double getexposuretime() const override {
        if (commands[regime()] != timed)
            return camera_k2315_31::getexposuretime();
        const bool is_external = commands[cmd::AMD] == 'E';
        const double asked = commands.real(cmd::AET);
        if (!is_external && getbinning() == 1 && exceeds(asked, gap_start) && !exceeds(asked, gap_end))
            return exceeds(asked, gap_rounds_up_from) ? gap_end : gap_start;
        const count_scale lines = is_external ? timing().external : timing().shutter;
        return lines.time_of(lines.count_for(asked));
    }

private:
    command regime() const { return commands[cmd::AMD] == 'E' ? cmd::EMD : cmd::NMD; }
    regime_timing timing() const override { return k2315_31yz_timing(current_readout(), exposure_max_); }

    bool read_camera_state() override {
        using namespace cmd;
        if (!commands.query_all(
                {AMD, NMD, SMD, EMD, ATP, SPX, SFD, ADS, SHT, FBL, EST, CEO, CEG, ESC, SHW, SHO, SVW, SVO}))
            return false;
        const auto exposure = link.query_time(AET.name, single_attempt);
        if (!exposure)
            return false;
        commands.assume(AET, *exposure);

        const bool knows_range = compare_ignoring_case(camera_version(), "1.03.40") >= 0;
        if (const auto reply = knows_range ? link.query_range(AET.name) : std::nullopt) {
            const auto max = range_maximum(*reply);
            if (!max)
                return false;
            exposure_max_ = leading_real(*max);
        }
        return true;
    }

    bool send_binning(int binning) override {
        const bool was_software = is_software_triggered();
        const bool accepted = large_sensor::send_binning(binning);
        if (commands[cmd::AMD] == 'N') {
            trigger_mode_set_ = SIVO_TRIGGER_INTERNAL;
            if (was_software)
                board().set_board_trigger(false);
        }
        return accepted;
    }

    bool set_framearea(const frame_geometry& window) override {
        if (window.hbin != 1 && window.hbin != getbinning() && !setbinning(window.hbin))
            return false;
        return large_sensor::set_framearea(window);
    }

    frame_geometry get_framearea() const override {
        return commands[cmd::SMD] == outline_scan ? outline_frame : model_camera::get_framearea();
    }

    image_size_record image_size(int hbin, int vbin) const override {
        if (hbin == 1 || vbin == 1)
            return {sheet.sensor.width, sheet.sensor.height};
        return {sheet.sensor.width, sheet.sensor.height, 8, 8, 32 / hbin, 32};
    }

    // When the readout shortens, the camera lowers its counts by itself.
    void apply_model_settings() override {
        const auto limit = [this](command count, double max) {
            if (const auto most = to_int(max); most && commands[count] > *most)
                commands.assume(count, *most);
        };
        const regime_timing now = timing();
        limit(cmd::FBL, now.max_frame_count);
        limit(cmd::SHT, now.max_shutter_count);
    }

    void refresh_exposure() override {
        if (commands[cmd::NMD] == timed)
            commands.resend(cmd::AET);
        else
            camera_k2315_31::refresh_exposure();
    }

    double exposure_max_ = 10;
};

} // namespace

camera_pointer make_k2315_31yz(std::string_view model) {
    return std::make_unique<camera_k2315_31yz>(model);
}

} // namespace svpcdig
