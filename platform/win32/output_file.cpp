// The flushed file on Windows.
#include "platform/output_file.h"

#include <windows.h>

namespace platform {

bool output_file::create(const std::string& path) {
    close();
    handle_ = reinterpret_cast<std::intptr_t>(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                          FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    return is_open();
}

void output_file::close() {
    if (is_open())
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = closed;
}

bool output_file::write(std::string_view bytes) {
    const auto file = reinterpret_cast<HANDLE>(handle_);
    DWORD written = 0;
    if (!is_open() || !WriteFile(file, bytes.data(), bytes.size(), &written, nullptr))
        return false;
    FlushFileBuffers(file);
    return written == bytes.size();
}

} // namespace platform
