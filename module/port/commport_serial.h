// The command link over RS-232, with a thread that collects what the camera sends.
#pragma once

#include "module/port/callback_table.h"
#include "module/port/commlog.h"
#include "module/port/commport.h"
#include "platform/event.h"
#include "platform/serial_device.h"
#include "platform/thread.h"

#include <mutex>

namespace svpcdig {

// Adding and removing callbacks through `extended` may overlap any other call, and may come from a callback.
class commport_serial final : public commport {
public:
    static constexpr std::uint32_t default_reply_timeout_ms = 20000;

    commport_serial() = default;
    explicit commport_serial(std::uint32_t reply_timeout_ms) : reply_timeout_ms_(reply_timeout_ms) {}
    ~commport_serial() override;

    void configure(int slot_index, const registry_path* registry) override;
    bool open() override;
    void close() override;

    bool write(std::string_view bytes) override;
    std::string read_line(std::size_t length) override;

    std::string get_port_name() const override { return port_name_; }
    std::int32_t extended(std::int32_t command, void* param, std::int32_t size) override;

private:
    bool start_reader();
    void read_until_closed();
    void on_receive(std::string_view chunk);
    std::optional<std::string> take_line();
    bool send(std::string_view bytes);
    void notify_callbacks(std::int32_t port_event, std::string_view data = {});

    bool write_for_client(const void* record);
    bool add_callbacks(const void* entries, std::int32_t size);
    bool remove_callbacks(const void* entries, std::int32_t size);

    std::string port_name_ = "COM1";
    std::string mode_text_ = "96,n,8,1";
    std::string log_path_;
    platform::line_settings line_settings_; // those of the last mode text that made sense
    std::uint32_t reply_timeout_ms_ = default_reply_timeout_ms;

    platform::serial_device device_;
    callback_table callbacks_;

    std::mutex port_lock_; // guards the next two
    std::string receive_buffer_;
    commlog log_;

    platform::event line_event_{platform::reset_mode::automatic};
    platform::event reader_ended_{platform::reset_mode::manual};
    platform::thread reader_thread_;
};

} // namespace svpcdig
