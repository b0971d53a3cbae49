// A command port wired straight to a simulated camera.
#pragma once

#include "module/port/commport.h"
#include "standins/camera/camera.h"

#include <utility>

namespace support {

// Nothing ever waits: a delayed or split reply is there at once, and a dropped one times out at once.
class direct_port : public svpcdig::commport {
public:
    explicit direct_port(standin::camera& camera) : camera_(camera) {}

    void configure(int, const svpcdig::registry_path*) override {}
    bool open() override { return !std::exchange(open_, true); }
    void close() override { open_ = false; }
    bool is_open() const { return open_; }
    std::string get_port_name() const override { return "COM1"; }

    bool write(std::string_view bytes) override {
        received_.clear();
        if (open_)
            for (const auto& chunk : camera_.receive(bytes))
                received_ += chunk.bytes;
        return open_;
    }

    std::string read_line(std::size_t length) override {
        const auto end = received_.find('\r');
        if (end == received_.npos)
            return {};
        auto line = received_.substr(0, std::min(end, length));
        received_.erase(0, end + 1);
        return line;
    }

private:
    standin::camera& camera_;
    bool open_ = false;
    std::string received_;
};

} // namespace support
