// A camera on COM1 under Wine: the camera_server outside, handled through its control terminal.
#include "tests/support/camera_on_com1.h"

#include "platform/serial_device.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace support {
namespace {

class terminal {
public:
    explicit terminal(const std::string& name) {
        if (!device_.open(name, {}))
            throw std::runtime_error{"no camera_server on " + name};
    }

    // One exchange: the line goes out with a carriage return, and pieces are collected until one
    // ends with a carriage return, which is cut off. "!unplug" must therefore count as 8 bytes
    // written.
    std::string ask(const std::string& line) {
        constexpr std::uint32_t patience_ms = 30'000;
        if (device_.write(line + '\r', patience_ms) != line.size() + 1)
            throw std::runtime_error{"cannot write to the camera_server"};
        std::string answer;
        while (!answer.ends_with('\r')) {
            std::array<char, 1024> bytes{};
            const auto count = device_.read(bytes);
            if (!count)
                throw std::runtime_error{"the camera_server has gone"};
            answer.append(bytes.data(), *count);
        }
        answer.pop_back();
        return answer;
    }

private:
    platform::serial_device device_;
};

// Wine reaches a Linux path through this prefix.
std::string find_control_terminal() {
    auto path = terminal("COM1").ask("!control");
    std::ranges::replace(path, '/', '\\');
    return R"(\\?\unix)" + path;
}

const std::string& control_terminal() {
    // Asked for once per process; if that throws, the next call tries again.
    static const std::string path = find_control_terminal();
    return path;
}

} // namespace

struct camera_on_com1::link {
    terminal control{control_terminal()};
};

// The base is built before link_, so the lambda may only be called once link_ exists. That is why
// replace() stands in the body.
camera_on_com1::camera_on_com1(std::string_view model, std::string_view version,
                               const standin::camera_values& overrides)
    : remote_camera([this](const std::string& line) { return link_->control.ask(line); }),
      link_(std::make_unique<link>()) {
    replace(model, version, overrides);
}

camera_on_com1::~camera_on_com1() = default;

void camera_on_com1::unplug() {
    link_->control.ask("!unplug");
}

} // namespace support
