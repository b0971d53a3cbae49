// Worker threads on Linux.
#include "platform/thread.h"

#include "platform/library.h"

#include <dlfcn.h>
#include <link.h>
#include <system_error>
#include <thread>

namespace platform {

struct thread::native {
    // Shared, because a thread that was given up outlives its owner.
    std::shared_ptr<event> ended = std::make_shared<event>(reset_mode::manual);
    std::thread worker;
    // The extra reference taken in start() and given back by a successful join().
    void* own_library = nullptr;
    bool given_up = false;
};

thread::thread() = default;

thread::~thread() {
    // A std::thread destroyed while still joinable would end the process. The library reference is
    // deliberately left open here, as the detached thread still runs code in it.
    if (running_ && (running_->given_up || !join()))
        running_->worker.detach();
}

bool thread::start(std::function<void()> body, thread_priority /*priority*/) {
    if (running_)
        return false;
    auto started = std::make_unique<native>();
    try {
        started->worker = std::thread{[body = std::move(body), ended = started->ended] {
            try {
                body();
            } catch (...) {
            }
            // Reached after an exception too, so a waiting join always learns that the body is
            // over.
            ended->set();
        }};
    } catch (const std::system_error&) {
        return false;
    }
    // RTLD_NOLOAD loads nothing and just raises the reference count of the library already
    // present.
    started->own_library =
        dlopen(static_cast<const link_map*>(own_module_handle())->l_name, RTLD_NOW | RTLD_NOLOAD);
    running_ = std::move(started);
    return true;
}

bool thread::join(std::uint32_t timeout_ms) {
    if (!running_)
        return true;
    // std::thread has no join with a time-out, so the event is waited for instead. A thread
    // joining itself would wait for its own end, hence the test before it.
    if (running_->worker.get_id() == std::this_thread::get_id() || !running_->ended->wait(timeout_ms)) {
        running_->given_up = true;
        return false;
    }
    // The event is set slightly before the thread ends; this waits for the rest, so that no code
    // of the library is running when its reference goes.
    running_->worker.join();
    if (running_->own_library)
        dlclose(running_->own_library);
    running_.reset();
    return true;
}

} // namespace platform
