// Cameras that run at a fixed rate and have no exposure control: the K5027, the K6204-8 and the K7083-9.
#include "models/common/block_members.h"
#include "models/common/features.h"
#include "models/common/model_camera.h"
#include "models/families.h"

#include <sivo/models/k5027.h>

namespace svpcdig {
namespace {

// Describes cameras whose exposure time follows from their frame rate and is reported, not set.
// The base class holds what they share: one list of commands to query, the sensor size and the
// pixel depth. The constructors of the derived classes mark the commands that their model lacks,
// and these marks have to be in place before read_camera_state goes through the shared list. The
// K5027 and the K6204-8 report a constant time, while the K7083-9 derives its time from the
// binning in SPX.
constexpr double video_frame_time = 1.0 / 30;
constexpr unsigned voltage_flags = attribute::manual_mode | attribute::readable | attribute::has_default;

// The constructor is protected, so a camera is made through a derived class, which supplies the
// sensor size and the block id.
class fixed_rate_camera : public model_camera {
public:
    int pixel_format() const override { return known_depth(commands[cmd::CAI_A], 12); }

protected:
    fixed_rate_camera(std::string_view model, sivo_size sensor, std::uint32_t block_id)
        : model_camera{model} {
        sheet.sensor = sensor;
        sheet.parameter_ids = with_standard_ids({block_id});
        sheet.area_steps = {1, 0, 1, 0, 1};
        // pixel_format reads CAI_A, so this gives it a value to work with before the camera has
        // been asked.
        commands.assume(cmd::CAI_A, 12);
        commands.assume(cmd::CAI_V, sensor.height); // stays so where the camera cannot be asked
    }

    bool read_camera_state() override {
        using namespace cmd;
        // SPX is in the list for the K7083-9; the other two cameras mark it absent.
        if (!commands.query_supported({CEG, CEO, HVC, HVN, REC, RCN, BGC, BGO, CAI_H, CAI_V, CAI_A, SPX}))
            return false;
        // Has to follow the query. Where CAI_V is absent, as on the K5027-TDI, it still holds the
        // assumed height of 480 rows.
        take_sensor_size_from_camera();
        return true;
    }
};

// Serves two models, told apart by the exact name "K5027-TDI". tdi_model_ is set before the
// constructor body runs and then decides the commands, the trigger mode and the frame area.
class camera_k5027 : public fixed_rate_camera {
public:
    explicit camera_k5027(std::string_view model)
        : fixed_rate_camera{model, {640, 480}, SIVO_ID_K5027}, tdi_model_{model == "K5027-TDI"} {
        using namespace cmd;
        commands.mark_absent({SPX});
        // All five commands keep their entries in the block below, which is why those entries
        // carry get_if_supported.
        if (tdi_model_) {
            sheet.capabilities = SIVO_CAP_TRIGGER_TDI;
            commands.mark_absent({REC, RCN, BGC, BGO, CAI_V});
        }

        install(SIVO_FEATURE_GAIN, command_feature(commands, CEG, {.max = 100}));
        install(SIVO_FEATURE_OFFSET, command_feature(commands, CEO, {.max = 100}));
        // Works on the same CEO as the offset, so the two features move one setting in opposite
        // directions.
        install(SIVO_FEATURE_BRIGHTNESS, inverted_feature(commands, CEO, 100));
        // One frame at 30 per second, about 33.3 ms.
        install(SIVO_FEATURE_EXPOSURE, fixed_exposure_feature([] { return video_frame_time; }));
        install(SIVO_FEATURE_HIGH_VOLTAGE, high_voltage_feature(commands, HVC, HVN, {voltage_flags, 2, 64}));

        using block = k5027_param_block;
        custom_member store_background = action(*this, SIVO_K5027_BGS, "BGS");
        // The action has no value to hand back, so a get answers with the BGS bit alone, and with
        // 0 if the caller did not ask for it. The TDI model keeps the get that action gave it.
        if (!tdi_model_) // a get reports that the camera has the action
            store_background.get = [](block_view view) { view.report(view.input_mask() & SIVO_K5027_BGS); };
        add_block(
            SIVO_ID_K5027,
            unsettling({
                field{offsetof(block, ceo), SIVO_K5027_CEO, CEO, {}, always_sent},
                field{offsetof(block, ceg), SIVO_K5027_CEG, CEG, {}, always_sent},
                field{offsetof(block, hvc), SIVO_K5027_HVC, HVC, {}, always_sent},
                field{offsetof(block, hvn), SIVO_K5027_HVN, HVN, {}, always_sent},
                field{offsetof(block, rec), SIVO_K5027_REC, REC, {}, always_sent | get_if_supported},
                field{offsetof(block, rcn), SIVO_K5027_RCN, RCN, {}, always_sent | get_if_supported},
                field{offsetof(block, bgc), SIVO_K5027_BGC, BGC, {}, always_sent | get_if_supported},
                field{offsetof(block, bgo), SIVO_K5027_BGO, BGO, {}, always_sent | get_if_supported},
                store_background,
                field{offsetof(block, cai_h), SIVO_K5027_CAI_H, CAI_H, {}, read_only},
                field{offsetof(block, cai_v), SIVO_K5027_CAI_V, CAI_V, {}, read_only | get_if_supported},
                field{offsetof(block, cai_a), SIVO_K5027_CAI_A, CAI_A, {}, read_only},
            }));
    }

    // The model fixes the mode, so asking for the current one succeeds without a command.
    bool settriggermode(int mode) override { return mode == gettriggermode() || not_supported(); }
    int gettriggermode() const override { return tdi_model_ ? SIVO_TRIGGER_TDI : SIVO_TRIGGER_INTERNAL; }

private:
    frame_geometry get_framearea() const override { return whole_sensor(tdi_model_); }

    bool tdi_model_;
};

// Has no high voltage, but REC, RCN, BGC and BGO are present, so the block entries for them need
// no get_if_supported.
class camera_k6204_8 : public fixed_rate_camera {
public:
    explicit camera_k6204_8(std::string_view model) : fixed_rate_camera{model, {512, 512}, SIVO_ID_K6204_8} {
        using namespace cmd;
        // These are in the shared query list, so they have to be marked before the camera is read.
        commands.mark_absent({HVC, HVN, SPX});

        // These three go through without_modes, unlike the same features of the K5027.
        install(SIVO_FEATURE_GAIN, without_modes(command_feature(commands, CEG, {.max = 100})));
        install(SIVO_FEATURE_OFFSET, without_modes(command_feature(commands, CEO, {.max = 100})));
        install(SIVO_FEATURE_BRIGHTNESS, without_modes(inverted_feature(commands, CEO, 100)));
        install(SIVO_FEATURE_EXPOSURE, fixed_exposure_feature([] { return video_frame_time; }));

        using block = k6204_8_param_block;
        add_block(SIVO_ID_K6204_8,
                  unsettling({
                      field{offsetof(block, ceo), SIVO_K6204_8_CEO, CEO, {}, always_sent},
                      field{offsetof(block, ceg), SIVO_K6204_8_CEG, CEG, {}, always_sent},
                      field{offsetof(block, rec), SIVO_K6204_8_REC, REC, {}, always_sent},
                      field{offsetof(block, rcn), SIVO_K6204_8_RCN, RCN, {}, always_sent},
                      field{offsetof(block, bgc), SIVO_K6204_8_BGC, BGC, {}, always_sent},
                      field{offsetof(block, bgo), SIVO_K6204_8_BGO, BGO, {}, always_sent},
                      action(*this, SIVO_K6204_8_BGS, "BGS"),
                      field{offsetof(block, cai_h), SIVO_K6204_8_CAI_H, CAI_H, {}, read_only},
                      field{offsetof(block, cai_v), SIVO_K6204_8_CAI_V, CAI_V, {}, read_only},
                      field{offsetof(block, cai_a), SIVO_K6204_8_CAI_A, CAI_A, {}, read_only},
                  }));
    }
};

// Its frame rate, and with it its exposure, goes by the binning.
class camera_k7083_9 : public fixed_rate_camera {
public:
    explicit camera_k7083_9(std::string_view model) : fixed_rate_camera{model, {560, 240}, SIVO_ID_K5027} {
        using namespace cmd;
        sheet.capabilities = cap::binning_2_4_8;
        sheet.area_steps = {15, 0, 2, 0, 2};
        sheet.binning.factors = {1, 2, 4, 8};
        // SPX is left out of this list on purpose: binning, frame area and exposure time are all
        // read from it.
        commands.mark_absent({CEO, REC, RCN, BGC, BGO});

        install(SIVO_FEATURE_GAIN, command_feature(commands, CEG, {.max = 100}));
        install(SIVO_FEATURE_BRIGHTNESS, command_feature(commands, CEO, {.max = 100, .default_value = 100}));
        // Calls back into the camera at each reading, because the time changes with the binning; a
        // constant, as the other two cameras use, would not follow it.
        install(SIVO_FEATURE_EXPOSURE, fixed_exposure_feature([this] { return getexposuretime(); }));
        install(SIVO_FEATURE_HIGH_VOLTAGE, high_voltage_feature(commands, HVC, HVN, {voltage_flags, 0, 100}));

        using block = k5027_param_block;
        // Shares the id and the structure of the K5027's block but fills in fewer members. HVC can
        // be read here and not set, while the K5027 sends it.
        add_block(SIVO_ID_K5027, unsettling({
                                     field{offsetof(block, ceg), SIVO_K5027_CEG, CEG, {}, always_sent},
                                     field{offsetof(block, hvc), SIVO_K5027_HVC, HVC, {}, read_only},
                                     field{offsetof(block, hvn), SIVO_K5027_HVN, HVN, {}, always_sent},
                                     field{offsetof(block, cai_h), SIVO_K5027_CAI_H, CAI_H, {}, read_only},
                                     field{offsetof(block, cai_v), SIVO_K5027_CAI_V, CAI_V, {}, read_only},
                                     field{offsetof(block, cai_a), SIVO_K5027_CAI_A, CAI_A, {}, read_only},
                                 }));
    }

    // send_binning writes SPX, and both the frame area and the exposure time read it through here,
    // so the three stay in step.
    int getbinning() const override { return commands[cmd::SPX]; }

    double getexposuretime() const override { return exposure_for_binning(); }

private:
    // One frame at the rate that the binning gives; 0 for a factor that the camera does not name.
    double exposure_for_binning() const {
        // SPX 1 gives 1/27 s, about 37 ms, and SPX 4 gives 1/100 s, or 10 ms. A factor of 3 has no
        // entry, so the empty result becomes 0.
        return by_binning<double>(getbinning(),
                                  {{1, 1.0 / 27}, {2, 1.0 / 53}, {4, 1.0 / 100}, {8, 1.0 / 182}})
            .value_or(0);
    }

    bool send_binning(int binning) override { return commands.set_if_changed(cmd::SPX, binning); }

    // Width and height stay those of the whole sensor in unbinned pixels, and the one factor from
    // SPX counts for both directions.
    frame_geometry get_framearea() const override {
        return {.width = sheet.sensor.width,
                .height = sheet.sensor.height,
                .hbin = getbinning(),
                .vbin = getbinning()};
    }

    // A request for the offset is led to the high voltage, since this camera installs no offset
    // feature; other ids take the usual mapping.
    int map_feature_id(int id) const override {
        return id == SIVO_FEATURE_OFFSET ? SIVO_FEATURE_HIGH_VOLTAGE : model_camera::map_feature_id(id);
    }
};

} // namespace

// The name has to be passed on unchanged, since the constructor compares it with "K5027-TDI" to
// choose the model.
camera_pointer make_k5027(std::string_view model) {
    return std::make_unique<camera_k5027>(model);
}

camera_pointer make_k6204_8(std::string_view model) {
    return std::make_unique<camera_k6204_8>(model);
}

camera_pointer make_k7083_9(std::string_view model) {
    return std::make_unique<camera_k7083_9>(model);
}

} // namespace svpcdig
