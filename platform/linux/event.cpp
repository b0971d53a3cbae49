// Events on Linux. A handle is no pointer but the number of an eventfd with a tag, so it means the same in
// every library of the process, and a wrong one fails as it does on Windows instead of crashing.
#include "platform/event.h"

#include "platform/linux/descriptor.h"

#include <array>
#include <sys/eventfd.h>
#include <sys/uio.h>

namespace platform {
namespace {

constexpr std::size_t most_handles = 64; // as on Windows
constexpr int tag_shift = 32;
constexpr std::uintptr_t manual_tag = 0xE7E0;
constexpr std::uintptr_t automatic_tag = 0xE7E1;

std::uintptr_t tag_of(wait_handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle) >> tag_shift;
}

wait_handle make_handle(reset_mode mode) {
    const auto number = static_cast<std::uint32_t>(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    const std::uintptr_t tag = mode == reset_mode::manual ? manual_tag : automatic_tag;
    return reinterpret_cast<wait_handle>(tag << tag_shift | number);
}

bool drain(int number) {
    eventfd_t count = 0;
    return ::read(number, &count, sizeof count) > 0;
}

// False when another waiter was quicker to take an automatic event.
bool claim(wait_handle handle) {
    if (tag_of(handle) == automatic_tag)
        return drain(descriptor_of(handle));
    // The thread sanitizer orders a read after the write that set the event, but not a poll: read nothing.
    [[maybe_unused]] const auto nothing = readv(descriptor_of(handle), nullptr, 0);
    return true;
}

} // namespace

int descriptor_of(wait_handle handle) {
    const bool tagged = tag_of(handle) == manual_tag || tag_of(handle) == automatic_tag;
    return tagged ? static_cast<int>(reinterpret_cast<std::uintptr_t>(handle)) : -1;
}

wait_result wait_any(std::span<const wait_handle> handles, std::uint32_t timeout_ms) {
    std::array<pollfd, most_handles> room{};
    if (handles.empty() || handles.size() > room.size())
        return {wait_status::failed};
    const std::span watched{room.data(), handles.size()};
    std::ranges::transform(handles, watched.begin(), [](wait_handle handle) {
        return pollfd{descriptor_of(handle), POLLIN, 0};
    });
    if (std::ranges::any_of(watched, [](const pollfd& entry) { return entry.fd < 0; }))
        return {wait_status::failed};

    for (const deadline limit{timeout_ms};;) {
        const int ready = limit.poll(watched);
        if (ready == 0)
            return {wait_status::timed_out};
        if (ready < 0 ||
            std::ranges::any_of(watched, [](const pollfd& entry) { return entry.revents & POLLNVAL; }))
            return {wait_status::failed};
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (watched[i].revents && claim(handles[i]))
                return {wait_status::signalled, i};
    }
}

event::event(reset_mode mode) : handle_(make_handle(mode)) {}

event::~event() {
    ::close(descriptor_of(handle_));
}

void event::set() {
    const eventfd_t one = 1;
    [[maybe_unused]] const auto written = ::write(descriptor_of(handle_), &one, sizeof one);
}

void event::reset() {
    drain(descriptor_of(handle_));
}

} // namespace platform
