// File descriptors: an owner for one, and a wait for several.
#pragma once

#include "platform/event.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace platform {

class descriptor {
public:
    explicit descriptor(int number = -1) : number_(number) {}
    ~descriptor() { reset(); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;

    void reset(int number = -1) {
        if (valid())
            ::close(number_);
        number_ = number;
    }
    int get() const { return number_; }
    bool valid() const { return number_ >= 0; }

private:
    int number_;
};

// One time-out for a series of polls, which signals do not cut short.
class deadline {
public:
    explicit deadline(std::uint32_t timeout_ms)
        : never_(timeout_ms == wait_forever), end_(clock::now() + std::chrono::milliseconds{timeout_ms}) {}

    // The number of descriptors that are ready: 0 when the time is up, negative on failure.
    int poll(std::span<pollfd> watched) const {
        for (;;) {
            const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(end_ - clock::now()).count();
            const int slice_ms = never_ ? -1 : static_cast<int>(std::clamp<long>(left_ms, 0, INT_MAX));
            const int ready = ::poll(watched.data(), watched.size(), slice_ms);
            const bool go_on = ready < 0 ? errno == EINTR : ready == 0 && left_ms > slice_ms;
            if (!go_on)
                return ready;
        }
    }

private:
    using clock = std::chrono::steady_clock;
    bool never_;
    clock::time_point end_;
};

// The descriptor that is readable while the event is set; negative for what is no event's handle.
int descriptor_of(wait_handle handle);

} // namespace platform
