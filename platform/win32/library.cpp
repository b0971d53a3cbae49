// Loading DLLs, and finding our own.
#include "platform/library.h"

#include <cstdint>
#include <windows.h>
#include <xmmintrin.h>

namespace platform {
namespace {

// Some run-time libraries set their own precision and exception masks when their DLL starts.
class floating_point_keeper {
public:
    floating_point_keeper() { asm volatile("fnstcw %0" : "=m"(x87_control_)); }
    ~floating_point_keeper() {
        // A pending exception would fire as soon as the restored control word unmasks it.
        asm volatile("fnclex; fldcw %0" : : "m"(x87_control_));
        _mm_setcsr(sse_control_);
    }

private:
    std::uint16_t x87_control_ = 0;
    unsigned sse_control_ = _mm_getcsr();
};

} // namespace

bool library::load(const std::string& name) {
    unload();
    const floating_point_keeper keeper;
    const UINT error_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    handle_ = LoadLibraryA(name.c_str());
    SetErrorMode(error_mode);
    return loaded();
}

void library::unload() {
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

library::any_function library::entry_point(const char* name) const {
    return handle_ ? reinterpret_cast<any_function>(GetProcAddress(static_cast<HMODULE>(handle_), name))
                   : nullptr;
}

void* own_module_handle() {
    static const char in_this_module = 0;
    HMODULE own = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &in_this_module, &own);
    return own;
}

void keep_own_library_loaded() {
    HMODULE own = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       static_cast<const char*>(own_module_handle()), &own);
}

std::string own_file_name() {
    std::string path(MAX_PATH, '\0');
    const DWORD length =
        GetModuleFileNameA(static_cast<HMODULE>(own_module_handle()), path.data(), path.size());
    // A name that filled the room was cut, and would lead to another file.
    path.resize(length < path.size() ? length : 0);
    return path;
}

std::optional<std::string> own_resource_string(unsigned id) {
    char text[1024];
    if (!LoadStringA(static_cast<HINSTANCE>(own_module_handle()), id, text, sizeof text))
        return std::nullopt;
    return text;
}

} // namespace platform
