#include "module/port/callback_table.h"

#include "platform/event.h"

#include <algorithm>
#include <ranges>

namespace svpcdig {
namespace {

// The callback may itself be waiting for the thread that removes it, so the wait needs an end.
constexpr std::chrono::seconds removal_patience{5};

} // namespace

// Trades the table's lock for a place among the entry's callers, for as long as it lives.
class callback_table::call_in_progress {
public:
    call_in_progress(callback_table& table, entry& called) : table_(table), callers_(called.callers) {
        callers_.push_back(std::this_thread::get_id());
        table_.lock_.unlock();
    }
    ~call_in_progress() {
        table_.lock_.lock();
        callers_.erase(std::ranges::find(callers_, std::this_thread::get_id()));
        table_.call_ended_.notify_all();
    }
    call_in_progress(const call_in_progress&) = delete;
    call_in_progress& operator=(const call_in_progress&) = delete;

private:
    callback_table& table_;
    std::vector<std::thread::id>& callers_;
};

bool callback_table::add(const port_callback& callback) {
    const std::lock_guard guard{lock_};
    const auto vacant =
        std::ranges::find_if(entries_, [](const entry& e) { return !e.callback.function && !e.leaving; });
    if (vacant == entries_.end())
        return false;
    vacant->callback = callback;
    return true;
}

bool callback_table::remove(port_callback_function function) {
    std::unique_lock guard{lock_};
    const auto found = std::ranges::find_if(
        entries_, [&](const entry& e) { return e.callback.function == function && !e.leaving; });
    if (found == entries_.end())
        return false;

    found->leaving = true;
    const bool quiet = call_ended_.wait_for(guard, removal_patience, [&] {
        return std::ranges::count(found->callers, std::this_thread::get_id()) == std::ssize(found->callers);
    });
    found->leaving = false;
    if (quiet)
        found->callback = {};
    return quiet;
}

bool callback_table::notify(std::int32_t port_event, std::string_view data) {
    const std::lock_guard guard{lock_};
    for (entry& watcher : entries_ | std::views::reverse) {
        const port_callback callback = watcher.callback;
        if (!callback.function || watcher.leaving)
            continue;
        const platform::wait_status gate = platform::wait_one(callback.gate, 0);
        if (gate == platform::wait_status::abandoned) {
            watcher.callback = {}; // its owner has died
        } else if (gate == platform::wait_status::signalled) {
            const call_in_progress call{*this, watcher};
            callback.function(port_event, data.data(), static_cast<std::int32_t>(data.size()), callback.user);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace svpcdig
