// The process's current directory.
#pragma once

#include <string>

namespace platform {

// Empty when the system cannot tell.
std::string current_directory();
bool set_current_directory(const std::string& path);

// Makes a directory current for its own lifetime. If that fails, the current one stays.
class scoped_directory {
public:
    explicit scoped_directory(const std::string& path) { set_current_directory(path); }
    ~scoped_directory() { set_current_directory(previous_); }
    scoped_directory(const scoped_directory&) = delete;
    scoped_directory& operator=(const scoped_directory&) = delete;

private:
    std::string previous_ = current_directory();
};

} // namespace platform
