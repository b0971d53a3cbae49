// Pauses and the system's tick count.
#pragma once

#include <cstdint>

namespace platform {

void sleep_ms(std::uint32_t milliseconds);

// Gives the rest of the time slice to another thread.
void yield();

// Milliseconds since the system started. It wraps after 49 days, so compare differences only.
std::uint32_t tick_count();

} // namespace platform
