#include "module/port/commport_serial.h"

#include "module/port/line_mode.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace svpcdig {
namespace {

constexpr char end_of_line = '\r';
constexpr std::size_t receive_capacity = 4096;
constexpr std::uint32_t write_timeout_ms = 1000;
constexpr std::uint32_t reader_end_timeout_ms = 1000;

// The room for each setting, with its NUL.
constexpr std::size_t port_name_room = 32;
constexpr std::size_t mode_text_room = 32;
constexpr std::size_t log_path_room = 260;

// A copy, since a client's array may lie at any alignment. Nothing when it cannot be a list of callbacks.
std::optional<std::vector<port_callback>> read_callbacks(const void* entries, std::int32_t size) {
    const std::size_t count = static_cast<std::size_t>(size) / sizeof(port_callback);
    if (!entries || size < 0 || count > callback_table::capacity)
        return std::nullopt;
    std::vector<port_callback> callbacks(count);
    if (count > 0)
        std::memcpy(callbacks.data(), entries, count * sizeof(port_callback));
    return callbacks;
}

} // namespace

commport_serial::~commport_serial() {
    report_errors_to(nullptr); // the slot may have gone first
    close();
    reader_thread_.join();
    notify_callbacks(SIVO_PORT_DESTROYED);
}

void commport_serial::configure(int slot_index, const registry_path* registry) {
    port_name_ = default_port_name(slot_index);
    if (!registry)
        return;
    const std::string key = registry_path::numbered_key(slot_index);
    port_name_ = registry->read_string(key, "comm.port", port_name_room, port_name_);
    mode_text_ = registry->read_string(key, "comm.mode", mode_text_room, mode_text_);
    log_path_ = registry->read_string(key, "comm.log", log_path_room);
}

bool commport_serial::open() {
    line_settings_ = parse_line_mode(mode_text_).value_or(line_settings_);
    if (device_.is_open())
        return set_error(SIVO_ERR_INVALID_HANDLE);
    // A client's callback may have held up the last reader beyond the close.
    if (!reader_thread_.join(0))
        return set_error(SIVO_ERR_BUSY);

    if (device_.open(port_name_) && device_.set_up(line_settings_) && start_reader())
        return true;
    close();
    return set_error(SIVO_ERR_OPEN_FAILED);
}

bool commport_serial::start_reader() {
    // The log comes first, so that it misses nothing.
    if (!log_path_.empty())
        log_.open(log_path_, device_.handle_value());
    reader_ended_.reset();
    return reader_thread_.start([this] { read_until_closed(); });
}

void commport_serial::close() {
    if (!device_.is_open())
        return;
    device_.close();
    reader_thread_.join(reader_end_timeout_ms);
    {
        const std::lock_guard guard{port_lock_};
        log_.close();
    }
    notify_callbacks(SIVO_PORT_CLOSED);
}

void commport_serial::read_until_closed() {
    std::array<char, receive_capacity> chunk;
    while (const auto count = device_.read(chunk)) {
        if (*count > 0)
            on_receive({chunk.data(), *count});
        else
            platform::sleep_ms(1); // an unplugged adapter may answer so without end
    }
    reader_ended_.set();
}

void commport_serial::on_receive(std::string_view chunk) {
    {
        const std::lock_guard guard{port_lock_};
        log_.record(commlog::direction::received, chunk);
        receive_buffer_ += chunk;
        if (receive_buffer_.size() > receive_capacity)
            receive_buffer_.erase(0, receive_buffer_.size() - receive_capacity);
    }
    if (chunk.find(end_of_line) != std::string_view::npos)
        line_event_.set();
    notify_callbacks(SIVO_PORT_RECEIVED, chunk);
}

std::string commport_serial::read_line(std::size_t length) {
    const std::uint32_t start = platform::tick_count();
    for (bool more_may_come = device_.is_open();;) {
        if (const auto line = take_line())
            return line->substr(0, length);
        const std::uint32_t waited_ms = platform::tick_count() - start;
        if (!more_may_come || waited_ms >= reply_timeout_ms_)
            return {};
        // The event may stem from a line that is already taken or discarded, so only the buffer counts.
        const auto woken =
            platform::wait_any({line_event_.handle(), reader_ended_.handle()}, reply_timeout_ms_ - waited_ms);
        more_may_come = woken.status == platform::wait_status::signalled && woken.index == 0;
    }
}

std::optional<std::string> commport_serial::take_line() {
    const std::lock_guard guard{port_lock_};
    const std::size_t end = receive_buffer_.find(end_of_line);
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = receive_buffer_.substr(0, end);
    receive_buffer_.erase(0, end + 1);
    return line;
}

bool commport_serial::write(std::string_view bytes) {
    if (!device_.is_open())
        return set_error(SIVO_ERR_INVALID_HANDLE);
    {
        // Before sending, because a quick camera answers before the driver reports the write complete.
        const std::lock_guard guard{port_lock_};
        receive_buffer_.clear();
    }
    if (!send(bytes))
        return set_error(SIVO_ERR_WRITE_CAMERA_FAILED);
    notify_callbacks(SIVO_PORT_SENT, bytes);
    return true;
}

bool commport_serial::send(std::string_view bytes) {
    std::uint32_t last_progress = platform::tick_count();
    while (!bytes.empty()) {
        // Held across the write, so that the log never shows a reply before its command.
        const std::lock_guard guard{port_lock_};
        const auto count = device_.write(bytes, write_timeout_ms);
        if (!count)
            return false;
        log_.record(commlog::direction::sent, bytes.substr(0, *count));
        bytes.remove_prefix(*count);

        // On a blocked line the driver's own time-out completes write after write with nothing sent.
        if (*count > 0)
            last_progress = platform::tick_count();
        else if (platform::tick_count() - last_progress >= write_timeout_ms)
            return false;
    }
    return true;
}

void commport_serial::notify_callbacks(std::int32_t port_event, std::string_view data) {
    if (!callbacks_.notify(port_event, data))
        set_error(SIVO_ERR_BUSY);
}

std::int32_t commport_serial::extended(std::int32_t command, void* param, std::int32_t size) {
    switch (command) {
    case SIVO_EXT_PORT_WRITE: return write_for_client(param);
    case SIVO_EXT_ADD_CALLBACKS: return add_callbacks(param, size);
    case SIVO_EXT_REMOVE_CALLBACKS: return remove_callbacks(param, size);
    default: return commport::extended(command, param, size);
    }
}

bool commport_serial::write_for_client(const void* record) {
    port_write_record request{};
    if (record)
        std::memcpy(&request, record, sizeof request);
    if (!request.bytes || request.count < 0)
        return set_error(SIVO_ERR_INVALID_PARAMETER);
    return write({static_cast<const char*>(request.bytes), static_cast<std::size_t>(request.count)});
}

// In both of these, the entries before one that fails stay done.
bool commport_serial::add_callbacks(const void* entries, std::int32_t size) {
    const auto callbacks = read_callbacks(entries, size);
    const bool added =
        callbacks && (callbacks->empty() || callbacks->front().gate) &&
        std::ranges::all_of(*callbacks, [this](const auto& each) { return callbacks_.add(each); });
    return added || set_error(SIVO_ERR_BUSY);
}

bool commport_serial::remove_callbacks(const void* entries, std::int32_t size) {
    const auto callbacks = read_callbacks(entries, size);
    const bool removed = callbacks && std::ranges::all_of(*callbacks, [this](const auto& each) {
                             return callbacks_.remove(each.function);
                         });
    return removed || set_error(SIVO_ERR_BUSY);
}

} // namespace svpcdig
