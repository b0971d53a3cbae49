// A driver between a fake camera API, a fake desktop and an empty registry.
#pragma once

#include "platform/directory.h"
#include "plugin/driver.h"
#include "tests/plugin/fake_api.h"
#include "tests/plugin/fake_desktop.h"
#include "tests/plugin/stored_settings.h"
#include "tests/support/private_registry.h"

#include <gmock/gmock.h>

namespace imbsivo {

using testing::ElementsAre;
using testing::IsEmpty;

class TDriverFixture : public testing::Test {
protected:
    // Opens the driver and forgets the calls that this took.
    void Open() {
        Driver.OpenDriver();
        Api.TakeCalls();
    }

    TFakeCamera& Camera() { return Api.Cameras.front(); }

    platform::scoped_directory Directory{"/"};
    support::private_registry Registry;
    TFakeApi Api;
    TFakeDesktop Desktop;
    TSivoDriver Driver{Api, Desktop};
};

} // namespace imbsivo
