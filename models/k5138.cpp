// The K5138 cameras of the K2315-31 line: binning 2 at most, and a window of rows only.
#include "models/common/block_members.h"
#include "models/families.h"
#include "models/k2315_31.h"

#include <sivo/models/k2315_31.h>

namespace svpcdig {
namespace {

class camera_k5138 : public camera_k2315_31 {
public:
    explicit camera_k5138(std::string_view model) : camera_k2315_31{model} {
        sheet.capabilities = SIVO_CAP_BINNING_2 | cap::external_trigger;
        sheet.parameter_ids = {SIVO_ID_K5138};
        sheet.area_steps = {3, 0, 2, 1, sheet.sensor.height};
        sheet.binning = {.factors = {1, 2}, .unbinned_modes = "NA", .before_open = 2};
        sheet.window = {.step = 16, .binning = subarray_binning::untouched, .mode_first = true};
        commands.mark_present({cmd::SVO, cmd::SVW});
        commands.mark_absent({cmd::ESC});
        resets_preset_ = true;
        add_block(SIVO_ID_K5138, own_block());
    }

    bool initialize(const camera_settings& settings) override {
        camera_k2315_31::initialize(settings);
        has_tdi_ = camera_version() == "1.1a";
        return true;
    }

private:
    using block = k5138_param_block;

    model_block own_block() {
        constexpr change rows_moved = window_changed | update::exposure;
        static constexpr field regime{offsetof(block, nmd), SIVO_K5138_NMD, cmd::NMD, update::trigger};
        static constexpr field external_count{offsetof(block, est), SIVO_K5138_EST, cmd::EST,
                                              update::exposure};
        return unsettling({
            field{offsetof(block, amd), SIVO_K5138_AMD, cmd::AMD, update::trigger},
            field{offsetof(block, smd), SIVO_K5138_SMD, cmd::SMD, binning_changed},
            remembered_field(*this, regime,
                             [this](int letter) { return letter != 'A' || commands[cmd::SMD] == 'S'; }),
            field{offsetof(block, emd), SIVO_K5138_EMD, cmd::EMD, update::trigger},
            field{offsetof(block, ads), SIVO_K5138_ADS, cmd::ADS, depth_changed | update::image_size},
            field{offsetof(block, sht), SIVO_K5138_SHT, cmd::SHT, update::exposure},
            field{offsetof(block, fbl), SIVO_K5138_FBL, cmd::FBL, update::exposure},
            field{offsetof(block, spx), SIVO_K5138_SPX, cmd::SPX, binning_changed},
            window_pair{.offset = {offsetof(block, svo), SIVO_K5138_SVO, cmd::SVO, rows_moved},
                        .size = {offsetof(block, svw), SIVO_K5138_SVW, cmd::SVW, rows_moved},
                        .room = {cmd::SVW, 16},
                        .rules = room_if_changed},
            guarded_field(*this, external_count,
                          [](int count) { return count >= 1 && count <= max_external_count; }),
            field{offsetof(block, sha), SIVO_K5138_SHA, cmd::SHA, window_changed},
            field{offsetof(block, sfd), SIVO_K5138_SFD, cmd::SFD, window_changed},
            field{offsetof(block, atp), SIVO_K5138_ATP, cmd::ATP, update::trigger},
            field{offsetof(block, ceo), SIVO_K5138_CEO, cmd::CEO},
            field{offsetof(block, ceg), SIVO_K5138_CEG, cmd::CEG},
        });
    }

    regime_timing timing() const override { return k5138_timing(current_readout()); }

    bool read_camera_state() override {
        const auto options = link.query_text("CAI O");
        if (!options)
            return false;
        has_fast_repeat_ |= (model_name() + *options).find('P') != std::string::npos;
        return camera_k2315_31::read_camera_state();
    }

    bool send_binning(int binning) override { return model_camera::send_binning(binning); }
    void reset_horizontal_area() override { commands.set_if_changed(cmd::SHA, 'F'); }
    outcome set_horizontal_area(int /*offset*/, int /*width*/) override { return outcome::declined; }

    bool set_framearea(const frame_geometry& window) override {
        reset_horizontal_area();
        return getbinning() >= 2 || model_camera::set_framearea(window);
    }

    frame_geometry get_framearea() const override {
        frame_geometry window = camera_k2315_31::get_framearea();
        if (is_in_tdi()) {
            window.hoffset = 0;
            window.width = narrow_preset;
        } else if (is_subarray_mode()) {
            window.voffset = commands[cmd::SVO];
            window.height = commands[cmd::SVW];
        }
        return window;
    }

    image_size_record image_size(int hbin, int vbin) const override {
        image_size_record size{sheet.sensor.width, sheet.sensor.height};
        if (is_in_tdi()) {
            size.voffset_step = size.height_step = 1;
        } else if (hbin == 1 && vbin == 1) {
            size.height = 512; // an unbinned area lies in the upper half
            size.voffset_step = size.height_step = sheet.window.step;
        }
        return size;
    }
};

// The 1344-pixel member.
class camera_k5138_15 : public camera_k5138 {
public:
    explicit camera_k5138_15(std::string_view model) : camera_k5138{model} {
        sheet.sensor = {1344, 1024};
        limits_exposure_ = false;
    }

    bool initialize(const camera_settings& settings) override {
        return camera_k2315_31::initialize(settings);
    }

private:
    regime_timing timing() const override { return k5138_15_timing(current_readout()); }
    void reset_horizontal_area() override { commands.set_if_changed(cmd::SHA, 'M'); }
};

} // namespace

camera_pointer make_k5138(std::string_view model) {
    return std::make_unique<camera_k5138>(model);
}

camera_pointer make_k5138_15(std::string_view model) {
    return std::make_unique<camera_k5138_15>(model);
}

} // namespace svpcdig
