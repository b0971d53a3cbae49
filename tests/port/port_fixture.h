// What the port's tests share: a port with its settings and errors, watchers of it, and a reader of its log.
#pragma once

#include "module/port/commport_serial.h"
#include "tests/support/private_registry.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

namespace port_test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Remembers its calls, and may do more in them. Watchers of different `Id` have different functions.
template <int Id = 0>
class watcher {
public:
    watcher() { gate.set(); }

    port_callback entry() { return {0, gate.handle(), function, this}; }

    std::vector<std::pair<int, std::string>> take_calls() {
        const std::lock_guard guard{lock_};
        return std::exchange(calls_, {});
    }

    platform::event gate{platform::reset_mode::manual};
    std::function<void(int port_event, std::string_view data)> also = [](int, std::string_view) {};

private:
    static void SIVO_CALL function(std::int32_t port_event, const void* data, std::int32_t length,
                                   void* user) {
        auto& self = *static_cast<watcher*>(user);
        EXPECT_EQ(data == nullptr, port_event == SIVO_PORT_CLOSED || port_event == SIVO_PORT_DESTROYED);
        const std::string_view bytes{static_cast<const char*>(data), static_cast<std::size_t>(length)};
        {
            const std::lock_guard guard{self.lock_};
            self.calls_.emplace_back(port_event, bytes);
        }
        self.also(port_event, bytes);
    }

    std::mutex lock_;
    std::vector<std::pair<int, std::string>> calls_;
};

struct port_fixture : testing::Test {
    port_fixture() { make_port(svpcdig::commport_serial::default_reply_timeout_ms); }

    void make_port(std::uint32_t reply_timeout_ms) {
        port.emplace(reply_timeout_ms).report_errors_to(&errors);
    }

    void configure(const std::string& name, const std::string& value) {
        platform::registry_key::create(platform::registry_root::current_user, "Lab\\01")
            .value()
            .write_string(name, value);
        const svpcdig::registry_path path{"Lab"};
        port->configure(0, &path);
    }

    int add(std::vector<port_callback> entries) { return change(SIVO_EXT_ADD_CALLBACKS, entries); }
    int remove(std::vector<port_callback> entries) { return change(SIVO_EXT_REMOVE_CALLBACKS, entries); }
    int change(int command, std::vector<port_callback>& entries) {
        return port->extended(command, entries.data(),
                              static_cast<int>(entries.size() * sizeof(port_callback)));
    }

    std::int32_t take_error() {
        const std::int32_t code = errors.get().code;
        errors.set(0);
        return code;
    }

    support::private_registry registry;
    svpcdig::thread_error_table errors;
    watcher<1> first;
    watcher<2> second;
    std::optional<svpcdig::commport_serial> port; // last, since it calls the watchers as it goes
};

struct log_entry {
    std::uint32_t sequence, direction;
    std::string data;

    bool operator==(const log_entry&) const = default;
};

inline std::vector<log_entry> parse_log(const std::string& file) {
    std::vector<log_entry> entries;
    for (std::size_t at = 16; at < file.size();) {
        std::uint32_t words[6] = {};
        file.copy(reinterpret_cast<char*>(words), sizeof words, at);
        entries.push_back({words[1], words[5], file.substr(at + 28, words[0] - 32)});
        at += std::max(words[0], 32u);
    }
    return entries;
}

} // namespace port_test
