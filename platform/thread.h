// A worker thread that keeps its own library loaded while it runs.
#pragma once

#include "platform/event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

enum class thread_priority {
    normal,
    highest, // Linux grants no such favour to an ordinary user, and runs the thread as `normal`
};

// From `start` to a successful `join` the thread holds a reference to the library that contains it, so a
// host that frees the library meanwhile does not pull the code from under it.
class thread {
public:
    thread();
    // Waits for the thread, unless a join has given up on it before: then it runs on, and the library stays.
    ~thread();
    thread(const thread&) = delete;
    thread& operator=(const thread&) = delete;

    // Fails when the system refuses, or while an earlier thread has not been joined. An exception that
    // leaves `body` ends the thread, not the host.
    bool start(std::function<void()> body, thread_priority priority = thread_priority::normal);

    // True when no thread is left, also if none was started. After false the join may be tried again.
    // A thread that joins itself gets false at once.
    bool join(std::uint32_t timeout_ms = wait_forever);

    // Started and not yet joined.
    bool joinable() const { return running_ != nullptr; }

private:
    struct native;
    std::unique_ptr<native> running_;
};

} // namespace platform
