// The K6204-7: 640 x 480, with a window and an exposure of whole frames.
#include "models/common/features.h"
#include "models/common/model_camera.h"
#include "models/families.h"
#include "models/timing/k6204_7_timing.h"

#include <sivo/models/k6204_7.h>

namespace svpcdig {
namespace {

// Ties each member of the struct to its parameter flag, its camera command and what has to be
// renewed once it changes. The offset and size of a window travel as one pair, so that neither is
// applied without the other, and CAI_I can only be read, since the camera alone decides it.
model_block own_block() {
    using block = k6204_7_param_block;
    constexpr change retriggered = update::trigger | apply::model_settings;
    return unsettling({
        field{offsetof(block, amd), SIVO_K6204_7_AMD, cmd::AMD, retriggered},
        field{offsetof(block, emd), SIVO_K6204_7_EMD, cmd::EMD, retriggered},
        field{offsetof(block, smd), SIVO_K6204_7_SMD, cmd::SMD, binning_changed},
        field{offsetof(block, ssp), SIVO_K6204_7_SSP, cmd::SSP},
        field{offsetof(block, aet), SIVO_K6204_7_AET, cmd::AET_FRAMES,
              update::exposure | apply::model_settings},
        field{offsetof(block, spx), SIVO_K6204_7_SPX, cmd::SPX, binning_changed},
        window_pair{.offset = {offsetof(block, sho), SIVO_K6204_7_SHO, cmd::SHO, window_changed},
                    .size = {offsetof(block, shw), SIVO_K6204_7_SHW, cmd::SHW, window_changed},
                    .room = {cmd::SHW, 8},
                    .rules = both_sent | all_or_nothing | unchanged_reported},
        field{offsetof(block, sha), SIVO_K6204_7_SHA, cmd::SHA_NAME, window_changed},
        window_pair{.offset = {offsetof(block, svo), SIVO_K6204_7_SVO, cmd::SVO, window_changed},
                    .size = {offsetof(block, svw), SIVO_K6204_7_SVW, cmd::SVW, window_changed},
                    .room = {cmd::SVW, 8},
                    .rules = both_sent | all_or_nothing | unchanged_reported},
        field{offsetof(block, atp), SIVO_K6204_7_ATP, cmd::ATP, update::trigger},
        field{offsetof(block, sfd), SIVO_K6204_7_SFD, cmd::SFD, window_changed},
        field{offsetof(block, ceg), SIVO_K6204_7_CEG, cmd::CEG},
        field{offsetof(block, ceo), SIVO_K6204_7_CEO, cmd::CEO},
        field{offsetof(block, cai_i), SIVO_K6204_7_CAI_I, cmd::CAI_I, {}, read_only},
    });
}

// The exposure is held as a count of frames in AET_FRAMES, and timing() turns it into seconds for
// the current readout and SSP. The horizontal window needs more care: SHA and the SHO/SHW pair
// describe the same columns, so set_horizontal_area and set_parameter_block both compare the
// columns before and after the base class has acted and then mend the cached side that no longer
// holds.
class camera_k6204_7 : public model_camera {
public:
    explicit camera_k6204_7(std::string_view model) : model_camera{model} {
        sheet.sensor = {640, 480};
        sheet.capabilities = cap::binning_2_4_8 | cap::external_trigger;
        sheet.parameter_ids = with_standard_ids({SIVO_ID_K6204_7});
        sheet.binning = {.factors = {1, 2, 4, 8}};
        sheet.trigger = edge_and_level_triggers(update::trigger);
        sheet.window = {.step = 8, .binning = subarray_binning::always_reset};
        // Gives pixel_format a depth to work from before read_camera_state has queried the real
        // one.
        commands.assume(cmd::CAI_I, 12);
        install(SIVO_FEATURE_GAIN, without_modes(command_feature(commands, cmd::CEG, {.max = 255})));
        install(SIVO_FEATURE_OFFSET, without_modes(command_feature(commands, cmd::CEO, {.max = 255})));
        // Offset and brightness both drive CEO, brightness in the inverted sense, so setting one
        // moves the other.
        install(SIVO_FEATURE_BRIGHTNESS, without_modes(inverted_feature(commands, cmd::CEO, 255)));
        // A callback rather than fixed numbers, because the limits move with the readout and with
        // SSP.
        install_exposure([this] {
            const regime_timing now = timing();
            return feature_attr_record{attribute::level, now.exposure_min, now.exposure_max,
                                       now.exposure_step, now.exposure_step};
        });
        add_block(SIVO_ID_K6204_7, own_block());
    }

    bool initialize(const camera_settings& settings) override {
        model_camera::initialize(settings);
        if (camera_version().starts_with('1'))
            link.send_command("SHA F");
        return true;
    }

    int pixel_format() const override { return known_depth(commands[cmd::CAI_I], 12); }

    bool setexposuretime(double seconds) override {
        // A time refused by check_exposure becomes nullopt and nothing is sent. The test below is
        // for the presence of a count, not for its being nonzero.
        const auto frames = check_exposure(seconds) ? count_for(timing().frames, seconds) : std::nullopt;
        return frames && commands.set(cmd::AET_FRAMES, *frames);
    }

    double getexposuretime() const override {
        // In the remaining modes the frame count does not set the exposure, so the answer is 0
        // rather than a misleading time.
        const bool is_timed = commands[cmd::AMD] == 'N' || gettriggermode() == SIVO_TRIGGER_EDGE;
        return is_timed ? timing().frames.time_of(commands[cmd::AET_FRAMES]) : 0;
    }

    bool set_parameter_block(block_view block) override {
        if (block.id() != SIVO_ID_K6204_7)
            return model_camera::set_parameter_block(block);
        // Both must be saved first, because the base class changes the cached values while it
        // applies the block.
        const auto columns_before = columns();
        const std::string preset_before = commands.text(cmd::SHA_NAME);
        model_camera::set_parameter_block(block);

        // Using |= keeps an earlier failure alive: if the last query went unanswered, this call
        // asks again even though the preset is the same.
        columns_are_stale_ |= commands.text(cmd::SHA_NAME) != preset_before;
        // Has to run before the query below. Otherwise the columns that the camera reports for a
        // new preset would look like a window set by the caller, and the preset's name would be
        // dropped.
        forget_preset_unless(columns_before);
        if (columns_are_stale_)
            columns_are_stale_ = !commands.query_all({cmd::SHO, cmd::SHW});
        // False means that the cached columns still cannot be relied on; the next block retries
        // the query.
        return !columns_are_stale_;
    }

private:
    std::pair<int, int> columns() const { return {commands[cmd::SHO], commands[cmd::SHW]}; }

    // The preset and the horizontal window are two names for one thing, and each overrides the other.
    void forget_preset_unless(std::pair<int, int> same_columns) {
        // Going from {0, 640} to {64, 320} drops the cached preset, while sending {0, 640} again
        // keeps it.
        if (columns() != same_columns)
            commands.assume(cmd::SHA_NAME, "");
    }

    outcome set_horizontal_area(int offset, int width) override {
        const auto columns_before = columns();
        const outcome result = model_camera::set_horizontal_area(offset, width);
        // Done whatever the outcome was, so that a window accepted only in part still drops the
        // preset.
        forget_preset_unless(columns_before);
        return result;
    }

    regime_timing timing() const { return k6204_7_timing(current_readout(), commands[cmd::SSP]); }
    // The count goes out unchanged, so the time in seconds follows any new frame length.
    void refresh_exposure() override { commands.resend(cmd::AET_FRAMES); }

    bool read_camera_state() override {
        using namespace cmd;
        // SHO and SHW are among the values asked for below, so an earlier doubt about them ends
        // here.
        columns_are_stale_ = false;
        return commands.query_all(
            {AMD, EMD, SMD, AET_FRAMES, SSP, SPX, SHO, SHW, SHA_NAME, SVO, SVW, ATP, SFD, CEG, CEO, CAI_I});
    }

    frame_geometry get_framearea() const override {
        frame_geometry window = model_camera::get_framearea();
        window.hbin = window.vbin = getbinning();
        return window;
    }

    bool columns_are_stale_ = false; // a preset has moved them, and the camera has not yet said where to
};

} // namespace

camera_pointer make_k6204_7(std::string_view model) {
    return std::make_unique<camera_k6204_7>(model);
}

} // namespace svpcdig
