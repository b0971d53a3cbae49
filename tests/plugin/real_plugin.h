// The built plug-in on top of the built camera module, a simulated camera and an empty registry.
#pragma once

#include "platform/directory.h"
#include "standins/host/plugin.h"
#include "tests/plugin/stored_settings.h"
#include "tests/support/camera_on_com1.h"
#include "tests/support/private_registry.h"

#include <gmock/gmock.h>

namespace imbsivo {

class TRealPluginFixture : public testing::Test {
protected:
    explicit TRealPluginFixture(std::string_view Model) : Camera(Model) {}
    ~TRealPluginFixture() override { Plugin.CloseDriver(); }

    std::tuple<int, int, int, int> FrameInfo() const {
        std::int32_t Width = -1, Height = -1, Bits = -1, Samples = -1;
        Plugin.GetFrameInfo(&Width, &Height, &Bits, &Samples);
        return {Width, Height, Bits, Samples};
    }

    platform::scoped_directory Directory{platform::own_folder()};
    support::private_registry Registry;
    support::camera_on_com1 Camera;
    standin::plugin Plugin;
};

} // namespace imbsivo
