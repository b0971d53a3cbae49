// Pauses and the tick count on Linux.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

void sleep_ms(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds{milliseconds});
}

void yield() {
    std::this_thread::yield();
}

std::uint32_t tick_count() {
    const auto uptime = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(uptime / std::chrono::milliseconds{1});
}

} // namespace platform
