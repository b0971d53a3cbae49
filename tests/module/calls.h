// What the module's tests share: two cameras to stand for all, and calls that the rig has no member for.
#pragma once

#include "standins/board/control.h"
#include "tests/support/rig/checks.h"

namespace support {

namespace board = standin::board;

constexpr const char* plain_camera = "K7083-41";       // 640 x 480, 12 bits; the grabber cuts every area
constexpr const char* window_camera = "K2315-31-12WX"; // 1344 x 1024, 12 bits; a window in steps of 8

// Calls a function of the API on the rig's camera.
template <class Function, class... Arguments>
outcome call(rig& tested, Function function, Arguments... arguments) {
    return tested.attempt([&] { return function(tested.handle(), arguments...) == 1; });
}

// The memory is exactly the record's, so that the sanitizer sees any access beyond it.
template <class Element>
outcome extended(rig& tested, int command, std::vector<Element>& record) {
    return call(tested, sivo_extended, command, record.data(),
                static_cast<int>(record.size() * sizeof(Element)));
}

inline std::string model_info(int id) {
    char text[80] = "untouched";
    return sivo_getmodelinfo(0, id, text, sizeof text) == 1 ? text : "failed";
}

inline bool next_event(const rig& tested, std::int32_t events = SIVO_EVENT_FRAME_READY) {
    constexpr int patience_ms = 60'000;
    return sivo_wait(tested.handle(), &events, patience_ms, nullptr) == 1;
}

inline bool start_capture(const rig& tested, int mode, int frames) {
    return sivo_precapture(tested.handle(), mode) && sivo_allocframe(tested.handle(), frames) &&
           sivo_capture(tested.handle());
}

} // namespace support
