// The cooled K3460, the K3460-6 with its high voltage, and the Universal.
#include "models/k3460.h"

#include "models/common/features.h"
#include "models/common/time_text.h"
#include "models/families.h"
#include "models/timing/units.h"

#include <sivo/models/k3460.h>

#include <algorithm>

namespace svpcdig {
namespace {

// Describes three cameras to the shared camera model: the constructors fill in the sheet, the
// command list, the features and the parameter block, and the overrides turn general requests into
// camera commands. The scan mode in SMD ties the overrides together: 'N' and 'S' read the whole
// sensor, 'A' and 'B' a window, and binning and image area are worked out from that letter and the
// commands that go with it. read_camera_state has to fill in these values before the geometry
// means anything. The two derived classes start from the finished base camera and replace what
// differs.
constexpr char binned_subarray = 'B'; // of SMD

model_block family_block() {
    using block = k3460_param_block;
    constexpr change retimed = update::exposure | apply::model_settings;
    // One block serves the K3460, where IGC and IIG are marked absent, and the K3460-6, where they
    // are present, because these two entries depend on the command being supported.
    constexpr unsigned if_present = set_if_supported | get_if_supported;
    return unsettling({
        field{offsetof(block, amd), SIVO_K3460_AMD, cmd::AMD, update::trigger | apply::model_settings},
        field{offsetof(block, ash), SIVO_K3460_ASH, cmd::ASH},
        field{offsetof(block, aet), SIVO_K3460_AET, cmd::AET, retimed},
        field{offsetof(block, atn), SIVO_K3460_ATN, cmd::ATN, retimed},
        field{offsetof(block, acn), SIVO_K3460_ACN, cmd::ACN},
        field{offsetof(block, atp), SIVO_K3460_ATP, cmd::ATP, update::trigger},
        field{offsetof(block, pet), SIVO_K3460_PET, cmd::PET, retimed},
        field{offsetof(block, ssp), SIVO_K3460_SSP, cmd::SSP, depth_changed | update::image_size},
        field{offsetof(block, sop), SIVO_K3460_SOP, cmd::SOP, window_changed},
        field{offsetof(block, sag), SIVO_K3460_SAG, cmd::SAG},
        field{offsetof(block, smd), SIVO_K3460_SMD, cmd::SMD, binning_changed},
        field{offsetof(block, svo), SIVO_K3460_SVO, cmd::SVO, window_changed},
        field{offsetof(block, svw), SIVO_K3460_SVW, cmd::SVW, window_changed},
        field{offsetof(block, svb), SIVO_K3460_SVB, cmd::SVB, binning_changed},
        field{offsetof(block, sha), SIVO_K3460_SHA, cmd::SHA_NAME, window_changed},
        field{offsetof(block, shb), SIVO_K3460_SHB, cmd::SHB, binning_changed},
        field{offsetof(block, spx), SIVO_K3460_SPX, cmd::SPX, binning_changed},
        field{offsetof(block, sfd), SIVO_K3460_SFD, cmd::SFD, window_changed},
        field{offsetof(block, cec), SIVO_K3460_CEC, cmd::CEC},
        field{offsetof(block, ceg), SIVO_K3460_CEG, cmd::CEG},
        field{offsetof(block, ceo), SIVO_K3460_CEO, cmd::CEO},
        field{offsetof(block, psw), SIVO_K3460_PSW, cmd::PSW},
        field{offsetof(block, csw), SIVO_K3460_CSW, cmd::CSW},
        field{offsetof(block, tst), SIVO_K3460_TST, cmd::TST},
        field{offsetof(block, cvg), SIVO_K3460_CVG, cmd::CVG, {}, read_only | queried},
        field{offsetof(block, cvo), SIVO_K3460_CVO, cmd::CVO, {}, read_only | queried},
        field{offsetof(block, tmp), SIVO_K3460_TMP, cmd::TMP, {}, read_only | queried},
        field{offsetof(block, cai_i), SIVO_K3460_CAI_I, cmd::CAI_I, {}, read_only},
        field{offsetof(block, cai_s), SIVO_K3460_CAI_S, cmd::CAI_S, {}, read_only},
        field{offsetof(block, igc), SIVO_K3460_IGC, cmd::IGC, {}, if_present},
        field{offsetof(block, iig), SIVO_K3460_IIG, cmd::IIG, {}, if_present},
    });
}

// A horizontal stretch of the sensor in unbinned columns, with the offset counted from the left
// edge.
struct columns {
    int offset, width;

    bool operator==(const columns&) const = default;
};

// A horizontal window is one of eight presets: a full, half, quarter or eighth width, left of, on or right of
// the centre line.
columns preset_columns(std::string name, int sensor_width) {
    // A one-letter name such as "F" gets a null as its second character and so falls to the last
    // default, which starts at column 0. Longer text is cut to the two letters that count.
    name.resize(2);
    int width = sensor_width;
    switch (name[0]) {
    case 'H': width /= 2; break;
    case 'Q': width /= 4; break;
    case 'E': width /= 8; break;
    default: break;
    }
    // With 1024 columns the centre is 512, so "QL" gives {256, 256}, "QC" {384, 256}, "QR" {512,
    // 256} and "EC" {448, 128}: the left and right quarters touch the centre line, not the
    // sensor's edge.
    const int centre = sensor_width / 2;
    switch (name[1]) {
    case 'L': return {centre - width, width};
    case 'C': return {centre - width / 2, width};
    case 'R': return {centre, width};
    default: return {0, width};
    }
}

// Finds the name by running the presets through preset_columns, so both directions agree whatever
// the sensor's width. The match is exact: of 1024 columns, {256, 512} is "HC", while {250, 512} is
// no preset and gives nullopt.
std::optional<std::string> preset_for(columns wanted, int sensor_width) {
    for (const char* name : {"F", "HL", "HC", "HR", "QL", "QC", "QR", "EC"})
        if (preset_columns(name, sensor_width) == wanted)
            return name;
    return std::nullopt;
}

// The feature callbacks hold this, so a camera has to stay at its address once it is built.
class camera_k3460 : public k3460_family {
public:
    explicit camera_k3460(std::string_view model) : k3460_family{model} {
        sheet.sensor = {1024, 1024};
        sheet.capabilities = cap::binning_2_4_8 | cap::external_trigger;
        sheet.parameter_ids = {SIVO_ID_K3460};
        sheet.binning = {.factors = {1, 2, 4, 8}};
        // Three letters stand for an edge trigger, so the mode alone does not tell them apart;
        // is_timed looks at the letter in AMD instead.
        sheet.trigger = {.modes = {{SIVO_TRIGGER_INTERNAL, 'I'},
                                   {SIVO_TRIGGER_EDGE, 'E'},
                                   {SIVO_TRIGGER_EDGE, 'S'},
                                   {SIVO_TRIGGER_EDGE, 'T'},
                                   {SIVO_TRIGGER_LEVEL, 'L'}},
                         .effect = update::trigger,
                         .has_polarity = true};
        sheet.window = {.step = 1};
        sheet.speeds = {"SH", depth_changed};
        commands.use(unit_suffixed);
        // The shared block and read_camera_state name both commands, so they have to be marked
        // here.
        commands.mark_absent({cmd::IGC, cmd::IIG});

        install(SIVO_FEATURE_GAIN, at_high_speed(contrast_feature(cmd::CEG, cmd::CEO)));
        install(SIVO_FEATURE_OFFSET, at_high_speed(contrast_feature(cmd::CEO, cmd::CEG)));
        install(SIVO_FEATURE_BRIGHTNESS, at_high_speed(inverted_feature(commands, cmd::CEO, 255)));
        install(SIVO_FEATURE_SECOND_GAIN, letter_feature(commands, cmd::SAG, "LHS"));
        install(SIVO_FEATURE_TEMPERATURE, cooler_feature(commands, {.min = -50, .max = 50}));
        install(SIVO_FEATURE_TARGET_TEMPERATURE, target_temperature_feature(commands, -50));
        install(SIVO_FEATURE_SHUTTER, shutter_feature(commands, cmd::ASH, "OAC"));
        // The limits are in seconds, from 0.02 to 7200, which is two hours.
        install_exposure([] {
            return feature_attr_record{.min = 20.0_ms, .max = 7200, .step = 1.0_ms, .default_value = 20.0_ms};
        });
        add_block(SIVO_ID_K3460, family_block());
    }

    int pixel_format() const override { return depth_at_speed(); }
    sivo_area_steps area_steps() const override { return {0, 15, 0, 4, 1, sheet.sensor.height}; }

    // 'S' keeps its factor in SPX and 'B' in SHB. 'N' and 'A' do not bin, so a factor left over in
    // either command is ignored there. In mode 'B' this is the horizontal factor alone.
    int getbinning() const override {
        switch (commands[cmd::SMD]) {
        case 'S': return commands[cmd::SPX];
        case binned_subarray: return commands[cmd::SHB];
        default: return 1;
        }
    }

    // AET is sent in the timed modes 'I' and 'T'. In the others a time that passes the check is
    // accepted without a command, and getexposuretime goes on answering 0.
    bool setexposuretime(double seconds) override {
        // The camera takes a time, which no window changes.
        if (!check_time(seconds) || (is_timed() && !commands.set(cmd::AET, seconds)))
            return false;
        note(update::exposure);
        return true;
    }

    double getexposuretime() const override { return is_timed() ? commands.real(cmd::AET) : 0; }

protected:
    int map_feature_id(int id) const override { return map_contrast(id, is_slow_readout()); }

private:
    // In the other modes the trigger signal sets the time.
    bool is_timed() const { return commands[cmd::AMD] == 'I' || commands[cmd::AMD] == 'T'; }

    // Gain and offset apply only after "CEC E", which brings both in: the other one starts from 0.
    feature contrast_feature(command setting, command other) {
        // Looked up at each call, since CEC can also change through the parameter block.
        const auto is_enabled = [this] { return commands[cmd::CEC] == 'E'; };
        feature result = command_feature(commands, setting, {.max = 255});
        // While CEC is not 'E' the stored setting has no effect, so it reads as 0.
        result.get_value = [=, this] { return is_enabled() ? commands[setting] : 0; };
        // The first setter is copied into the capture before it is replaced, so calling set does
        // not come back here. With CEC off and CEO left at 80, a gain of 100 sets CEG to 100, CEO
        // to 0 and then CEC to 'E', so the old offset does not come into force. With CEC already
        // on, the other setting is left alone. A failed step ends the chain before the switch.
        result.set_value = [=, this, set = result.set_value](double value) {
            return set(value) && (is_enabled() || (commands.set(other, 0) && commands.set(cmd::CEC, 'E')));
        };
        return result;
    }

    bool read_camera_state() override {
        using namespace cmd;
        if (!commands.query_supported({AMD, ASH, AET, ATN,      ACN, ATP,   PET,   SSP,   SOP,   SAG, SMD,
                                       SVO, SVW, SVB, SHA_NAME, SHB, SPX,   SFD,   CEC,   CEG,   CEO, PSW,
                                       CSW, TST, CVG, CVO,      TMP, CAI_I, CAI_S, CAI_H, CAI_V, IGC, IIG}))
            return false;
        // Has to follow the query, which asks for CAI_H and CAI_V; until then the size from the
        // constructor stands.
        take_sensor_size_from_camera();
        return true;
    }

    // A snap takes a set number of frames, which goes to the camera in ACN; the other modes leave
    // ACN as it is.
    bool prepare_capture(capture_mode mode) override {
        return mode != capture_mode::snap || commands.set(cmd::ACN, board().get_frame_count());
    }

    bool start_acquisition(capture_mode mode) override {
        // A sequence that waits for an outside trigger is started like a snap, with ACQ.
        const bool runs_free = mode == capture_mode::sequence && gettriggermode() == SIVO_TRIGGER_INTERNAL;
        return link.send_command(runs_free ? "MON" : "ACQ");
    }

    // Offsets and sizes are in unbinned pixels, with the factors beside them. In mode 'B' with
    // 1024 columns, SHA "HC", SVO 100, SVW 400, SHB 2 and SVB 4 give columns 256 to 767, rows 100
    // to 499, hbin 2 and vbin 4.
    frame_geometry get_framearea() const override {
        constexpr int dummy_pixels = 8;
        frame_geometry window{.hskip = commands[cmd::SFD] == 'O' ? dummy_pixels : 0};
        window.hbin = window.vbin = getbinning();
        switch (commands[cmd::SMD]) {
        case 'N':
        case 'S':
            window.width = sheet.sensor.width;
            window.height = sheet.sensor.height;
            break;
        // getbinning gave the horizontal factor for both directions, so the vertical one is
        // replaced here before the window is read as in mode 'A'.
        case binned_subarray: window.vbin = commands[cmd::SVB]; [[fallthrough]];
        case 'A': {
            const columns preset = preset_columns(commands.text(cmd::SHA_NAME), sheet.sensor.width);
            window.hoffset = preset.offset;
            window.width = preset.width;
            window.voffset = commands[cmd::SVO];
            window.height = commands[cmd::SVW];
            break;
        }
        default: break;
        }
        return window;
    }

    image_size_record image_size(int /*hbin*/, int /*vbin*/) const override {
        return {.width = sheet.sensor.width,
                .height = sheet.sensor.height,
                .voffset_step = sheet.window.step,
                .height_step = sheet.window.step};
    }

    // An area that is a preset gets steps that keep it one; any other is cut from the full width.
    image_size_record image_size_for_area(const area_record& area) const override {
        image_size_record size = image_size(area.hbin, area.vbin);
        if (preset_for({area.hoffset, area.width}, size.width)) {
            // The steps are the area's own numbers: {256, 512} gets an offset step of 256 and a
            // width step of 512. An offset of 0 cannot serve as a step, so a quarter of the
            // sensor's width takes its place.
            size.hoffset_step = area.hoffset != 0 ? area.hoffset : size.width / 4;
            size.width_step = area.width;
        }
        return size;
    }

    // Declined means that no preset fits and nothing was sent, which keeps this case apart from a
    // command that failed.
    outcome set_horizontal_area(int offset, int width) override {
        const auto name = preset_for({offset, width}, sheet.sensor.width);
        return name ? done_if(commands.set_if_changed(cmd::SHA_NAME, *name)) : outcome::declined;
    }

    bool set_framearea(const frame_geometry& window) override {
        const bool is_whole_sensor = window.hoffset == 0 && window.voffset == 0 &&
                                     window.width == sheet.sensor.width &&
                                     window.height == sheet.sensor.height;
        // A step of 0 marks a camera without a window, such as the Universal, whose SMD must not
        // be touched here.
        if (is_whole_sensor && sheet.window.step != 0)
            return leave_subarray_mode();
        return model_camera::set_framearea(window);
    }

    // The binning goes along into sub-array mode and back out of it, though each has its own commands.
    bool enter_subarray_mode() override {
        const int binning = commands[cmd::SPX];
        switch (commands[cmd::SMD]) {
        case binned_subarray: return true;
        case 'S':
            // Both factors go out before SMD changes, so mode 'B' starts with the binning that 'S'
            // had: SPX 4 becomes SVB 4 and SHB 4. If either fails, SMD is not sent.
            return commands.set_if_changed(cmd::SVB, binning) && commands.set_if_changed(cmd::SHB, binning) &&
                   commands.set(cmd::SMD, binned_subarray);
        // 'N' has no binning to carry over, so the plain sub-array mode is enough.
        default: return commands.set_if_changed(cmd::SMD, 'A');
        }
    }

    // Goes back to the whole sensor and keeps the binning if there is one. Mode 'S' already reads
    // the whole sensor and needs no command.
    bool leave_subarray_mode() {
        if (commands[cmd::SMD] == 'S')
            return true;
        if (commands[cmd::SMD] != binned_subarray || (commands[cmd::SHB] == 1 && commands[cmd::SVB] == 1))
            return commands.set_if_changed(cmd::SMD, 'N');
        // The whole sensor is binned by one factor in both directions, so the coarser one decides,
        // rounded up to 2, 4 or 8: SHB 1 with SVB 4 gives 4.
        const int coarser = std::max(commands[cmd::SHB], commands[cmd::SVB]);
        for (const int factor : {2, 4})
            if (coarser <= factor)
                return send_binning(factor);
        return send_binning(8);
    }
};

class camera_k3460_6 : public camera_k3460 {
public:
    explicit camera_k3460_6(std::string_view model) : camera_k3460{model} {
        // 'E' means level here though it means edge on the K3460, so the list is replaced as a
        // whole. 'T' is still an edge mode with a set time, which keeps is_timed valid for both
        // cameras.
        sheet.trigger.modes = {
            {SIVO_TRIGGER_INTERNAL, 'I'}, {SIVO_TRIGGER_EDGE, 'T'}, {SIVO_TRIGGER_LEVEL, 'E'}};
        commands.mark_present({cmd::IGC, cmd::IIG});
        install(SIVO_FEATURE_HIGH_VOLTAGE, high_voltage_feature(commands, cmd::IGC, cmd::IIG, {.max = 15}));
    }
};

// Three speeds, but no binning, window, trigger or contrast amplifier.
class camera_universal : public camera_k3460 {
public:
    explicit camera_universal(std::string_view model) : camera_k3460{model} {
        sheet.capabilities = 0;
        sheet.parameter_ids = {SIVO_ID_K3460, SIVO_ID_UNIVERSAL};
        sheet.binning.factors = {1};
        sheet.trigger.has_polarity = false;
        // Turns off the shortcut in set_framearea, which would otherwise send SMD for the whole
        // sensor.
        sheet.window.step = 0;
        sheet.speeds.letters = "SMH";
        commands.mark_absent({cmd::SFD, cmd::CVG, cmd::CVO});
        // Values to start from without asking the camera, for this one model name; another name
        // given to make_universal gets none.
        if (model == "Universal") {
            commands.assume(cmd::CAI_I, 14);
            commands.assume(cmd::CAI_S, 16);
        }

        // The base constructor has already installed these three, so empty features take their
        // place.
        for (const int id : {SIVO_FEATURE_GAIN, SIVO_FEATURE_OFFSET, SIVO_FEATURE_BRIGHTNESS})
            install(id, {});
        // Like the family's own block, it leaves the camera to be prepared again.
        using block = universal_param_block;
        add_block(SIVO_ID_UNIVERSAL,
                  unsettling({field{offsetof(block, plp), SIVO_UNIVERSAL_PLP, cmd::PLP, {}, always_sent},
                              field{offsetof(block, pls), SIVO_UNIVERSAL_PLS, cmd::PLS, {}, always_sent},
                              field{offsetof(block, cos), SIVO_UNIVERSAL_COS, cmd::COS, {}, always_sent}}));
    }

    sivo_area_steps area_steps() const override { return {0, 1, 0, 1, 0, 1}; }
    bool settriggermode(int mode) override { return mode == SIVO_TRIGGER_INTERNAL || invalid_parameter(); }
    bool settriggerpolarity(int /*polarity*/) override { return false; }

private:
    // Reports success without sending anything, as the sheet offers no factor but 1.
    bool send_binning(int /*binning*/) override { return true; }
    // Passes true where the base class passes the current readout speed, so the mapping does not
    // change between the speeds.
    int map_feature_id(int id) const override { return map_contrast(id, true); }

    // An SSP letter outside "SMH" ends here with false and leaves mode untouched, ahead of the
    // base class's own lookup.
    bool get_scan_mode(int& mode) const override {
        return sheet.speeds.letters.find(static_cast<char>(commands[cmd::SSP])) != std::string_view::npos &&
               model_camera::get_scan_mode(mode);
    }
};

} // namespace

camera_pointer make_k3460(std::string_view model) {
    return std::make_unique<camera_k3460>(model);
}

camera_pointer make_k3460_6(std::string_view model) {
    return std::make_unique<camera_k3460_6>(model);
}

camera_pointer make_universal(std::string_view model) {
    return std::make_unique<camera_universal>(model);
}

} // namespace svpcdig
