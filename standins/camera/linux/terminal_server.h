// Serves a simulated camera on a pseudo-terminal, which a driver opens like a serial port.
#pragma once

#include "standins/camera/camera.h"

#include <thread>

namespace standin {

// Lines that begin with '!' are not for the camera but those of remote_control.h. While a driver holds the
// port it would swallow their answers, so a second terminal takes them too; "!control" answers its path.
// "!unplug" on that one makes the port disappear for good.
class terminal_server {
public:
    // Throws std::system_error when no terminal can be had.
    explicit terminal_server(camera& served);
    // To a driver that has the port open, the device disappears.
    ~terminal_server();

    const std::string& path() const { return port_.path; }

private:
    class descriptor {
    public:
        explicit descriptor(int number);
        descriptor(const descriptor&) = delete;
        descriptor& operator=(const descriptor&) = delete;
        ~descriptor();
        int get() const { return number_; }
        // Polling and reading ignore a closed one.
        void close();

    private:
        int number_;
    };

    struct terminal {
        terminal();

        descriptor near_end;
        std::string path;
        descriptor far_end; // held open, so that the line stays up while no driver has it
        std::string unfinished_line;
    };

    void serve();
    void take_input(terminal& from);
    void answer(const terminal& to, const std::string& line);
    void send(const terminal& to, std::string_view bytes) const;
    bool stopped_within(std::chrono::milliseconds time) const;

    camera& camera_;
    terminal port_, control_;
    descriptor stop_;
    std::thread thread_;
};

} // namespace standin
