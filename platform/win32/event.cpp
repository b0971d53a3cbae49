// Events and waits on Windows.
#include "platform/event.h"

#include <windows.h>

namespace platform {

static_assert(wait_forever == INFINITE);

wait_result wait_any(std::span<const wait_handle> handles, std::uint32_t timeout_ms) {
    const DWORD count = handles.size();
    const DWORD outcome = WaitForMultipleObjects(count, handles.data(), FALSE, timeout_ms);
    if (outcome - WAIT_OBJECT_0 < count)
        return {wait_status::signalled, outcome - WAIT_OBJECT_0};
    if (outcome - WAIT_ABANDONED_0 < count)
        return {wait_status::abandoned, outcome - WAIT_ABANDONED_0};
    return {outcome == WAIT_TIMEOUT ? wait_status::timed_out : wait_status::failed};
}

event::event(reset_mode mode) : handle_(CreateEventA(nullptr, mode == reset_mode::manual, FALSE, nullptr)) {}

event::~event() {
    if (handle_)
        CloseHandle(handle_);
}

void event::set() {
    SetEvent(handle_);
}

void event::reset() {
    ResetEvent(handle_);
}

} // namespace platform
