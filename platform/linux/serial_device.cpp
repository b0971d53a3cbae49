// A terminal device as a serial line.
#include "platform/serial_device.h"

#include "platform/linux/descriptor.h"

#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <termios.h>

namespace platform {
namespace {

std::string device_path(const std::string& name) {
    if (name.starts_with('/'))
        return name;
    const char* path = std::getenv(("SIVO_" + name).c_str());
    return path ? path : "";
}

std::optional<speed_t> speed_of(std::uint32_t baud_rate) {
    constexpr std::pair<std::uint32_t, speed_t> speeds[] = {
        {300, B300},   {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
        {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& [rate, speed] : speeds)
        if (rate == baud_rate)
            return speed;
    return std::nullopt;
}

// Turns the result of a system call into the interface's terms: a positive count stands, "nothing
// just now" or an interrupting signal becomes 0 so that the caller may try again, and an end of
// file or another error becomes nothing.
std::optional<std::size_t> transferred(ssize_t count) {
    if (count > 0)
        return count;
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    return std::nullopt;
}

} // namespace

struct serial_device::native {
    descriptor port;
    // Wakes a reader that waits for bytes. It is manual so that it stays set until the next
    // open().
    event closing{reset_mode::manual};
    // Held throughout a read, so that the descriptor is never closed, and its number reused, under the
    // reader.
    std::mutex reading;
};

serial_device::serial_device() : native_(std::make_unique<native>()) {}

serial_device::~serial_device() = default;

bool serial_device::open(const std::string& name) {
    close();
    // The close() above has set the event; left set, it would end every later read at once.
    native_->closing.reset();
    // O_NOCTTY keeps the line from becoming the process's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier, and a read or write from hanging after its poll.
    native_->port.reset(::open(device_path(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // This also fails when the open did, so one branch serves both. The lock is advisory: it keeps
    // out only those who ask for it too.
    if (flock(native_->port.get(), LOCK_EX | LOCK_NB) != 0)
        close();
    return is_open();
}

bool serial_device::set_up(const line_settings& settings) {
    constexpr unsigned fewest_data_bits = 5;
    constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // Indexed by `parity`, so the order must be none, odd, even, mark, space. With CMSPAR the
    // parity bit is constant, and PARODD makes it a mark.
    constexpr tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD, PARENB | CMSPAR};
    // Unsigned, so that one comparison rejects both ends: 8 data bits give 3, which is CS8, while
    // 4 wraps round to a huge number.
    const unsigned size = settings.data_bits - fewest_data_bits;
    const auto speed = speed_of(settings.baud_rate);
    const int port = native_->port.get();
    termios state{};
    if (!speed || size >= std::size(sizes) || tcgetattr(port, &state) != 0)
        return false;

    // Turns off echo, line editing and character translation, which would alter binary data.
    cfmakeraw(&state);
    // The system raises DTR as the device opens, and HUPCL drops it as the device closes.
    state.c_cflag = CREAD | CLOCAL | HUPCL | sizes[size] | parities[static_cast<int>(settings.parity)] |
                    (settings.stop_bits == stop_bits::one ? 0 : CSTOPB);
    // Must follow the assignment to c_cflag, which on Linux holds the speed bits as well and would
    // wipe them.
    cfsetspeed(&state, *speed);
    // A pseudo-terminal takes the rest, but reports that it has neither parity nor short characters.
    return (tcsetattr(port, TCSANOW, &state) == 0 || errno == EINVAL) && tcflush(port, TCIOFLUSH) == 0;
}

void serial_device::close() {
    // The event has to come before the lock: a waiting reader holds the mutex, and without being
    // woken it might never let go.
    native_->closing.set();
    const std::lock_guard no_reader{native_->reading};
    native_->port.reset();
}

bool serial_device::is_open() const {
    return native_->port.valid();
}

std::optional<std::size_t> serial_device::read(std::span<char> buffer) {
    // Taken before the port's number is read, so that close() cannot replace the descriptor
    // between the poll and the read.
    const std::lock_guard reading{native_->reading};
    pollfd watched[] = {{descriptor_of(native_->closing.handle()), POLLIN, 0},
                        {native_->port.get(), POLLIN, 0}};
    // A close wins over bytes that have already arrived, because the first entry is checked before
    // anything is read.
    if (!is_open() || deadline{wait_forever}.poll(watched) < 0 || watched[0].revents)
        return std::nullopt;
    return transferred(::read(native_->port.get(), buffer.data(), buffer.size()));
}

std::optional<std::size_t> serial_device::write(std::string_view bytes, std::uint32_t timeout_ms) {
    pollfd watched[] = {{native_->port.get(), POLLOUT, 0}};
    // Only the wait for room is limited by the time-out; the write after it takes what fits and
    // returns.
    if (!is_open() || deadline{timeout_ms}.poll(watched) <= 0)
        return std::nullopt;
    return transferred(::write(native_->port.get(), bytes.data(), bytes.size()));
}

std::uint32_t serial_device::handle_value() const {
    return static_cast<std::uint32_t>(native_->port.get());
}

} // namespace platform
