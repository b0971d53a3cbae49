// Pauses and the tick count on Windows.
#include "platform/clock.h"

#include <windows.h>

namespace platform {

void sleep_ms(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

void yield() {
    Sleep(0);
}

std::uint32_t tick_count() {
    return GetTickCount();
}

} // namespace platform
