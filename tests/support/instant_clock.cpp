// Takes the place of the platform's clock in a test's link: a simulated camera needs no time to settle.
#include "platform/clock.h"

#include <thread>

namespace platform {

void sleep_ms(std::uint32_t /*milliseconds*/) {
    yield();
}

void yield() {
    std::this_thread::yield();
}

std::uint32_t tick_count() {
    return 0;
}

} // namespace platform
