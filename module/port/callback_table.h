// The clients that watch a port's traffic.
#pragma once

#include <sivo/extended.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace svpcdig {

// Any thread may use it, also from within a callback: no lock is held while a client's code runs.
class callback_table {
public:
    static constexpr std::size_t capacity = 16;

    // False when the table is full.
    bool add(const port_callback& callback);

    // Once this has succeeded no other thread is in that call any more, so the client may free what it uses.
    // Fails, and leaves the entry, when such a call does not end; fails too for an unknown function.
    bool remove(port_callback_function function);

    // Calls the entries from the highest down. False when a gate that is not signalled stopped it.
    bool notify(std::int32_t port_event, std::string_view data = {});

private:
    struct entry {
        port_callback callback{};
        bool leaving = false; // a removal waits for it, so it gets no new calls
        std::vector<std::thread::id> callers;
    };
    class call_in_progress;

    std::mutex lock_;
    std::condition_variable call_ended_;
    std::array<entry, capacity> entries_;
};

} // namespace svpcdig
