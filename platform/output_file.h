// A file whose every write reaches the disk, so that it tells what happened up to a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class output_file {
public:
    output_file() = default;
    ~output_file() { close(); }
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // Replaces an existing file. Others may read it while it is open.
    bool create(const std::string& path);
    void close();
    bool is_open() const { return handle_ != closed; }

    // False unless all the bytes were written.
    bool write(std::string_view bytes);

private:
    static constexpr std::intptr_t closed = -1;
    std::intptr_t handle_ = closed;
};

} // namespace platform
