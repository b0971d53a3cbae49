// A simulated camera behind the serial port COM1, for tests of the real port and the real libraries.
#pragma once

#include "standins/camera/remote_control.h"

#include <memory>

namespace support {

// On Linux the camera is served within the test's process. On Windows the test must have been started with
// a camera_server on COM1, and the first of these must be made while nobody has that port open.
// There can be only one at a time. The arguments are those of standin::camera.
class camera_on_com1 : public standin::remote_camera {
public:
    explicit camera_on_com1(std::string_view model, std::string_view version = {},
                            const standin::camera_values& overrides = {});
    ~camera_on_com1();
    camera_on_com1(const camera_on_com1&) = delete;
    camera_on_com1& operator=(const camera_on_com1&) = delete;

    // The device disappears under whoever has it open. On Windows it is gone for the rest of the program.
    void unplug();

private:
    struct link;
    std::unique_ptr<link> link_;
};

} // namespace support
