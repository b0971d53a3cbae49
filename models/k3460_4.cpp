// The K3460-4: window and binning are one command, and the exposure is a count of frames and rows.
#include "models/common/block_members.h"
#include "models/families.h"
#include "models/k3460.h"
#include "models/timing/k3460_4_timing.h"
#include "module/core/text.h"

#include <sivo/models/k3460.h>

#include <array>
#include <numeric>

namespace svpcdig {
namespace {

// Drives a camera whose window and binning travel together in the SAR command. window_ holds the
// last window sent with success; the binning, the block's sar member and the geometry all work
// through it, and row_model passes it on, with the readout speed, to the conversion between
// seconds and counts. read_camera_state has to run first, because it puts both the camera and
// window_ at the whole sensor.
constexpr char windowed = 'E'; // of SMD

// Horizontal offset, vertical offset, width, height and binning.
using sar_window = std::array<int, 5>;

// one_to(32) gives 1, 2 and so on up to 32; one_to(0) gives an empty list.
std::vector<int> one_to(std::size_t last) {
    std::vector<int> numbers(last);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

class camera_k3460_4 : public k3460_family {
public:
    explicit camera_k3460_4(std::string_view model) : k3460_family{model} {
        sheet.sensor = {640, 480};
        sheet.capabilities =
            cap::binning_2_4_8 | SIVO_CAP_BINNING_16 | SIVO_CAP_BINNING_32 | SIVO_CAP_TRIGGER_EDGE;
        sheet.parameter_ids = {SIVO_ID_K3460_4};
        sheet.area_steps = {15, 0, 6, 0, 6};
        sheet.binning = {.factors = one_to(32), .skips_unchanged = true};
        sheet.trigger = {.modes = {{SIVO_TRIGGER_INTERNAL, 'I'}, {SIVO_TRIGGER_EDGE, 'E'}},
                         .effect = update::trigger};
        // The block's callbacks hold this and read window_, which is already initialized when the
        // constructor body runs.
        add_block(SIVO_ID_K3460_4, own_block());
    }

    int pixel_format() const override {
        return known_depth(commands[is_slow_readout() ? cmd::CAI_S : cmd::CAI_I], 16);
    }
    int getbinning() const override { return get_framearea().hbin; }
    bool settriggerpolarity(int polarity) override {
        return polarity == SIVO_POLARITY_NEGATIVE || invalid_parameter();
    }

    bool setexposuretime(double seconds) override {
        if (!check_exposure(seconds))
            return false;
        // The counts depend on window, binning and readout speed, all taken from row_model. A time
        // without matching counts is refused before a command goes out.
        const auto exposure = k3460_4_exposure_for(seconds, row_model());
        if (!exposure)
            return invalid_parameter();
        if (!commands.set(cmd::AET_FRAMES, exposure->frames) ||
            !commands.set(cmd::SHT, exposure->shutter_rows))
            return false;
        // Noted once both commands have succeeded, since the two counts make up one time.
        note(update::exposure);
        return true;
    }

    // Converts back over the same row_model, so unchanged counts can stand for another time once
    // the window or the speed has changed. Counts that give no time read as 0.
    double getexposuretime() const override {
        return k3460_4_time_of({commands[cmd::AET_FRAMES], commands[cmd::SHT]}, row_model()).value_or(0);
    }

private:
    // SAR and FRT need callbacks: the first has to keep window_ in step, the second is asked from
    // the camera and refuses to be set. The guard on SMD admits 'E' or the letter already in
    // force, so a block cannot switch to a further scan mode.
    model_block own_block() {
        using block = k3460_4_param_block;
        constexpr change retimed = update::exposure | apply::model_settings;
        return unsettling({
            field{offsetof(block, amd), SIVO_K3460_4_AMD, cmd::AMD, update::trigger | apply::model_settings},
            field{offsetof(block, aet), SIVO_K3460_4_AET, cmd::AET_FRAMES, retimed},
            field{offsetof(block, sht), SIVO_K3460_4_SHT, cmd::SHT, retimed},
            field{offsetof(block, acn), SIVO_K3460_4_ACN, cmd::ACN},
            field{offsetof(block, fcn), SIVO_K3460_4_FCN, cmd::FCN},
            field{offsetof(block, ssp), SIVO_K3460_4_SSP, cmd::SSP, depth_changed | update::image_size},
            field{offsetof(block, sag), SIVO_K3460_4_SAG, cmd::SAG},
            guarded_field(*this, {offsetof(block, smd), SIVO_K3460_4_SMD, cmd::SMD, binning_changed},
                          [this](int letter) { return letter == windowed || letter == commands[cmd::SMD]; }),
            value_member<sar_window>(
                SIVO_K3460_4_SAR, offsetof(block, sar),
                [this](const sar_window& window) { return set_window_field(window); },
                [this] { return window_; }),
            field{offsetof(block, cec), SIVO_K3460_4_CEC, cmd::CEC},
            field{offsetof(block, ceg), SIVO_K3460_4_CEG, cmd::CEG},
            field{offsetof(block, ceo), SIVO_K3460_4_CEO, cmd::CEO},
            field{offsetof(block, cvg), SIVO_K3460_4_CVG, cmd::CVG, {}, read_only | queried},
            field{offsetof(block, cvo), SIVO_K3460_4_CVO, cmd::CVO, {}, read_only | queried},
            value_member<double>(
                SIVO_K3460_4_FRT, offsetof(block, frt), [](double) { return false; },
                [this] { return link.query_time("FRT", single_attempt); }),
            field{offsetof(block, scr), SIVO_K3460_4_SCR, cmd::SCR, {}, read_only | peeked},
            field{offsetof(block, cai_h), SIVO_K3460_4_CAI_H, cmd::CAI_H, {}, read_only},
            field{offsetof(block, cai_v), SIVO_K3460_4_CAI_V, cmd::CAI_V, {}, read_only},
            field{offsetof(block, cai_i), SIVO_K3460_4_CAI_I, cmd::CAI_I, {}, read_only},
            field{offsetof(block, cai_s), SIVO_K3460_4_CAI_S, cmd::CAI_S, {}, read_only},
        });
    }

    bool read_camera_state() override {
        using namespace cmd;
        // The whole sensor, whatever the camera was left with; the camera is never asked for its scan mode,
        // so what is known of it stays as it was: none until a binning or a block sets a window.
        commands.send(SMD, 'N');
        if (!commands.query_all(
                {AMD, AET_FRAMES, SHT, ACN, FCN, SSP, SAG, CEC, CEG, CEO, CAI_H, CAI_V, CAI_I, CAI_S}))
            return false;
        take_sensor_size_from_camera();
        // Matches the 'N' sent above and needs the sensor size just taken, so it comes last. While
        // the scan mode is unknown, get_framearea answers from this.
        window_ = {0, 0, sheet.sensor.width, sheet.sensor.height, 1};
        return true;
    }

    bool start_acquisition(capture_mode /*mode*/) override { return link.send_command("MON"); }

    bool send_sar_window(const sar_window& window) {
        if (!link.send_command("SAR R"))
            return set_error(SIVO_ERR_WRITE_CAMERA_FAILED);
        if (!link.send_command_text("SAR", comma_separated(window), single_attempt))
            return false;
        // Stored after both commands got through, so a failed attempt leaves the previous window
        // in place for geometry and exposure.
        window_ = window;
        return true;
    }

    // A new factor goes out as part of a full window, which replaces a smaller one set before. SMD
    // has to be 'E' first; factor 1 takes this way too and does not go back to 'N'.
    bool send_binning(int binning) override {
        return commands.set(cmd::SMD, windowed) && send_sar_window({0, 0, 640, 480, binning});
    }

    bool set_window_field(const sar_window& window) {
        // A block written back with the same window sends nothing and notes no change.
        if (window == window_)
            return true;
        // Records SMD as 'E' without sending it, so that get_framearea reads window_ from here on.
        // A failure is left for send_sar_window to report.
        if (link.send_command_char("SAR", 'R'))
            commands.assume(cmd::SMD, windowed);
        if (!send_sar_window(window))
            return false;
        note(binning_changed | apply::model_settings);
        return true;
    }

    frame_geometry sar_geometry() const {
        const auto [hoffset, voffset, width, height, binning] = window_;
        return {SIVO_READOUT_AREA, hoffset, voffset, width, height, binning, binning};
    }

    // Compared with 'N' and not with 'E', so that a scan mode not yet known also answers from
    // window_.
    frame_geometry get_framearea() const override {
        return commands[cmd::SMD] == 'N' ? model_camera::get_framearea() : sar_geometry();
    }

    // Areas are cut by the grabber, yet they keep to the camera's grid.
    image_size_record image_size(int /*hbin*/, int /*vbin*/) const override {
        return {sheet.sensor.width, sheet.sensor.height, 8, 8, 8, 8};
    }

    // Takes sar_geometry directly, so the exposure follows window_ whatever SMD says.
    k3460_4_readout row_model() const {
        return {commands[cmd::CAI_H], commands[cmd::CAI_V], sar_geometry(), is_slow_readout()};
    }

    // Set by read_camera_state and send_sar_window; a SAR command sent by another route would
    // leave it out of step with the camera.
    sar_window window_{};
};

} // namespace

camera_pointer make_k3460_4(std::string_view model) {
    return std::make_unique<camera_k3460_4>(model);
}

} // namespace svpcdig
