// A camera on COM1 on Linux: a terminal server in this process.
#include "tests/support/camera_on_com1.h"

#include "standins/camera/linux/terminal_server.h"

#include <cstdlib>

namespace support {

// The server works on the camera, so the camera is declared first and destroyed last. Its model is
// only a start, which the constructor replaces at once.
struct camera_on_com1::link {
    standin::camera camera{standin::camera_models().front().text};
    std::optional<standin::terminal_server> server{camera};
};

// The base is built before link_, so the lambda must not run until the body, where replace sends
// the first line through it.
camera_on_com1::camera_on_com1(std::string_view model, std::string_view version,
                               const standin::camera_values& overrides)
    : remote_camera([this](const std::string& line) { return answer_control_line(link_->camera, line); }),
      link_(std::make_unique<link>()) {
    replace(model, version, overrides);
    setenv("SIVO_COM1", link_->server->path().c_str(), true);
}

camera_on_com1::~camera_on_com1() {
    unplug();
}

// May run twice, as the destructor calls it after a test did.
void camera_on_com1::unplug() {
    unsetenv("SIVO_COM1");
    link_->server.reset();
}

} // namespace support
