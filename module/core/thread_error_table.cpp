#include "module/core/thread_error_table.h"

#include <atomic>

namespace svpcdig {

failure failure::now(std::int32_t code) {
    static std::atomic<std::uint64_t> failures{0};
    return {.code = code, .serial = ++failures};
}

void thread_error_table::set(std::int32_t code) {
    const std::scoped_lock guard{lock_};
    failure& entry = entries_[std::this_thread::get_id()];
    if (code == 0)
        entry.code = 0;
    else
        entry = failure::now(code);
}

failure thread_error_table::get() const {
    const std::scoped_lock guard{lock_};
    const auto entry = entries_.find(std::this_thread::get_id());
    return entry == entries_.end() ? failure{} : entry->second;
}

} // namespace svpcdig
