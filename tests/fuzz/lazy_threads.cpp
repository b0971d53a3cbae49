/*
 * A start only lists the body; begin_threads gives each listed one a real thread, and join runs a
 * body that is still listed on the caller's own thread.
 */
#include "tests/fuzz/lazy_threads.h"

#include "platform/thread.h"

#include <thread>
#include <utility>
#include <vector>

namespace {

struct lazy_thread {
    std::function<void()> body;
    std::thread worker;
};

std::vector<lazy_thread*> not_begun;

} // namespace

void fuzz::begin_threads() {
    // The list is emptied first, so a second call starts nothing twice.
    for (lazy_thread* each : std::exchange(not_begun, {}))
        each->worker = std::thread{each->body};
}

namespace platform {

struct thread::native : lazy_thread {};

thread::thread() = default;

thread::~thread() {
    join();
}

bool thread::start(std::function<void()> body, thread_priority /*priority*/) {
    if (running_)
        return false;
    running_ = std::make_unique<native>();
    running_->body = std::move(body);
    not_begun.push_back(running_.get());
    return true;
}

bool thread::join(std::uint32_t /*timeout_ms*/) {
    if (const auto ending = std::move(running_)) {
        // Erasing also keeps begin_threads from a pointer to an object that ends here.
        if (std::erase(not_begun, ending.get()) > 0)
            ending->body();
        else
            ending->worker.join();
    }
    return true;
}

} // namespace platform
