// Worker threads on Windows.
#include "platform/thread.h"

#include "platform/library.h"

#include <process.h>
#include <windows.h>

namespace platform {
namespace {

using thread_body = std::function<void()>;

unsigned __stdcall run(void* argument) {
    const std::unique_ptr<thread_body> body{static_cast<thread_body*>(argument)};
    try {
        (*body)();
    } catch (...) {
    }
    return 0;
}

} // namespace

struct thread::native {
    HANDLE handle = nullptr;
    unsigned id = 0;
    HMODULE own_library = nullptr;
    bool given_up = false;

    ~native() {
        if (handle)
            CloseHandle(handle);
    }
};

thread::thread() = default;

thread::~thread() {
    if (running_ && !running_->given_up)
        join();
}

bool thread::start(std::function<void()> body, thread_priority priority) {
    if (running_)
        return false;
    auto started = std::make_unique<native>();
    auto argument = std::make_unique<thread_body>(std::move(body));
    started->handle = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, run, argument.get(), CREATE_SUSPENDED, &started->id));
    if (!started->handle)
        return false;
    static_cast<void>(argument.release()); // the thread's from here on

    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<const char*>(own_module_handle()),
                       &started->own_library);
    if (priority == thread_priority::highest)
        SetThreadPriority(started->handle, THREAD_PRIORITY_HIGHEST);
    running_ = std::move(started);
    ResumeThread(running_->handle);
    return true;
}

bool thread::join(std::uint32_t timeout_ms) {
    if (!running_)
        return true;
    if (running_->id == GetCurrentThreadId() ||
        wait_one(running_->handle, timeout_ms) != wait_status::signalled) {
        running_->given_up = true;
        return false;
    }
    FreeLibrary(running_->own_library);
    running_.reset();
    return true;
}

} // namespace platform
