// The flushed file on Linux.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool output_file::create(const std::string& path) {
    close();
    // A failed open gives -1, the same value as `closed`, so is_open() reports the outcome.
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, DEFFILEMODE);
    return is_open();
}

void output_file::close() {
    if (is_open())
        ::close(static_cast<int>(handle_));
    handle_ = closed;
}

bool output_file::write(std::string_view bytes) {
    const auto file = static_cast<int>(handle_);
    if (::write(file, bytes.data(), bytes.size()) != std::ssize(bytes))
        return false;
    // Written data may still sit in the system's cache; waiting here makes each call as slow as
    // the disk.
    fdatasync(file);
    return true;
}

} // namespace platform
