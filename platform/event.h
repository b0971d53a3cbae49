// Events, and waiting for the first of several handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace platform {

// Ours or a caller's: on Windows any waitable HANDLE, on Linux the handle of an `event` made anywhere in
// the process.
using wait_handle = void*;

inline constexpr std::uint32_t wait_forever = 0xFFFFFFFF;

enum class wait_status {
    signalled,
    timed_out,
    abandoned, // a Windows mutex whose owner ended without releasing it
    failed,    // one of the handles is not waitable
};

struct wait_result {
    wait_status status;
    std::size_t index = 0; // the handle that was signalled or abandoned
};

// Of several signalled handles the first in the list wins, and only that one is consumed.
wait_result wait_any(std::span<const wait_handle> handles, std::uint32_t timeout_ms);

inline wait_result wait_any(std::initializer_list<wait_handle> handles, std::uint32_t timeout_ms) {
    return wait_any(std::span{handles.begin(), handles.size()}, timeout_ms);
}

inline wait_status wait_one(wait_handle handle, std::uint32_t timeout_ms) {
    return wait_any({handle}, timeout_ms).status;
}

enum class reset_mode {
    manual,    // stays set until reset
    automatic, // the wait that sees it resets it
};

// Begins not set. If the system has no event to give, every wait for it fails.
class event {
public:
    explicit event(reset_mode mode);
    ~event();
    event(const event&) = delete;
    event& operator=(const event&) = delete;

    void set();
    void reset();

    bool wait(std::uint32_t timeout_ms = wait_forever) const {
        return wait_one(handle_, timeout_ms) == wait_status::signalled;
    }
    // A wait of no time, so it consumes an automatic event.
    bool is_set() const { return wait(0); }

    wait_handle handle() const { return handle_; }

private:
    wait_handle handle_;
};

} // namespace platform
