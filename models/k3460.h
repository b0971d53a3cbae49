// What all K3460 cameras share: they run only between a start command and "CAN".
#pragma once

#include "models/common/model_camera.h"

namespace svpcdig {

class k3460_family : public model_camera {
public:
    using model_camera::model_camera;

    // A camera that an earlier program left running is stopped as soon as it is found.
    bool initialize(const camera_settings& settings) override {
        return model_camera::initialize(settings) && link.send_command_char("RSE", 'N') && stop_acquisition();
    }

protected:
    bool stop_acquisition() override { return link.send_command("CAN"); }
};

} // namespace svpcdig
