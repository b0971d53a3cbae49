#include "models/k2315_31.h"

#include "models/common/features.h"
#include "models/families.h"
#include "module/core/numbers.h"
#include "platform/clock.h"

#include <sivo/models/k2315_31.h>

namespace svpcdig {
namespace {

constexpr int first_api_with_preset_reset = 2 << 24 | 1 << 16 | 3 << 8; // 2.1.3
constexpr std::uint32_t software_trigger_settling_ms = 100;

} // namespace

camera_k2315_31::camera_k2315_31(std::string_view model)
    : model_camera{model}, is_base_model_{model == "K2315-31"} {
    sheet.sensor = {1280, 1024};
    sheet.capabilities = cap::binning_2_4 | cap::external_trigger;
    sheet.parameter_ids = with_standard_ids({SIVO_ID_K2315_31});
    sheet.binning = {.factors = {1, 2, 4}, .unbinned_modes = "NO", .before_open = 2};
    sheet.trigger = {.has_polarity = true};
    commands.assume(cmd::ADS, 12);
    commands.mark_absent({cmd::SHO, cmd::SHW, cmd::SVO, cmd::SVW, cmd::LMD, cmd::CSW});
    if (is_base_model_) {
        sheet.capabilities = SIVO_CAP_BINNING_2 | cap::external_trigger;
        sheet.binning.factors = {1, 2};
        commands.mark_absent({cmd::ATP, cmd::SPX, cmd::ADS});
    } else if (match_model("K2315-31-??QTV")) {
        sheet.capabilities |= SIVO_CAP_BINNING_8;
        sheet.binning.factors.push_back(8);
    }

    install(SIVO_FEATURE_GAIN, range_checked(command_feature(commands, cmd::CEG, {.max = 255})));
    install(SIVO_FEATURE_OFFSET, range_checked(command_feature(commands, cmd::CEO, {.max = 255})));
    install(SIVO_FEATURE_BRIGHTNESS, inverted_feature(commands, cmd::CEO, 255));
    install_exposure([this] {
        const regime_timing now = timing();
        return feature_attr_record{attribute::quantity, now.exposure_min, now.exposure_max, now.exposure_step,
                                   now.frames.time_of(1)};
    });
    add_block(SIVO_ID_K2315_31, mode_block());
}

model_block camera_k2315_31::mode_block(change of_scan_mode, const std::optional<custom_member>& amplifier) {
    using block = k2315_31_param_block;
    constexpr change regime_changed = update::trigger | update::exposure;
    model_block table = unsettling({
        field{offsetof(block, amd), SIVO_K2315_31_AMD, cmd::AMD, regime_changed},
        field{offsetof(block, nmd), SIVO_K2315_31_NMD, cmd::NMD, regime_changed},
        field{offsetof(block, emd), SIVO_K2315_31_EMD, cmd::EMD, regime_changed},
        field{offsetof(block, atp), SIVO_K2315_31_ATP, cmd::ATP, update::trigger},
        field{offsetof(block, sht), SIVO_K2315_31_SHT, cmd::SHT, update::exposure},
        field{offsetof(block, fbl), SIVO_K2315_31_FBL, cmd::FBL, update::exposure},
        field{offsetof(block, est), SIVO_K2315_31_EST, cmd::EST, update::exposure},
        field{offsetof(block, sfd), SIVO_K2315_31_SFD, cmd::SFD, window_changed},
        field{offsetof(block, smd), SIVO_K2315_31_SMD, cmd::SMD,
              binning_changed | update::exposure | of_scan_mode},
        field{offsetof(block, spx), SIVO_K2315_31_SPX, cmd::SPX, binning_changed},
        field{offsetof(block, ads), SIVO_K2315_31_ADS, cmd::ADS, depth_changed | update::image_size},
        field{offsetof(block, ceo), SIVO_K2315_31_CEO, cmd::CEO, {}, amplifier ? read_only : 0U},
        field{offsetof(block, ceg), SIVO_K2315_31_CEG, cmd::CEG, {}, amplifier ? read_only : 0U},
        field{offsetof(block, esc), SIVO_K2315_31_ESC, cmd::ESC, update::trigger},
        field{offsetof(block, sha), SIVO_K2315_31_SHA, cmd::SHA, window_changed},
    });
    table.min_size = sizeof(block);
    if (amplifier)
        table.members.emplace_back(*amplifier);
    return table;
}

custom_member camera_k2315_31::window_member(const field& hoffset, const field& width, const field& voffset,
                                             const field& height, change in_subarray_mode) {
    const auto set = [=, this](block_view block) {
        const auto is_asked = [&](const field& member) { return block.asks<int>(member.bit, member.offset); };
        const auto value = [&](const field& member) {
            return is_asked(member) ? block.read<int>(member.offset) : commands[member.setting];
        };
        const auto finish = [&](outcome result, const field& offset, const field& size) {
            if (result != outcome::done)
                return;
            for (const field& member : {offset, size})
                if (block.holds<int>(member.offset))
                    block.report(member.bit);
            if (is_subarray_mode())
                note(in_subarray_mode);
        };
        if (is_asked(hoffset) || is_asked(width))
            finish(set_horizontal_area(value(hoffset), value(width)), hoffset, width);
        if (is_asked(voffset) || is_asked(height))
            finish(set_vertical_area(value(voffset), value(height)), voffset, height);
    };
    return {set, [=, this](block_view block) {
                for (const field& member : {width, hoffset, height, voffset})
                    get_field(*this, member, block);
            }};
}

bool camera_k2315_31::initialize(const camera_settings& settings) {
    model_camera::initialize(settings);
    if (!settings.trigger_source_software.empty()) {
        software_source_ = settings.trigger_source_software.front();
        has_software_trigger_ = true;
    }
    resets_preset_ |= settings.apiver >= first_api_with_preset_reset;
    has_tdi_ = camera_version() == "1.1c";
    return true;
}

bool camera_k2315_31::read_camera_state() {
    using namespace cmd;
    if (resets_preset_)
        reset_horizontal_area();
    if (!commands.query_supported({AMD, NMD, SMD, EMD, ATP, SPX, SFD, ADS, SHT, FBL, EST, CEO}) ||
        !read_gain() || !commands.query_supported({ESC, SHA, SHO, SHW, SVO, SVW, LMD}) ||
        (has_tdi_ && !commands.query(TDI)) || !commands.query_supported({CSW}))
        return false;

    if (const auto bits = is_base_model_ ? commands.peek(CAI_I) : std::nullopt)
        commands.assume(ADS, *bits);
    if (has_tdi_)
        commands.set_if_changed(TDI, tdi_on);
    return true;
}

capability_words camera_k2315_31::get_capability() const {
    return {sheet.capabilities | (has_fast_repeat_ ? SIVO_CAP_TRIGGER_FAST_REPEAT : 0U) |
                (has_tdi_ ? SIVO_CAP_TRIGGER_TDI : 0U),
            has_software_trigger_ ? SIVO_CAP_TRIGGER_SOFTWARE : 0U};
}

// ---- Readout ----

int camera_k2315_31::getbinning() const {
    // The plain model cannot be asked for its factor, but it has only one.
    return is_base_model_ && commands[cmd::SMD] == 'S' ? 2 : model_camera::getbinning();
}

bool camera_k2315_31::send_binning(int binning) {
    if (!model_camera::send_binning(binning))
        return set_error(SIVO_ERR_BINNING_COMMAND);
    if (resets_preset_)
        reset_horizontal_area();
    return true;
}

frame_geometry camera_k2315_31::get_framearea() const {
    frame_geometry window = whole_sensor(is_in_tdi());
    window.hbin = window.vbin = commands[cmd::SMD] == 'O' ? commands[cmd::SPX] : getbinning();
    if (commands.supports(cmd::SHA))
        centre_preset(window);
    return window;
}

// There is no window in the camera: it reads out its full width, and the grabber cuts.
bool camera_k2315_31::set_framearea(const frame_geometry& /*window*/) {
    reset_horizontal_area();
    return true;
}

void camera_k2315_31::reset_horizontal_area() {
    const auto sensor = link.query_text("CAI C");
    if (sensor && sensor->find("ICX061") != std::string::npos)
        commands.set_if_changed(cmd::SHA, 'F');
}

// ---- Trigger ----

bool camera_k2315_31::settriggermode(int mode) {
    const bool is_allowed =
        mode == SIVO_TRIGGER_INTERNAL || mode == SIVO_TRIGGER_EDGE || mode == SIVO_TRIGGER_LEVEL ||
        (mode == SIVO_TRIGGER_SOFTWARE && has_software_trigger_) ||
        (mode == SIVO_TRIGGER_FAST_REPEAT && has_fast_repeat_) || (mode == SIVO_TRIGGER_TDI && has_tdi_);
    if (!is_allowed)
        return invalid_parameter();
    const int previous = gettriggermode();
    const bool was_software = is_software_triggered();
    if (mode == previous && (mode == SIVO_TRIGGER_SOFTWARE || !was_software))
        return true;

    if (was_software)
        board().set_board_trigger(false);
    const bool accepted = send_trigger_mode(mode);
    // After a refusal the board follows whatever mode the camera was left in.
    if ((accepted ? mode : gettriggermode()) == SIVO_TRIGGER_SOFTWARE)
        board().set_board_trigger(true);
    if (!accepted)
        return false;

    trigger_mode_set_ = mode;
    note(update::trigger | update::area);
    if (mode == SIVO_TRIGGER_TDI || previous == SIVO_TRIGGER_TDI)
        note(apply::frame_geometry);
    return true;
}

bool camera_k2315_31::send_trigger_mode(int mode) {
    if (has_tdi_ && !commands.set_if_changed(cmd::TDI, mode == SIVO_TRIGGER_TDI ? tdi_on : tdi_off))
        return false;

    char kind = 'E';
    switch (mode) {
    case SIVO_TRIGGER_TDI: return true;
    case SIVO_TRIGGER_INTERNAL: return commands.set_if_changed(cmd::AMD, 'N');
    case SIVO_TRIGGER_LEVEL: kind = 'L'; break;
    case SIVO_TRIGGER_FAST_REPEAT: kind = 'F'; break;
    default: break;
    }
    const char source = mode == SIVO_TRIGGER_SOFTWARE ? software_source_ : external_source_;
    return commands.set_if_changed(cmd::AMD, 'E') && commands.set_if_changed(cmd::EMD, kind) &&
           (!source || !commands.supports(cmd::ESC) || commands.set_if_changed(cmd::ESC, source));
}

int camera_k2315_31::gettriggermode() const {
    if (is_in_tdi())
        return SIVO_TRIGGER_TDI;
    return commands[cmd::AMD] == 'E' ? external_trigger_mode(commands[cmd::EMD]) : SIVO_TRIGGER_INTERNAL;
}

int camera_k2315_31::external_trigger_mode(int letter) const {
    switch (letter) {
    case 'L': return SIVO_TRIGGER_LEVEL;
    case 'F': return SIVO_TRIGGER_FAST_REPEAT;
    case 'E': {
        // Where both triggers come in on one source, the camera cannot tell them apart.
        const bool is_software = software_source_ == external_source_
                                     ? trigger_mode_set_ == SIVO_TRIGGER_SOFTWARE
                                     : commands[cmd::ESC] == software_source_;
        return has_software_trigger_ && is_software ? SIVO_TRIGGER_SOFTWARE : SIVO_TRIGGER_EDGE;
    }
    default: return set_error(SIVO_ERR_UNREACH);
    }
}

// ---- Exposure ----

bool camera_k2315_31::setexposuretime(double seconds) {
    // The external trigger's lines last alike whatever the window; the camera's own timing follows it.
    const bool is_external = commands[cmd::AMD] == 'E';
    if (!(is_external ? check_time(seconds) : check_exposure(seconds)))
        return false;
    const regime_timing now = timing();

    if (is_external) {
        const auto lines = count_for(now.external, seconds);
        if (!lines || !commands.set_if_changed(cmd::EST, *lines))
            return false;
        if (gettriggermode() == SIVO_TRIGGER_SOFTWARE)
            platform::sleep_ms(software_trigger_settling_ms);
        return true;
    }

    if (now.shutter.count_for && now.shutter.count_for(seconds) <= now.max_shutter_count) {
        const auto lines = count_for(now.shutter, seconds);
        return lines && commands.set_if_changed(cmd::NMD, 'S') && commands.set_if_changed(cmd::SHT, *lines);
    }

    // A time beyond the camera's range is simply not taken: the caller gets no error code for it, even when
    // its frame count would not fit a number. A rounding error beyond it is the longest time still.
    if (limits_exposure_ && exceeds(seconds, now.exposure_max))
        return false;
    const auto frames = count_for(now.frames, seconds);
    if (!frames)
        return false;
    if (*frames == 1)
        return commands.set_if_changed(cmd::NMD, 'N');
    return commands.set_if_changed(cmd::NMD, 'F') && commands.set_if_changed(cmd::FBL, *frames);
}

double camera_k2315_31::getexposuretime() const {
    const regime_timing now = timing();
    if (commands[cmd::AMD] == 'E')
        return now.external.time_of(commands[cmd::EST]);
    switch (commands[cmd::NMD]) {
    case 'S': return now.shutter.time_of(commands[cmd::SHT]);
    case 'F': return now.frames.time_of(commands[cmd::FBL]);
    default: return now.frames.time_of(1);
    }
}

void camera_k2315_31::refresh_exposure() {
    switch (commands[cmd::NMD]) {
    case 'S': commands.resend(cmd::SHT); break;
    case 'F': commands.resend(cmd::FBL); break;
    case 'N': // has no count to send again, so it is left and entered anew
        commands.send(cmd::NMD, 'S');
        commands.send(cmd::NMD, 'N');
        break;
    default: break;
    }
}

namespace {

// The QTM has a sensor clock of its own, and is sent its regime and count every time.
class camera_k2315_31qtm : public camera_k2315_31 {
public:
    explicit camera_k2315_31qtm(std::string_view model) : camera_k2315_31{model} {
        constexpr std::uint32_t listed_but_never_handled = 0xC00281E4;
        sheet.parameter_ids = {SIVO_ID_K2315_31, listed_but_never_handled};
    }

    bool setexposuretime(double seconds) override {
        if (!check_exposure(seconds) || !send_exposure(k2315_31qtm_timing(current_readout()), seconds))
            return false;
        note(update::exposure);
        return true;
    }

    double getexposuretime() const override {
        const regime_timing own = k2315_31qtm_timing(current_readout());
        if (is_edge_triggered())
            return own.external.time_of(commands[cmd::EST]);
        switch (commands[cmd::AMD] == 'N' ? commands[cmd::NMD] : 0) {
        case 'N': return own.frames.time_of(1);
        case 'F': return own.frames.time_of(commands[cmd::FBL]);
        case 'S': return own.shutter.time_of(commands[cmd::SHT]);
        default: return 0;
        }
    }

private:
    bool is_edge_triggered() const { return commands[cmd::AMD] == 'E' && commands[cmd::EMD] == 'E'; }

    bool send_exposure(const regime_timing& own, double seconds) {
        if (is_edge_triggered()) {
            const auto lines = count_for(own.external, seconds);
            return lines && commands.set(cmd::EST, *lines);
        }
        if (commands[cmd::AMD] != 'N')
            return true; // the trigger signal sets the time
        // The frame time itself, give or take a rounding error, is one frame.
        const bool is_short = exceeds(own.frames.time_of(1), seconds);
        const auto count = count_for(is_short ? own.shutter : own.frames, seconds);
        return count && commands.set(cmd::NMD, is_short ? 'S' : 'F') &&
               commands.set(is_short ? cmd::SHT : cmd::FBL, *count);
    }
};

} // namespace

camera_pointer make_k2315_31(std::string_view model) {
    return std::make_unique<camera_k2315_31>(model);
}

camera_pointer make_k2315_31qtm(std::string_view model) {
    return std::make_unique<camera_k2315_31qtm>(model);
}

} // namespace svpcdig
