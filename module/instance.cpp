// The library's one module, on the real serial port and the real board.
#include "module/camera_module.h"
#include "module/grabber/grabber_pcdig.h"
#include "module/port/commport_serial.h"

#include <memory>

namespace svpcdig {
namespace {

struct parts {
    commport_serial port;
    grabber_pcdig board;
    camera_module module{port, board};
};

// An open camera's threads keep the library loaded, so it meets this only when the process ends. By then
// the system may have killed them, locks held, while the board still writes into the frames: all of it is
// best left alone.
struct unless_open {
    void operator()(const parts* doomed) const {
        if (!doomed->module.has_open_camera())
            delete doomed;
    }
};

} // namespace

camera_module& module_instance() {
    static parts* const instance = new parts;
    static const std::unique_ptr<parts, unless_open> owner{instance};
    return instance->module;
}

} // namespace svpcdig
