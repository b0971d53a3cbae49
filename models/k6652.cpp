// The K6652: a 1344 x 1024 camera of the K2315-31 line with two gain levels and no offset.
#include "models/common/features.h"
#include "models/families.h"
#include "models/k2315_31.h"

#include <sivo/models/k2315_31.h>

namespace svpcdig {
namespace {

// Works mostly by adjusting what camera_k2315_31 set up: the sheet, the features and the protected
// flags. Two things set it apart. Units matching K6652-71F* have their own timing and no window,
// and the binning list holds a combined 8 by 16 code, which is stored in SPX like a plain factor
// and split into two factors only in get_framearea.
class camera_k6652 : public camera_k2315_31 {
public:
    explicit camera_k6652(std::string_view model)
        : camera_k2315_31{model}, is_long_exposure_model_{match_model("K6652-71F*")} {
        sheet.sensor = {1344, 1024};
        sheet.parameter_ids = with_standard_ids({SIVO_ID_K2315_31, SIVO_ID_K6652});
        sheet.binning.factors = {1, 2, 4, 8, binning_8_by_16};
        commands.mark_present({cmd::LMD});
        external_source_ = 'M';
        has_software_trigger_ = true;
        resets_preset_ = true;

        install(SIVO_FEATURE_GAIN, command_feature(commands, cmd::CEG, {.max = 1}));
        install(SIVO_FEATURE_OFFSET, {});
        install(SIVO_FEATURE_BRIGHTNESS, {});
        install(SIVO_FEATURE_LIGHT_MODE, light_mode_feature(commands, 0));
        // The gain member of the shared block is handled by set_gain_field, which takes letters as
        // well as digits.
        add_block(SIVO_ID_K2315_31,
                  mode_block({}, custom_member{[this](block_view block) { set_gain_field(block); }}));

        using block = k6652_param_block;
        model_block own{{field{offsetof(block, lmd), SIVO_K6652_LMD, cmd::LMD}}};
        // A long exposure model gets neither the window commands nor the window member, so its own
        // block holds LMD alone.
        if (!is_long_exposure_model_) {
            sheet.window.step = window_step;
            commands.mark_present({cmd::SHO, cmd::SHW, cmd::SVO, cmd::SVW});
            own.members.emplace_back(
                window_member({offsetof(block, sho), SIVO_K6652_SHO, cmd::SHO, {}, peeked},
                              {offsetof(block, shw), SIVO_K6652_SHW, cmd::SHW, {}, peeked},
                              {offsetof(block, svo), SIVO_K6652_SVO, cmd::SVO},
                              {offsetof(block, svw), SIVO_K6652_SVW, cmd::SVW},
                              window_changed | update::exposure | apply::model_settings));
        }
        add_block(SIVO_ID_K6652, own);
    }

    bool initialize(const camera_settings& settings) override {
        camera_k2315_31::initialize(settings);
        // Follows the base class so that this choice is the one that stands.
        if (!settings.model.ends_with('F')) // only those take their source from the registry
            software_source_ = 'I';
        return true;
    }

private:
    static constexpr int window_step = 8;

    regime_timing timing() const override {
        return is_long_exposure_model_ ? k6652_71f_timing(current_readout())
                                       : k6652_timing(current_readout());
    }

    bool read_camera_state() override {
        if (!camera_k2315_31::read_camera_state())
            return false;
        has_fast_repeat_ = model_name().find('P') != std::string::npos;
        return true;
    }

    // The camera takes its gain as a digit, but may give it as a letter.
    bool read_gain() override {
        // Asked over the link as a character because the reply may be a letter. 'H' and '1' are
        // cached as 1 and any other character as 0; with no reply the cache is left alone and the
        // read fails.
        const auto level = link.query_char(cmd::CEG.name);
        if (level)
            commands.assume(cmd::CEG, *level == 'H' || *level == '1' ? 1 : 0);
        return level.has_value();
    }

    void set_gain_field(block_view block) {
        if (!block.asks(SIVO_K2315_31_CEG))
            return;
        int level = block.read<int>(offsetof(k2315_31_param_block, ceg));
        // The integer may carry a character code: 'H' becomes 1 and 'L' becomes 0, while a plain 0
        // or 1 passes through as it is.
        if (level == 'L' || level == 'H')
            level = level == 'H' ? 1 : 0;
        if (commands.set_if_changed(cmd::CEG, level))
            block.report(SIVO_K2315_31_CEG);
    }

    bool send_binning(int binning) override {
        if (!model_camera::send_binning(binning))
            return false;
        // Switching to 1 can leave the combined code behind in SPX. Only then is SPX moved to 2;
        // with SPX at 4, for example, nothing more is sent.
        const bool leaves_8_by_16 = binning == 1 && commands[cmd::SPX] == binning_8_by_16;
        return !leaves_8_by_16 || commands.set(cmd::SPX, 2);
    }

    void reset_horizontal_area() override { commands.set_if_changed(cmd::SHA, 'M'); }
    // Goes past camera_k2315_31 to the general version, as send_binning and get_framearea do.
    bool set_framearea(const frame_geometry& window) override { return model_camera::set_framearea(window); }

    frame_geometry get_framearea() const override {
        frame_geometry window = model_camera::get_framearea();
        if (!is_subarray_mode())
            centre_preset(window, narrow_preset);
        // Until here hbin may hold the combined code, which is no real factor and must not reach
        // the caller. Ordinary factors pass unchanged.
        if (window.hbin == binning_8_by_16) {
            window.hbin = 8;
            window.vbin = 16;
        }
        return window;
    }

    image_size_record image_size(int /*hbin*/, int /*vbin*/) const override {
        return {sheet.sensor.width, sheet.sensor.height, window_step, window_step, window_step, window_step};
    }

    // Settled before the constructor body runs, because the body chooses the block members by it.
    bool is_long_exposure_model_; // which has no window
};

} // namespace

camera_pointer make_k6652(std::string_view model) {
    return std::make_unique<camera_k6652>(model);
}

} // namespace svpcdig
