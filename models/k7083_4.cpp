// The K7083-4 and the K2315-36DG: 640 x 480, free-running, with an exposure in whole milliseconds.
#include "models/common/features.h"
#include "models/common/model_camera.h"
#include "models/families.h"
#include "models/timing/units.h"

#include <algorithm>

namespace svpcdig {
namespace {

constexpr double exposure_step = 1.0_ms;
constexpr double exposure_max = 10; // itself too long

// The exposure is cached in AET in seconds and cut to whole milliseconds on its way in. Its lower
// limit depends on the binning, so both the attribute callback and setexposuretime ask
// exposure_min() afresh instead of keeping a number.
class camera_k7083_4 : public model_camera {
public:
    explicit camera_k7083_4(std::string_view model) : model_camera{model} {
        sheet.sensor = {640, 480};
        sheet.capabilities = cap::binning_2_4_8;
        sheet.parameter_ids = with_standard_ids({});
        sheet.area_steps = {15, 0, 8, 0, 8};
        sheet.binning = {.factors = {1, 2, 4, 8}};
        install(SIVO_FEATURE_SECOND_GAIN, letter_feature(commands, cmd::SAG, "LH"));
        install(SIVO_FEATURE_BRIGHTNESS, inverted_feature(commands, cmd::CEO, 255));
        // Offset, high voltage and brightness all end in CEO, so setting one moves the others.
        for (const int id : {SIVO_FEATURE_OFFSET, SIVO_FEATURE_HIGH_VOLTAGE})
            install(id, command_feature(commands, cmd::CEO, {.max = 255}));
        install_exposure([this] {
            return feature_attr_record{attribute::quantity, exposure_min(), exposure_max, exposure_step,
                                       20.0_ms};
        });
    }

    int pixel_format() const override { return 12; }
    // SPX may still hold a factor while SMD is not 'S', but it does not count then.
    int getbinning() const override { return commands[cmd::SMD] == 'S' ? commands[cmd::SPX] : 1; }
    double getexposuretime() const override { return commands.real(cmd::AET); }

    bool setexposuretime(double seconds) override {
        // For 0.0257 s the whole part is 25 steps, or 0.025 s. At binning 2 that stands; at
        // binning 1 it is raised to 0.03396 s, so the result need not be a whole millisecond.
        const double time = std::max(exposure_step * whole_part(seconds / exposure_step), exposure_min());
        return (time < exposure_max && commands.set(cmd::AET, time)) || invalid_parameter();
    }

private:
    double exposure_min() const {
        // A factor that is not in the table gives 0, which means no lower limit.
        return by_binning<double>(getbinning(), {{1, 0.03396}, {2, 0.0181}, {4, 0.0101}, {8, 0.00615}})
            .value_or(0);
    }

    int map_feature_id(int id) const override { return map_contrast(id, true); }
    bool read_camera_state() override {
        return commands.query_all({cmd::AET, cmd::SAG, cmd::CEO, cmd::SMD, cmd::SPX});
    }

    bool send_binning(int binning) override {
        // Already unbinned, so nothing is sent. In the other cases SPX receives its factor before
        // the base class takes over.
        if (binning == 1 && commands[cmd::SMD] == 'N')
            return true;
        return commands.set_if_changed(cmd::SPX, binning) && model_camera::send_binning(binning);
    }
};

} // namespace

camera_pointer make_k7083_4(std::string_view model) {
    return std::make_unique<camera_k7083_4>(model);
}

} // namespace svpcdig
