// What all simulated boards of a process share: one lock, the test's settings and the record of calls.
#pragma once

#include "standins/board/control.h"
#include "standins/board/ifc18.h"

#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace standin::board {

class simulated_port;

struct test_settings {
    std::set<fault> faults{};
    int registration_limit = std::numeric_limits<int>::max();
    std::map<int, std::uint32_t> stuck_registers{};
    pace pacing = pace::patient;
    std::optional<std::chrono::microseconds> frame_period{};
    bool recording = false;
};

struct rack {
    static rack& instance();

    // Locks the rack for one call of the library, and records the call.
    template <class... Arguments>
    [[nodiscard]] std::unique_lock<std::mutex> enter(const char* name, const Arguments&... arguments) {
        std::unique_lock guard{lock};
        if (settings.recording) {
            std::ostringstream call;
            call.imbue(std::locale::classic());
            call << name << '(';
            [[maybe_unused]] const char* separator = "";
            ((call << separator << arguments, separator = ", "), ...);
            calls.push_back(call.str() + ')');
        }
        return guard;
    }

    // Whether a fault is on. If so, it becomes the last error and the console hears of it.
    bool fails(fault which);

    std::mutex lock; // guards everything here and in the boards
    std::condition_variable changed;

    test_settings settings;
    std::vector<std::string> calls;
    std::vector<simulated_port*> ports; // oldest first
    std::int64_t lost_frames = 0;
    std::uint32_t last_handle = 0;
    int last_error = 0;
    IfcConsoleHandler console = nullptr;
};

} // namespace standin::board
