// The library's entry points, and the board around the simulated camera port.
#include "standins/board/ifc18.h"
#include "standins/board/rack.h"
#include "standins/board/simulated_port.h"

#include <fstream>
#include <string_view>

namespace standin::board {
namespace {

constexpr std::chrono::microseconds default_frame_period{10'000};

// The first usable line wins. A missing file, or one without such a line, gives the default.
std::chrono::microseconds configured_frame_period(const char* path) {
    std::ifstream file{path};
    for (std::string text; std::getline(file, text);) {
        std::istringstream line{text};
        std::string name;
        int period = 0;
        // In "frame_period_us = 500" the name keeps the space before the equals sign, hence the
        // test of its beginning alone. A line without the sign leaves no number to read and is
        // passed over, as is a period of 0.
        if (std::getline(line >> std::ws, name, '=') >> period && name.starts_with("frame_period_us") &&
            period > 0)
            return std::chrono::microseconds{period};
    }
    return default_frame_period;
}

class simulated_board final : public CICapMod {
public:
    explicit simulated_board(std::chrono::microseconds frame_period) : port_{frame_period} {}

    int EnableJitGrabMemLock() override {
        const auto guard = rack_.enter("EnableJitGrabMemLock");
        return !rack_.fails(fault::memory_lock);
    }

    CICamera* CameraPort(int port) override {
        const auto guard = rack_.enter("CameraPort", port);
        // A port other than 0 is refused before the fault is looked at, so it sets no error.
        return port != 0 || rack_.fails(fault::camera_port) ? nullptr : &port_;
    }

    void SetTimeLimit(int milliseconds) override {
        const auto guard = rack_.enter("SetTimeLimit", milliseconds);
    }

    IfcBuffer RegisterBuffer(void* address, int bytes) override {
        const auto guard = rack_.enter("RegisterBuffer", bytes);
        // These refusals leave the last error as it was. With a limit of 2, the third buffer gets
        // 0.
        if (!address || bytes < 1 || port_.registered_buffers() >= rack_.settings.registration_limit)
            return 0;
        return port_.register_buffer(address, bytes);
    }

    void UnregisterBuffer(IfcBuffer buffer) override {
        const auto guard = rack_.enter("UnregisterBuffer");
        port_.unregister_buffer(buffer);
    }

private:
    rack& rack_ = rack::instance();
    simulated_port port_;
};

} // namespace
} // namespace standin::board

using namespace standin::board;

// Faults are reported to the handler under the rack's lock, so the handler must not call the
// library.
void IfxSetConsoleHandler(IfcConsoleHandler handler) {
    const auto guard = rack::instance().enter("IfxSetConsoleHandler");
    rack::instance().console = handler;
}

CICapMod* IfxCreateCaptureModule(const char* type, int index, const char* configuration_file) {
    {
        // The lock ends with this block, because the port's constructor takes the same lock, which
        // is not recursive.
        const auto guard = rack::instance().enter("IfxCreateCaptureModule", type, index, configuration_file);
        const std::string_view name = type;
        if (rack::instance().fails(fault::creation) || (name != "PCD" && name != "LNK") || index < 0)
            return nullptr;
    }
    return new simulated_board{configured_frame_period(configuration_file)};
}

void IfxDeleteCaptureModule(CICapMod* module) {
    // The lock is given up at once: the port's destructor takes it again, then joins a thread that
    // needs it.
    rack::instance().enter("IfxDeleteCaptureModule").unlock();
    // The interface's destructor is protected and not virtual, so the board is deleted as its own
    // type.
    delete static_cast<simulated_board*>(module);
}

int IfxGetLastError() {
    const auto guard = rack::instance().enter("IfxGetLastError");
    // Reading does not clear it. The grab fault, for instance, gives 1 + 3 = 4.
    return rack::instance().last_error;
}
