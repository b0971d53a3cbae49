// The last error of each calling thread, and the base of everything that reports into it.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace svpcdig {

// An error code, and when it was stored: of two failures the one with the higher serial is the newer.
struct failure {
    std::int32_t code = 0;
    std::uint64_t serial = 0;

    static failure now(std::int32_t code);
};

class thread_error_table {
public:
    // Stores a code for the calling thread. It stays until that thread stores another; 0 clears it.
    void set(std::int32_t code);
    failure get() const;

private:
    mutable std::mutex lock_;
    std::unordered_map<std::thread::id, failure> entries_;
};

class error_reporter {
public:
    void report_errors_to(thread_error_table* table) { error_table_ = table; }

    // Answers false, so that a failing operation can end with `return set_error(code)`.
    bool set_error(std::int32_t code) const {
        if (error_table_)
            error_table_->set(code);
        return false;
    }

private:
    thread_error_table* error_table_ = nullptr;
};

} // namespace svpcdig
