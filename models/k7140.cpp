// The K7140 and the K6652-03F, whose exposure follows from the length of a line. They read out either whole
// frames or, in time-delay integration, line by line.
#include "models/common/block_members.h"
#include "models/common/features.h"
#include "models/common/model_camera.h"
#include "models/families.h"
#include "module/core/depth_code.h"
#include "module/core/numbers.h"

#include <sivo/models/k7140.h>

#include <algorithm>
#include <cmath>

namespace svpcdig {
namespace {

using block = k7140_param_block;

constexpr double clock_rate = 36e6; // HLN counts its periods
constexpr int tdi_lines = 512;
constexpr char tdi = 'T'; // of AMD

// Entering or leaving time-delay integration alters the window, the trigger and the exposure
// together, so AMD announces all three.
constexpr change mode_changed = window_changed | update::trigger | update::exposure;
// The fields from here on are shared by the blocks of both cameras. Members that only one of them
// has are written out in its constructor.
constexpr field amd_field{offsetof(block, amd), SIVO_K7140_AMD, cmd::AMD, mode_changed, always_sent};
constexpr field tmd_field{offsetof(block, tmd), SIVO_K7140_TMD, cmd::TMD, update::trigger | update::exposure,
                          always_sent};
constexpr field svb_field{offsetof(block, svb), SIVO_K7140_SVB, cmd::SVB, {}, always_sent};
constexpr field hln_field{offsetof(block, hln), SIVO_K7140_HLN, cmd::HLN, update::exposure, always_sent};
constexpr field fbl_field{offsetof(block, fbl), SIVO_K7140_FBL, cmd::FBL, update::exposure, always_sent};
constexpr field ceg_field{offsetof(block, ceg), SIVO_K7140_CEG, cmd::CEG, {}, always_sent};
constexpr field tps_field{offsetof(block, tps), SIVO_K7140_TPS, cmd::TPS, {}, always_sent};

// Holds what the two cameras share: the trigger table, the gain and the way failures are reported.
// The derived classes decide how HLN and FBL make up an exposure, and is_in_tdi() tells them which
// of the two readouts is in force.
class line_length_camera : public model_camera {
public:
    bool settriggermode(int mode) override {
        const bool is_known =
            mode == SIVO_TRIGGER_INTERNAL || mode == SIVO_TRIGGER_TDI || mode == SIVO_TRIGGER_TDI_INTERNAL;
        // An unlisted mode is turned away as an invalid parameter before anything is sent; a
        // listed one that does not get through is a write failure.
        return is_known ? as_write_failure(model_camera::settriggermode(mode)) : invalid_parameter();
    }

protected:
    line_length_camera(std::string_view model, sivo_size sensor, change of_trigger_mode, double max_gain)
        : model_camera{model} {
        sheet.sensor = sensor;
        sheet.capabilities = SIVO_CAP_TRIGGER_TDI | SIVO_CAP_TRIGGER_TDI_INTERNAL;
        sheet.parameter_ids = {SIVO_ID_K7140, SIVO_ID_FEATURE, SIVO_ID_FEATURE_INQUIRY};
        // Each row pairs a mode with its AMD letter, and the TDI rows add a TMD letter. The last
        // row names SIVO_TRIGGER_TDI once more by AMD alone.
        sheet.trigger = {.modes = {{SIVO_TRIGGER_INTERNAL, 'N', 0, cmd::TMD, update::exposure},
                                   {SIVO_TRIGGER_TDI_INTERNAL, tdi, 'I', cmd::TMD, update::exposure},
                                   {SIVO_TRIGGER_TDI, tdi, 'E', cmd::TMD},
                                   {SIVO_TRIGGER_TDI, tdi}},
                         .effect = of_trigger_mode | apply::frame_geometry,
                         .always_sent = false};
        install(SIVO_FEATURE_GAIN, range_checked(command_feature(commands, cmd::CEG, {.max = max_gain})));
    }

    bool is_in_tdi() const { return commands[cmd::AMD] == tdi; }
    // Callers of these cameras get one code for a refusal and for silence.
    bool as_write_failure(bool accepted) const { return accepted || set_error(SIVO_ERR_WRITE_CAMERA_FAILED); }
};

// There are two ways to an exposure, and AMD picks one at each call. In time-delay integration the
// length of a line varies and the time is 512 lines. For whole frames the line is fixed at 807
// periods and FBL counts frames of 530 lines.
class camera_k7140 : public line_length_camera {
public:
    explicit camera_k7140(std::string_view model) : line_length_camera{model, {640, 512}, update::area, 1} {
        sheet.capabilities |= SIVO_CAP_POLARITIES;
        sheet.area_steps = {8, 0, 0, 0, 0};
        sheet.trigger.has_polarity = true;

        install_exposure([this] {
            constexpr unsigned flags = attribute::manual_mode | attribute::readable | attribute::has_step;
            // In time-delay integration the limits are 780 x 512 / 36 MHz, about 11.1 ms, and
            // 65535 x 512 / 36 MHz, about 932 ms, in steps of some 14.2 us.
            if (is_in_tdi())
                return feature_attr_record{flags, period * least_tdi_length * tdi_lines,
                                           period * greatest_length * tdi_lines, period * tdi_lines};
            // 807 x 530 periods make about 11.88 ms, so sixteen frames reach about 190 ms.
            constexpr double frame = period * area_length * frame_lines;
            return feature_attr_record{flags, frame, frame * max_frames, frame};
        });
        // SVB is wrapped so that follow_binning can correct the cached line length after it. UNQ
        // has no plain field, since its text goes out in a command of its own.
        add_block(
            SIVO_ID_K7140,
            unsettling({amd_field, tmd_field, followed_field(*this, svb_field, [this] { follow_binning(); }),
                        hln_field, fbl_field, ceg_field, tps_field,
                        field{offsetof(block, atp), SIVO_K7140_ATP, cmd::ATP, {}, always_sent},
                        field{offsetof(block, esc), SIVO_K7140_ESC, cmd::ESC, {}, always_sent}, unq_member(),
                        action(*this, SIVO_K7140_TSC, "TSC", "C")}));
    }

    int pixel_format() const override { return depth_code::packed_high + 10; }

    bool settriggerpolarity(int polarity) override {
        const bool is_known = polarity == SIVO_POLARITY_NEGATIVE || polarity == SIVO_POLARITY_POSITIVE;
        return is_known ? as_write_failure(model_camera::settriggerpolarity(polarity)) : invalid_parameter();
    }

    bool setexposuretime(double seconds) override {
        // NaN would slip through std::clamp and has no valid conversion to int.
        if (std::isnan(seconds))
            return invalid_parameter();
        const auto count = [](double exact, double least, double most) {
            // Rounds up, so within the limits the exposure is not shorter than asked. Clamping
            // comes before the cast, which keeps a huge time from overflowing int.
            return static_cast<int>(std::clamp(whole_ceiling(exact), least, most));
        };
        // 20 ms gives 1406.25 periods a line, so HLN becomes 1407 and the exposure about 20.01 ms.
        if (is_in_tdi())
            return as_write_failure(commands.set(
                cmd::HLN, count(seconds / tdi_lines / period, least_tdi_length, greatest_length)));
        // 20 ms is about 1.68 frames, so FBL becomes 2 and the exposure about 23.8 ms.
        const int frames = count(seconds / (area_length * period * frame_lines), 1, max_frames);
        // HLN may still hold a length from time-delay integration or from a parameter block, and
        // the frame count is right only for 807. FBL is sent only once the line length is in
        // place.
        return as_write_failure(commands.set_if_changed(cmd::HLN, area_length) &&
                                commands.set_if_changed(cmd::FBL, frames));
    }

    double getexposuretime() const override {
        // Uses the cached length even for whole frames, so a line set through the block, or
        // lengthened for binning, shows in the result.
        const double line = commands[cmd::HLN] * period;
        return is_in_tdi() ? line * tdi_lines : line * frame_lines * commands[cmd::FBL];
    }

private:
    static constexpr double period = 1 / clock_rate;
    static constexpr int frame_lines = 530;
    static constexpr int max_frames = 16;
    static constexpr int area_length = 807;
    static constexpr int least_tdi_length = 780;
    static constexpr int greatest_length = 65535;

    bool read_camera_state() override {
        using namespace cmd;
        if (!commands.query_all({AMD, TMD, HLN, FBL, ATP, SVB, ESC, CEG, TPS}))
            return false;
        // The text is not among the values queried. It is sent from the copy kept here instead,
        // and a failure does not fail the read.
        send_unq(unq_text_);
        return true;
    }

    // Binned lines take longer, and the camera lengthens a line that has become too short.
    void follow_binning() {
        // With HLN at 700, going to binning 2 raises the cached length to 708. The value is only
        // assumed, not sent, because the camera has made the change itself; the note then makes
        // the new exposure known. A factor outside the table changes nothing.
        const auto least = by_binning<int>(commands[cmd::SVB], {{1, 696}, {2, 708}, {4, 732}, {8, 780}});
        if (least && commands[cmd::HLN] < *least) {
            commands.assume(cmd::HLN, *least);
            note(update::exposure);
        }
    }

    bool send_unq(const std::string& text) {
        if (!link.send_command_text("UNQ", "1," + text))
            return false;
        // Reached only after the command has gone through, so the copy is the last text that was
        // accepted.
        unq_text_ = text;
        return true;
    }

    custom_member unq_member() {
        using text_field = std::array<char, sizeof block::unq>;
        const auto set = [this](const text_field& bytes) {
            // Bytes that yield no terminated text are refused before anything is sent. Reading
            // goes the other way and pads the stored text to the full size of the member.
            const auto text = terminated_text(bytes);
            return text ? send_unq(*text) : invalid_parameter();
        };
        return value_member<text_field>(SIVO_K7140_UNQ, offsetof(block, unq), set,
                                        [this] { return padded_text<sizeof(text_field)>(unq_text_); });
    }

    frame_geometry get_framearea() const override { return whole_sensor(is_in_tdi()); }

    image_size_record image_size(int /*hbin*/, int /*vbin*/) const override {
        return {
            .width = sheet.sensor.width, .height = sheet.sensor.height, .height_step = is_in_tdi() ? 8 : 0};
    }

    std::string unq_text_ = "DDDDDD";
};

// Here a frame lasts 512 lines of HLN periods. With AMD at 'N' the exposure is FBL such frames,
// which holds only while NMD is 'F', so read_camera_state and refresh_exposure both put NMD there.
// With the internal TDI trigger it is a single pass of 512 lines and HLN sets it.
class camera_k6652_03f : public line_length_camera {
public:
    explicit camera_k6652_03f(std::string_view model)
        : line_length_camera{model, {512, 512}, update::trigger, 15} {
        sheet.area_steps = {1, 0, 0, 0, 0};
        sheet.binning.factors = {1};

        install_exposure([this] {
            // Follows the cached HLN: at 1500 periods a frame lasts about 21.3 ms, and a hundred
            // of them about 2.13 s.
            const double frame = line_exposure();
            return feature_attr_record{attribute::quantity, frame, max_frames * frame, frame, frame};
        });
        add_block(SIVO_ID_K7140, unsettling({amd_field,
                                             field{offsetof(block, nmd), SIVO_K7140_NMD, cmd::NMD,
                                                   update::exposure, always_sent},
                                             tmd_field, svb_field, hln_field, fbl_field, ceg_field, tps_field,
                                             action(*this, SIVO_K7140_TSC, "TSC", "C")}));
    }

    bool initialize(const camera_settings& settings) override {
        // Done ahead of the base class, so the capability is on the sheet while that initializes.
        if (!settings.trigger_source_software.empty())
            sheet.grabber_capabilities = SIVO_CAP_TRIGGER_SOFTWARE;
        return model_camera::initialize(settings);
    }

    int pixel_format() const override { return 10; }

    bool setexposuretime(double seconds) override {
        if (!check_exposure(seconds))
            return false;
        if (commands[cmd::AMD] == 'N') {
            // The line length stays as it is, and only the number of frames is fitted to the time.
            const auto frames = count_for(frame_scale(line_exposure(), max_frames), seconds);
            return frames && commands.set_if_changed(cmd::FBL, *frames);
        }
        if (gettriggermode() != SIVO_TRIGGER_TDI_INTERNAL)
            return true; // the line trigger sets the time
        // 30 ms comes to 2109.375 periods a line and is cut to 2109. The limits of 1500 and 3000
        // allow about 21.3 to 42.7 ms, and times beyond them are moved to the nearer one.
        const double length =
            std::clamp<double>(whole_part(seconds / tdi_lines * clock_rate), least_length, greatest_length);
        return commands.set(cmd::HLN, static_cast<int>(length));
    }

    double getexposuretime() const override {
        // FBL counts only with this NMD. Whole frames under another NMD fall through to the line
        // below and give 0.
        if (commands[cmd::AMD] == 'N' && commands[cmd::NMD] == frame_blanking)
            return line_exposure() * commands[cmd::FBL];
        return gettriggermode() == SIVO_TRIGGER_TDI_INTERNAL ? line_exposure() : 0;
    }

private:
    static constexpr char frame_blanking = 'F'; // of NMD
    static constexpr int max_frames = 100;
    static constexpr int least_length = 1500;
    static constexpr int greatest_length = 3000;

    double line_exposure() const { return commands[cmd::HLN] * double{tdi_lines} / clock_rate; }

    bool read_camera_state() override {
        using namespace cmd;
        // The query has to succeed first, because both corrections compare with what the camera
        // reported. A length below 1500 is raised, and NMD is then brought to the setting that
        // getexposuretime expects.
        return commands.query_all({AMD, NMD, TMD, SVB, HLN, FBL, CEG, TPS}) &&
               commands.set_if_changed(HLN, std::max(commands[HLN], least_length)) &&
               commands.set_if_changed(NMD, frame_blanking);
    }

    // The sheet offers no factor but 1, so there is nothing to send.
    bool send_binning(int /*binning*/) override { return true; }
    // Uses set, not set_if_changed, so it does not depend on whether the cached NMD already
    // agrees.
    void refresh_exposure() override { commands.set(cmd::NMD, frame_blanking); }
    frame_geometry get_framearea() const override { return whole_sensor(commands[cmd::AMD] != 'N'); }
};

} // namespace

camera_pointer make_k7140(std::string_view model) {
    return std::make_unique<camera_k7140>(model);
}

camera_pointer make_k6652_03f(std::string_view model) {
    return std::make_unique<camera_k6652_03f>(model);
}

} // namespace svpcdig
