// Lets another process handle a simulated camera, with one line of text each way.
//
// Fields are separated by tabs. The answer is "ok" and its results, or "error" and the reason.
//
//     !model TEXT VERSION [NAME VALUE]...
//     !traffic
//     !rejected
//     !get NAME
//     !set NAME VALUE
//     !fault KIND COMMAND AFTER TIMES PAUSE_MS GARBLED_REPLY
//     !heal
#pragma once

#include "standins/camera/camera.h"

namespace standin {

// The camera's end.
std::string answer_control_line(camera& controlled, std::string_view line);

// The other end. Its members are those of `camera`, and throw std::runtime_error for an "error".
class remote_camera {
public:
    // `ask` takes a line to the camera's end and brings back the answer.
    explicit remote_camera(std::function<std::string(const std::string& line)> ask) : ask_(std::move(ask)) {}

    void replace(std::string_view model, std::string_view version = {}, const camera_values& overrides = {});
    std::vector<std::string> take_traffic() { return request({"!traffic"}); }
    std::vector<std::string> take_rejected() { return request({"!rejected"}); }
    std::string value(const std::string& name) { return request({"!get", name}).at(0); }
    void set_value(const std::string& name, const std::string& value) { request({"!set", name, value}); }
    void inject(const fault& added);
    void heal() { request({"!heal"}); }

private:
    std::vector<std::string> request(const std::vector<std::string>& fields);

    std::function<std::string(const std::string& line)> ask_;
};

} // namespace standin
