// The K2315-36 family: two readout speeds, a window, and an exposure sent as minutes and seconds.
#include "models/common/block_members.h"
#include "models/common/features.h"
#include "models/common/large_sensor.h"
#include "models/common/time_text.h"
#include "models/families.h"
#include "models/timing/k2315_36yz_timing.h"
#include "models/timing/units.h"
#include "module/core/depth_code.h"
#include "module/core/numbers.h"
#include "platform/clock.h"

#include <sivo/models/k2315_36.h>

namespace svpcdig {
namespace {

// In this family nearly every change bears on the exposure that the camera realises.
constexpr change trigger_set = update::trigger | apply::model_settings;
constexpr change exposure_set = update::exposure | apply::model_settings;
constexpr change window_set = window_changed | apply::model_settings;
constexpr change binning_set = binning_changed | apply::model_settings;
constexpr change speed_set = depth_changed | apply::model_settings;

std::vector<std::uint32_t> family_ids(std::vector<std::uint32_t> own) {
    own = with_standard_ids(std::move(own));
    own.push_back(SIVO_ID_SCAN_MODE);
    own.push_back(SIVO_ID_SCAN_MODE_INQUIRY);
    return own;
}

class k2315_36_family : public model_camera {
public:
    int pixel_format() const override { return depth_at_speed(); }
    double getexposuretime() const override { return commands.real(cmd::AET); }

protected:
    explicit k2315_36_family(std::string_view model) : model_camera{model} {
        sheet.capabilities = cap::binning_2_4_8 | cap::external_trigger;
        sheet.binning = {.factors = {1, 2, 4, 8}};
        sheet.trigger = edge_and_level_triggers(update::nothing);
        sheet.window = {.step = 8};
        sheet.speeds = {"SH", speed_set};
        const auto amplifier = [this](const feature& plain) {
            return at_high_speed(accepting_any_mode(plain));
        };
        install(SIVO_FEATURE_GAIN, amplifier(command_feature(commands, cmd::CEG, {.max = 255})));
        install(SIVO_FEATURE_OFFSET, amplifier(command_feature(commands, cmd::CEO, {.max = 255})));
        install(SIVO_FEATURE_BRIGHTNESS, amplifier(inverted_feature(commands, cmd::CEO, 255)));
        install(SIVO_FEATURE_SECOND_GAIN, only_while([this] { return is_slow_readout(); },
                                                     command_feature(commands, cmd::CEG, {.max = 2})));
        install_exposure([] { return exposure_limits(20.0_ms, 7200); });
    }

    static feature_attr_record exposure_limits(double min, double max) {
        return {.min = min, .max = max, .step = 1.0_ms, .default_value = 20.0_ms};
    }

    int map_feature_id(int id) const override { return map_contrast(id, is_slow_readout()); }
};

struct horizontal_preset {
    std::string_view name;
    int offset, width;
};

class camera_k2315_36 : public k2315_36_family {
public:
    explicit camera_k2315_36(std::string_view model) : k2315_36_family{model} {
        sheet.sensor = {1280, 1024};
        sheet.parameter_ids = family_ids({SIVO_ID_K2315_36});
        sheet.binning.skips_unchanged = true;
        commands.use(rounded_milliseconds);
        commands.mark_absent({cmd::OMD, cmd::LMD, cmd::ESC});
        add_block(SIVO_ID_K2315_36, family_block());
    }

    // The camera rounds the time in its own way, so it is asked what it made of it.
    bool setexposuretime(double seconds) override {
        return commands.set(cmd::AET, seconds) && commands.query(cmd::AET);
    }

protected:
    virtual void reset_horizontal_area() {
        if (link.send_command("SHA F"))
            commands.assume(cmd::SHA_NAME, "F");
    }

    // The window that the camera gives itself for the preset just set.
    virtual void select_horizontal_preset() {
        assume_preset({{"K", 128, 1024},
                       {"F", 0, 1280},
                       {"HL", 0, 640},
                       {"HC", 320, 640},
                       {"HR", 640, 640},
                       {"QL", 160, 320},
                       {"QC", 480, 320},
                       {"QR", 800, 320},
                       {"EC", 560, 160}});
    }

    void assume_preset(std::initializer_list<horizontal_preset> horizontal_preset_table) {
        for (const auto& [name, offset, width] : horizontal_preset_table) {
            if (name == commands.text(cmd::SHA_NAME)) {
                commands.assume(cmd::SHO, offset);
                commands.assume(cmd::SHW, width);
            }
        }
    }

    void refresh_exposure() override { commands.resend(cmd::AET); }

private:
    model_block family_block() {
        using block = k2315_36_param_block;
        constexpr field preset{offsetof(block, sha), SIVO_K2315_36_SHA, cmd::SHA_NAME, window_set,
                               set_if_supported};
        return {{
            field{offsetof(block, amd), SIVO_K2315_36_AMD, cmd::AMD, trigger_set},
            field{offsetof(block, emd), SIVO_K2315_36_EMD, cmd::EMD, trigger_set},
            field{offsetof(block, aet), SIVO_K2315_36_AET, cmd::AET, exposure_set},
            field{offsetof(block, atp), SIVO_K2315_36_ATP, cmd::ATP, update::trigger},
            field{offsetof(block, ssp), SIVO_K2315_36_SSP, cmd::SSP, speed_set | update::image_size},
            field{offsetof(block, sfd), SIVO_K2315_36_SFD, cmd::SFD, window_changed, set_if_supported},
            followed_field(*this, preset, [this] { select_horizontal_preset(); }),
            field{offsetof(block, smd), SIVO_K2315_36_SMD, cmd::SMD, binning_set},
            field{offsetof(block, spx), SIVO_K2315_36_SPX, cmd::SPX, binning_set},
            window_pair{.offset = {offsetof(block, sho), SIVO_K2315_36_SHO, cmd::SHO, window_set,
                                   always_sent | queried},
                        .size = {offsetof(block, shw), SIVO_K2315_36_SHW, cmd::SHW, window_set,
                                 always_sent | queried},
                        .room = {cmd::SHO, 0},
                        .rules = all_or_nothing},
            window_pair{.offset = {offsetof(block, svo), SIVO_K2315_36_SVO, cmd::SVO, window_set},
                        .size = {offsetof(block, svw), SIVO_K2315_36_SVW, cmd::SVW, window_set},
                        .room = {cmd::SVW, 8}},
            field{offsetof(block, ceg), SIVO_K2315_36_CEG, cmd::CEG},
            field{offsetof(block, ceo), SIVO_K2315_36_CEO, cmd::CEO},
            field{offsetof(block, cai_i), SIVO_K2315_36_CAI_I, cmd::CAI_I, {}, read_only},
            field{offsetof(block, cai_s), SIVO_K2315_36_CAI_S, cmd::CAI_S, {}, read_only},
            field{offsetof(block, tmp), SIVO_K2315_36_TMP, cmd::TMP, {}, read_only | peeked},
            field{offsetof(block, omd), SIVO_K2315_36_OMD, cmd::OMD, {}, write_only | set_if_supported},
        }};
    }

    bool read_camera_state() override {
        using namespace cmd;
        if (!commands.set(SSP, 'H'))
            return false;
        reset_horizontal_area();
        return commands.query_supported({AMD, EMD, SMD, AET, ATP, SPX, SHA_NAME, SFD, SVO, SVW, SHO, SHW, CEG,
                                         CEO, CAI_I, CAI_S, OMD, LMD, ESC});
    }
};

// The 1344-pixel member, with a light mode.
class camera_k2315_36wx : public camera_k2315_36 {
public:
    explicit camera_k2315_36wx(std::string_view model) : camera_k2315_36{model} {
        sheet.sensor = {1344, 1024};
        sheet.parameter_ids = family_ids({SIVO_ID_K2315_36, SIVO_ID_K2315_36WX});
        sheet.window.mode_first = true;
        commands.mark_present({cmd::LMD, cmd::ESC});

        install(SIVO_FEATURE_LIGHT_MODE, light_mode_feature(commands, 0));
        install_exposure([this] { return exposure_limits(exposure_min(), 39600); });
        using block = k2315_36wx_param_block;
        add_block(SIVO_ID_K2315_36WX, {{field{offsetof(block, lmd), SIVO_K2315_36WX_LMD, cmd::LMD},
                                        field{offsetof(block, esc), SIVO_K2315_36WX_ESC, cmd::ESC}}});
    }

private:
    double exposure_min() const {
        if (commands[cmd::AMD] == 'N')
            return is_slow_readout() ? 61.3_us : 29.9_us;
        return commands[cmd::EMD] == 'E' ? 61.3_us : 41.6_us;
    }

    void reset_horizontal_area() override { commands.set(cmd::SHA_NAME, "M"); }

    void select_horizontal_preset() override {
        assume_preset({{"K", 160, 1024},
                       {"F", 32, 1280},
                       {"M", 0, 1344},
                       {"HL", 0, 672},
                       {"HC", 336, 672},
                       {"HR", 672, 672},
                       {"QL", 168, 336},
                       {"QC", 504, 336},
                       {"QR", 840, 336},
                       {"EC", 588, 168}});
        commands.assume(cmd::SVO, 0);
        commands.assume(cmd::SVW, sheet.sensor.height);
    }
};

// The 4000 x 2624 member. It takes microseconds, and is not asked what it made of them: that is computed.
class camera_k2315_36yz : public large_sensor<camera_k2315_36> {
public:
    explicit camera_k2315_36yz(std::string_view model) : large_sensor{model} {
        sheet.capabilities = cap::binning_2_4 | cap::external_trigger;
        commands.mark_absent({cmd::SHA_NAME, cmd::SFD});
        commands.mark_present({cmd::OMD});
    }

    int pixel_format() const override {
        const int depth = large_sensor::pixel_format();
        if (commands[cmd::SMD] != 'I' || depth == 0)
            return depth;
        switch (commands[cmd::OMD]) {
        case 'I': return depth_code::one_field + depth;
        case 'P': return depth_code::two_fields + depth;
        default: return 0;
        }
    }

    bool settriggermode(int mode) override {
        const bool is_known =
            mode == SIVO_TRIGGER_INTERNAL || mode == SIVO_TRIGGER_EDGE || mode == SIVO_TRIGGER_LEVEL;
        return is_known ? large_sensor::settriggermode(mode) : not_supported();
    }

    int gettriggermode() const override {
        if (commands[cmd::AMD] != 'E')
            return SIVO_TRIGGER_INTERNAL;
        switch (commands[cmd::EMD]) {
        case 'L': return SIVO_TRIGGER_LEVEL;
        case 'E':
        case 'T': return SIVO_TRIGGER_EDGE;
        default: return set_error(SIVO_ERR_UNREACH);
        }
    }

    bool setexposuretime(double seconds) override {
        // The time that the camera makes of it follows the window.
        if (!check_exposure(seconds) || !send_exposure_text(seconds))
            return false;
        // The time that the camera is told, whole microseconds as its text has them.
        const double microseconds = cut_to_units(seconds, microseconds_per_second).count;
        const double fraction = std::fmod(microseconds, microseconds_per_second);
        realise((microseconds - fraction) / microseconds_per_second + fraction / microseconds_per_second);
        return true;
    }

private:
    bool send_exposure_text(double seconds) {
        return commands.send_command_real(cmd::AET.name, seconds, cut_microseconds);
    }

    // An empty window has no such time, and the camera's own waits for a proper window.
    void realise(double seconds) {
        if (!has_image())
            return;
        commands.assume(cmd::AET, quantize_exposure_time(seconds, {.scan_mode = commands[cmd::SMD],
                                                                   .binning = commands[cmd::SPX],
                                                                   .speed = commands[cmd::SSP],
                                                                   .width = commands[cmd::SHW],
                                                                   .window = current_readout().window}));
    }

    void apply_model_settings() override { realise(getexposuretime()); }

    void refresh_exposure() override {
        if (getexposuretime() > 0) // 0 stands for a time that the tables do not cover
            send_exposure_text(getexposuretime());
    }

    bool send_binning(int binning) override {
        if (!large_sensor::send_binning(binning))
            return false;
        note(apply::pixel_format);
        return true;
    }

    image_size_record image_size(int hbin, int vbin) const override {
        if (hbin == 1 && vbin == 1)
            return {sheet.sensor.width, sheet.sensor.height};
        return large_sensor::image_size(hbin, vbin);
    }
};

// The cooled member, with a shutter. It has to be started and stopped for every capture.
class camera_k2315_36_7 : public k2315_36_family {
public:
    explicit camera_k2315_36_7(std::string_view model) : k2315_36_family{model} {
        if (match_model("???????????J"))
            sheet.sensor = {1024, 1024};
        else if (match_model("???????????G"))
            sheet.sensor = {512, 512};
        else
            commands.mark_absent({cmd::ACN, cmd::CSW});
        sheet.parameter_ids = family_ids({SIVO_ID_K2315_36_7});
        sheet.binning.before_open = 2;
        sheet.window.mode_first = sheet.window.always_sent = true;
        sheet.speeds.effect = speed_set | update::image_size;
        commands.use(cut_milliseconds);

        install(SIVO_FEATURE_TEMPERATURE, cooler_feature(commands, {.min = -55, .max = 50}));
        install(SIVO_FEATURE_TARGET_TEMPERATURE, target_temperature_feature(commands, -55));
        install(SIVO_FEATURE_SHUTTER, shutter_feature(commands, cmd::ACT, "OID"));
        add_block(SIVO_ID_K2315_36_7, own_block());
    }

    bool setexposuretime(double seconds) override {
        if (!commands.set(cmd::AET, seconds))
            return false;
        note(update::exposure);
        return true;
    }

private:
    model_block own_block() {
        using block = k2315_36_7_param_block;
        return unsettling({
            remembered_field(*this, {offsetof(block, act), SIVO_K2315_36_7_ACT, cmd::ACT}),
            field{offsetof(block, amd), SIVO_K2315_36_7_AMD, cmd::AMD, trigger_set},
            field{offsetof(block, emd), SIVO_K2315_36_7_EMD, cmd::EMD, trigger_set},
            field{offsetof(block, smd), SIVO_K2315_36_7_SMD, cmd::SMD, binning_set},
            field{offsetof(block, aet), SIVO_K2315_36_7_AET, cmd::AET, exposure_set, peeked},
            field{offsetof(block, acn), SIVO_K2315_36_7_ACN, cmd::ACN},
            field{offsetof(block, atp), SIVO_K2315_36_7_ATP, cmd::ATP, update::trigger},
            field{offsetof(block, ssp), SIVO_K2315_36_7_SSP, cmd::SSP, speed_set},
            field{offsetof(block, sfd), SIVO_K2315_36_7_SFD, cmd::SFD, window_changed},
            field{offsetof(block, spx), SIVO_K2315_36_7_SPX, cmd::SPX, binning_set},
            window_pair{
                .offset = {offsetof(block, sho), SIVO_K2315_36_7_SHO, cmd::SHO, window_set, always_sent},
                .size = {offsetof(block, shw), SIVO_K2315_36_7_SHW, cmd::SHW, window_set, always_sent},
                .room = {cmd::SHO, 0},
                .rules = all_or_nothing},
            window_pair{.offset = {offsetof(block, svo), SIVO_K2315_36_7_SVO, cmd::SVO, window_set},
                        .size = {offsetof(block, svw), SIVO_K2315_36_7_SVW, cmd::SVW, window_set},
                        .room = {cmd::SVW, 0}},
            field{offsetof(block, ceo), SIVO_K2315_36_7_CEO, cmd::CEO},
            field{offsetof(block, ceg), SIVO_K2315_36_7_CEG, cmd::CEG},
            field{offsetof(block, csw), SIVO_K2315_36_7_CSW, cmd::CSW},
            field{offsetof(block, cai_i), SIVO_K2315_36_7_CAI_I, cmd::CAI_I, {}, read_only},
            field{offsetof(block, cai_s), SIVO_K2315_36_7_CAI_S, cmd::CAI_S, {}, read_only},
            field{offsetof(block, tst), SIVO_K2315_36_7_TST, cmd::TST},
            field{offsetof(block, tmp), SIVO_K2315_36_7_TMP, cmd::TMP, {}, read_only | queried},
        });
    }

    bool read_camera_state() override {
        using namespace cmd;
        if (!commands.set(SSP, 'H') ||
            !commands.query_supported({AMD, EMD, SMD, AET, ACN,   ATP,   SPX,   SFD,   SVO, SVW, SHO,
                                       SHW, CEG, CEO, CSW, CAI_I, CAI_S, CAI_H, CAI_V, TST, TMP}))
            return false;
        take_sensor_size_from_camera();
        commands.assume(ACT, 'I'); // what ACT remembers is the shutter mode to start with
        return true;
    }

    bool start_acquisition(capture_mode mode) override {
        constexpr std::uint32_t grabber_settling_ms = 500;
        constexpr int endless = 0;
        if (mode == capture_mode::snap)
            platform::sleep_ms(grabber_settling_ms);
        return stop_acquisition() &&
               commands.set(cmd::ACN, mode == capture_mode::snap ? board().get_frame_count() : endless) &&
               commands.resend(cmd::ACT);
    }

    bool stop_acquisition() override { return commands.send(cmd::ACT, 'S'); }
};

} // namespace

camera_pointer make_k2315_36(std::string_view model) {
    return std::make_unique<camera_k2315_36>(model);
}

camera_pointer make_k2315_36wx(std::string_view model) {
    return std::make_unique<camera_k2315_36wx>(model);
}

camera_pointer make_k2315_36yz(std::string_view model) {
    return std::make_unique<camera_k2315_36yz>(model);
}

camera_pointer make_k2315_36_7(std::string_view model) {
    return std::make_unique<camera_k2315_36_7>(model);
}

} // namespace svpcdig
