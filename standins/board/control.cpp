/*
 * Lets a test steer the simulated boards and look into them, through the one rack that they share.
 * Most functions pass a lambda to with_rack, which runs it under the rack's lock and wakes whoever
 * waits there. Settings are merely stored here; the boards read them when they next decide
 * something. A question about a single board goes to the last port in the rack, and step hands
 * that port the lock itself, since waiting for frames must release it.
 */
#include "standins/board/control.h"

#include "standins/board/rack.h"
#include "standins/board/simulated_port.h"

#include <utility>

namespace standin::board {
namespace {

// Acts on the rack under its lock; the boards then look again at what they wait for.
template <class Action>
auto with_rack(Action action) {
    rack& shared = rack::instance();
    const std::scoped_lock guard{shared.lock};
    // Notifying before the action is enough: a woken thread needs the lock, which is held until
    // the action has returned.
    shared.changed.notify_all();
    return action(shared);
}

} // namespace

void reset() {
    with_rack([](rack& shared) {
        // The other settings fall back to their defaults, while open boards keep their registers,
        // parameters and running grab.
        shared.settings = {.recording = true};
        shared.calls.clear();
        shared.lost_frames = 0;
    });
}

std::vector<std::string> take_calls() {
    return with_rack([](rack& shared) { return std::exchange(shared.calls, {}); });
}

void record_calls(bool on) {
    with_rack([&](rack& shared) { shared.settings.recording = on; });
}

void set_fault(fault which, bool on) {
    with_rack([&](rack& shared) {
        if (on)
            shared.settings.faults.insert(which);
        else
            shared.settings.faults.erase(which);
    });
}

void limit_registration(int buffers) {
    with_rack([&](rack& shared) { shared.settings.registration_limit = buffers; });
}

void stick_register(int number, std::uint32_t value) {
    // Only reading is overridden: what the driver writes is still stored, and shows again after a
    // reset.
    with_rack([&](rack& shared) { shared.settings.stuck_registers[number] = value; });
}

void set_pace(pace how) {
    with_rack([&](rack& shared) { shared.settings.pacing = how; });
}

void set_frame_period(std::chrono::microseconds period) {
    with_rack([&](rack& shared) { shared.settings.frame_period = period; });
}

bool step(int frames) {
    rack& shared = rack::instance();
    std::unique_lock guard{shared.lock};
    return !shared.ports.empty() && shared.ports.back()->step(guard, frames);
}

status current_status() {
    return with_rack([](rack& shared) {
        status now{.open_boards = static_cast<int>(shared.ports.size()), .lost_frames = shared.lost_frames};
        for (const simulated_port* port : shared.ports) {
            now.registered_buffers += port->registered_buffers();
            now.grabbing |= port->is_grabbing();
        }
        return now;
    });
}

std::uint32_t register_value(int number) {
    return with_rack(
        [&](rack& shared) { return shared.ports.empty() ? 0 : shared.ports.back()->register_value(number); });
}

double parameter_value(int number) {
    return with_rack([&](rack& shared) {
        return shared.ports.empty() ? 0.0 : shared.ports.back()->parameter_value(number);
    });
}

} // namespace standin::board
