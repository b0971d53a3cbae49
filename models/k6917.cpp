// The K6917: a 1000 x 1000 camera of the K2315-31 line that is told its exposure as a time on its own grid.
#include "models/common/features.h"
#include "models/families.h"
#include "models/k2315_31.h"

#include <algorithm>
#include <cmath>

namespace svpcdig {
namespace {

// AET holds a time, not a count, but only times on the grid of timing().shutter are sent. Setting
// and reading both go through that scale, so the time reported lies on the same grid as the time
// sent, and both follow the current readout.
class camera_k6917 : public camera_k2315_31 {
public:
    explicit camera_k6917(std::string_view model) : camera_k2315_31{model} {
        using namespace cmd;
        sheet.sensor = {1000, 1000};
        commands.mark_absent({NMD, SFD, SHT, FBL, EST, CEO, SHA});

        install(SIVO_FEATURE_GAIN, range_checked(command_feature(commands, CEG, {.max = 1})));
        install(SIVO_FEATURE_OFFSET, {});
        install(SIVO_FEATURE_BRIGHTNESS, without_modes(inverted_feature(commands, CEO, 255)));
        if (model == "K6917S-039455") { // the one unit with a cooler
            commands.mark_present({CSW});
            install(SIVO_FEATURE_TEMPERATURE, cooler_feature(commands, {.min = -50, .max = 50}));
        }
    }

    bool setexposuretime(double seconds) override {
        // NaN has to be caught here, because std::clamp would hand it on unchanged.
        if (std::isnan(seconds))
            return invalid_parameter();
        const regime_timing now = timing();
        // A time out of range is moved to the nearest limit, not refused. It then becomes a step
        // count and is turned back into seconds on the next line, which puts it on the grid.
        const auto steps = count_for(now.shutter, std::clamp(seconds, now.exposure_min, now.exposure_max));
        return steps && commands.set(cmd::AET, now.shutter.time_of(*steps));
    }

    double getexposuretime() const override {
        const count_scale steps = timing().shutter;
        // A scale without a count_for function has no grid to work with, so the result is 0.
        return steps.count_for ? steps.time_of(steps.count_for(commands.real(cmd::AET))) : 0;
    }

private:
    regime_timing timing() const override { return k6917_timing(current_readout()); }
    bool read_camera_state() override {
        return commands.query(cmd::AET) && camera_k2315_31::read_camera_state();
    }
    void refresh_exposure() override { commands.resend(cmd::AET); }

    frame_geometry get_framearea() const override {
        frame_geometry window = camera_k2315_31::get_framearea();
        // Set last, so that it overrides the kind found by the base class.
        window.kind = SIVO_READOUT_AREA;
        return window;
    }
};

} // namespace

camera_pointer make_k6917(std::string_view model) {
    return std::make_unique<camera_k6917>(model);
}

} // namespace svpcdig
