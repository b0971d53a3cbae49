// The 1344 x 1024 variants of the K2315-31: the WX with a window, and the W07 with a gated exposure.
#include "models/common/features.h"
#include "models/families.h"
#include "models/k2315_31.h"
#include "models/timing/units.h"

#include <sivo/models/k2315_31.h>

#include <algorithm>

namespace svpcdig {
namespace {

using wx_block = k2315_31wx_param_block;
constexpr field light_mode{offsetof(wx_block, lmd), SIVO_K2315_31WX_LMD, cmd::LMD};

class wide_k2315_31 : public camera_k2315_31 {
protected:
    explicit wide_k2315_31(std::string_view model) : camera_k2315_31{model} {
        sheet.sensor = {1344, 1024};
        install(SIVO_FEATURE_LIGHT_MODE, light_mode_feature(commands));
    }

    regime_timing timing() const override { return k2315_31wx_timing(current_readout()); }

    void reset_horizontal_area() override {
        // Only the command itself opens a window that the sub-array mode has left behind in the camera.
        const bool has_leftover_window =
            sheet.window.step != 0 && !is_subarray_mode() &&
            (commands[cmd::SHW] != sheet.sensor.width || commands[cmd::SVW] != sheet.sensor.height);
        if (!(has_leftover_window ? commands.set(cmd::SHA, 'M') : commands.set_if_changed(cmd::SHA, 'M')))
            return;
        commands.assume(cmd::SHO, 0);
        commands.assume(cmd::SHW, sheet.sensor.width);
        commands.assume(cmd::SVO, 0);
        commands.assume(cmd::SVW, sheet.sensor.height);
    }
};

class camera_k2315_31wx : public wide_k2315_31 {
public:
    explicit camera_k2315_31wx(std::string_view model) : wide_k2315_31{model} {
        sheet.parameter_ids = with_standard_ids({SIVO_ID_K2315_31, SIVO_ID_K2315_31WX});
        sheet.window.step = 8;
        commands.mark_present({cmd::SHO, cmd::SHW, cmd::SVO, cmd::SVW});
        add_block(
            SIVO_ID_K2315_31WX,
            {{light_mode, window_member({offsetof(wx_block, sho), SIVO_K2315_31WX_SHO, cmd::SHO, {}, peeked},
                                        {offsetof(wx_block, shw), SIVO_K2315_31WX_SHW, cmd::SHW, {}, peeked},
                                        {offsetof(wx_block, svo), SIVO_K2315_31WX_SVO, cmd::SVO},
                                        {offsetof(wx_block, svw), SIVO_K2315_31WX_SVW, cmd::SVW},
                                        window_changed | update::exposure)}});
    }

private:
    bool read_camera_state() override {
        using namespace cmd;
        return commands.query_all({SHW, SHO, SVW, SVO, LMD}) && camera_k2315_31::read_camera_state();
    }

    bool set_framearea(const frame_geometry& window) override { return model_camera::set_framearea(window); }

    frame_geometry get_framearea() const override {
        frame_geometry window = model_camera::get_framearea();
        if (!is_subarray_mode())
            centre_preset(window);
        return window;
    }
};

// After an edge the W07 exposes only within a timing window, which it counts in ticks.
class camera_k2315_31w07 : public wide_k2315_31 {
public:
    explicit camera_k2315_31w07(std::string_view model) : wide_k2315_31{model} {
        sheet.capabilities = SIVO_CAP_BINNING_2;
        sheet.parameter_ids = {SIVO_ID_K2315_31,        SIVO_ID_K2315_31WX,    SIVO_ID_FEATURE,
                               SIVO_ID_FEATURE_INQUIRY, SIVO_ID_TIMING_WINDOW, SIVO_ID_TIMING_WINDOW_INQUIRY};
        sheet.trigger = {.modes = {{SIVO_TRIGGER_INTERNAL, 'N'},
                                   {SIVO_TRIGGER_EDGE, 'E', gated},
                                   {SIVO_TRIGGER_EDGE, 'E'}},
                         .effect = update::area | update::trigger,
                         .always_sent = false,
                         .has_polarity = true};
        commands.mark_present({cmd::LMD});
        resets_preset_ = true;

        install(SIVO_FEATURE_MGS, mgs_feature());
        add_block(SIVO_ID_K2315_31WX, {{light_mode}});
        add_block(SIVO_ID_TIMING_WINDOW,
                  {{custom_member{[this](block_view block) { set_timing_window(block); },
                                  [this](block_view block) { get_timing_window(block); }}}});
    }

    capability_words get_capability() const override { return model_camera::get_capability(); }
    bool settriggermode(int mode) override { return model_camera::settriggermode(mode); }
    int gettriggermode() const override { return model_camera::gettriggermode(); }

    bool get_parameter_block(block_view block) override {
        if (block.id() != SIVO_ID_TIMING_WINDOW_INQUIRY)
            return wide_k2315_31::get_parameter_block(block);
        inquire_timing_window(block);
        return true;
    }

private:
    static constexpr char gated = 'U'; // of EMD
    static constexpr double tick = 67.81_ns;
    static constexpr double least_offset = 15.8_us;
    static constexpr int max_ticks = 1815; // of offset and width together

    bool is_gated() const { return commands[cmd::EMD] == gated; }

    bool read_camera_state() override {
        return commands.query_all({cmd::LMD, cmd::MGS}) && camera_k2315_31::read_camera_state();
    }

    // Its mode follows the trigger mode and cannot be set.
    feature mgs_feature() {
        feature mgs = command_feature(commands, cmd::MGS, {.min = 1, .max = 3000, .default_value = 1});
        mgs.get_mode = [this] { return is_gated() ? feature_mode::manual : feature_mode::off; };
        mgs.set_value = [this](double value) {
            return commands.set_if_changed(cmd::MGS, static_cast<int>(value));
        };
        return range_checked(mgs);
    }

    void set_timing_window(block_view block) {
        using layout = timing_window_block;
        if (block.asks<int>(SIVO_TIMING_WINDOW_MODE, offsetof(layout, window_mode)) &&
            block.read<int>(offsetof(layout, window_mode)) == SIVO_TIMING_WINDOW_ON)
            block.report(SIVO_TIMING_WINDOW_MODE);

        const auto asked_time = [&](std::uint32_t bit, std::size_t offset) -> std::optional<double> {
            if (!block.asks<double>(bit, offset) || std::isnan(block.read<double>(offset)))
                return std::nullopt;
            return block.read<double>(offset);
        };
        int offset = commands[cmd::USO];
        int width = commands[cmd::USW];
        // A time read back from the window gives its counts again, whatever the doubles make of it.
        if (const auto time = asked_time(SIVO_TIMING_WINDOW_OFFSET, offsetof(layout, window_offset)))
            offset = static_cast<int>(
                std::clamp(whole_part((*time - least_offset) / tick, *time / tick), 0.0, max_ticks - 1.0));
        if (const auto time = asked_time(SIVO_TIMING_WINDOW_WIDTH, offsetof(layout, window_width))) {
            const double ticks = std::max(whole_part(*time / tick), 1.0);
            width = static_cast<int>(
                std::min<double>(exceeds(*time, ticks * tick) ? ticks + 1 : ticks, max_ticks));
        }
        send_timing_window(block, offset, width);
    }

    void send_timing_window(block_view block, int offset, int width) {
        const auto send = [&](command setting, int ticks, std::uint32_t bit) {
            const bool accepted = commands.set_if_changed(setting, ticks);
            block.report(accepted ? bit : 0);
            return accepted;
        };
        const auto send_offset = [&] {
            return send(cmd::USO, std::min(offset, max_ticks - width), SIVO_TIMING_WINDOW_OFFSET);
        };
        const auto send_width = [&] {
            return send(cmd::USW, std::min(width, max_ticks - offset), SIVO_TIMING_WINDOW_WIDTH);
        };

        const bool moves = offset != commands[cmd::USO];
        const bool resizes = width != commands[cmd::USW];
        if (moves && resizes && offset + width > max_ticks)
            return; // one of them alone is cut to fit; of two, neither can be preferred
        // The window must fit at every moment, so an earlier offset goes first and a later one last.
        const bool offset_first = offset < commands[cmd::USO];
        if (offset_first && !send_offset())
            return;
        if (resizes && !send_width())
            return;
        if (moves && !offset_first)
            send_offset();
    }

    void get_timing_window(block_view block) const {
        using layout = timing_window_block;
        block.fill(SIVO_TIMING_WINDOW_MODE, offsetof(layout, window_mode),
                   is_gated() ? SIVO_TIMING_WINDOW_ON : SIVO_TIMING_WINDOW_OFF);
        block.fill(SIVO_TIMING_WINDOW_OFFSET, offsetof(layout, window_offset),
                   least_offset + commands[cmd::USO] * tick);
        block.fill(SIVO_TIMING_WINDOW_WIDTH, offsetof(layout, window_width), commands[cmd::USW] * tick);
    }

    void inquire_timing_window(block_view block) const {
        using layout = timing_window_inquiry_block;
        constexpr std::size_t mode_offset = offsetof(layout, trigger_mode);
        const int mode = block.asks<int>(SIVO_WINDOW_INQUIRY_TRIGGER_MODE, mode_offset)
                             ? block.read<int>(mode_offset)
                             : gettriggermode();
        if (mode == 0 || mode == SIVO_TRIGGER_EDGE)
            block.fill(SIVO_WINDOW_INQUIRY_TRIGGER_MODE, mode_offset, SIVO_TRIGGER_EDGE);
        if (mode != SIVO_TRIGGER_EDGE)
            return;
        block.fill(SIVO_WINDOW_INQUIRY_WINDOW_MODE, offsetof(layout, window_mode), SIVO_TIMING_WINDOW_ON);
        block.fill(SIVO_WINDOW_INQUIRY_OFFSET_MIN, offsetof(layout, offset_min), least_offset);
        block.fill(SIVO_WINDOW_INQUIRY_OFFSET_MAX, offsetof(layout, offset_max),
                   least_offset + (max_ticks - 1) * tick);
        block.fill(SIVO_WINDOW_INQUIRY_OFFSET_STEP, offsetof(layout, offset_step), tick);
        block.fill(SIVO_WINDOW_INQUIRY_WIDTH_MIN, offsetof(layout, width_min), tick);
        block.fill(SIVO_WINDOW_INQUIRY_WIDTH_MAX, offsetof(layout, width_max), max_ticks * tick);
        block.fill(SIVO_WINDOW_INQUIRY_WIDTH_STEP, offsetof(layout, width_step), tick);
    }
};

} // namespace

camera_pointer make_k2315_31wx(std::string_view model) {
    return std::make_unique<camera_k2315_31wx>(model);
}

camera_pointer make_k2315_31w07(std::string_view model) {
    return std::make_unique<camera_k2315_31w07>(model);
}

} // namespace svpcdig
