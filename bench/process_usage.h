// What this process holds of the system's memory, descriptors and threads.
#pragma once

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <stdexcept>
#include <string>

namespace bench {

inline constexpr double megabyte = 1e6;

// The number that follows `name` in the kernel's account of this process.
inline double process_status(const std::string& name) {
    std::ifstream status{"/proc/self/status"};
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ':'))
            return std::stod(line.substr(name.size() + 1));
    throw std::runtime_error{"the system does not tell " + name};
}

// Freed memory is given back first, so that it neither counts nor can be used again unnoticed.
inline double resident_bytes() {
    malloc_trim(0);
    return process_status("VmRSS") * 1024;
}

// From now on the allocator keeps large blocks for their next use, instead of giving them back to the system.
inline void keep_freed_memory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
}

inline double heap_bytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

inline double descriptors_and_threads() {
    const auto descriptors = std::distance(std::filesystem::directory_iterator{"/proc/self/fd"}, {});
    return static_cast<double>(descriptors) + process_status("Threads");
}

} // namespace bench
