// A COM port with overlapped input and output.
#include "platform/serial_device.h"

#include "platform/event.h"

#include <mutex>
#include <windows.h>

namespace platform {
namespace {

constexpr DWORD driver_queue_size = 4096;
constexpr DWORD purge_everything = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
// A pause of this length ends a read, so a reply usually comes in one piece.
constexpr DWORD read_interval_ms = 10;
constexpr DWORD write_ms_per_byte = 2;
constexpr WORD flow_control_limit = 100;
constexpr char xon = 17;
constexpr char xoff = 19;

// Only COM1 to COM9 are reserved names; the higher ports exist in the device namespace alone.
std::string device_path(const std::string& name) {
    constexpr std::string_view com = "COM";
    const bool high_port = name.size() > com.size() + 1 &&
                           _strnicmp(name.c_str(), com.data(), com.size()) == 0 &&
                           name.find_first_not_of("0123456789", com.size()) == std::string::npos;
    return high_port ? R"(\\.\)" + name : name;
}

bool set_line_state(HANDLE port, const line_settings& settings) {
    DCB state{};
    state.DCBlength = sizeof state;
    if (!GetCommState(port, &state))
        return false;
    state.BaudRate = settings.baud_rate;
    state.ByteSize = settings.data_bits;
    state.Parity = static_cast<BYTE>(settings.parity);
    state.StopBits = static_cast<BYTE>(settings.stop_bits);
    state.fBinary = TRUE;
    state.fParity = TRUE;
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDtrControl = DTR_CONTROL_ENABLE;
    state.fRtsControl = RTS_CONTROL_ENABLE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.XonLim = flow_control_limit;
    state.XoffLim = flow_control_limit;
    state.XonChar = xon;
    state.XoffChar = xoff;
    return SetCommState(port, &state);
}

// A virtual port may have no modem signals, and carries commands all the same.
bool raise_dtr(HANDLE port) {
    return EscapeCommFunction(port, SETDTR) || GetLastError() == ERROR_NOT_SUPPORTED;
}

std::optional<std::size_t> transferred(HANDLE port, OVERLAPPED& operation) {
    DWORD count = 0;
    while (!GetOverlappedResult(port, &operation, &count, TRUE))
        if (GetLastError() != ERROR_IO_INCOMPLETE)
            return std::nullopt;
    return count;
}

// The driver uses the record and the caller's buffer until it has confirmed the cancellation.
void cancel(HANDLE port, OVERLAPPED& operation) {
    CancelIo(port);
    transferred(port, operation);
}

} // namespace

struct serial_device::native {
    HANDLE port = INVALID_HANDLE_VALUE;
    event write_done{reset_mode::manual};
    event read_done{reset_mode::automatic};
    event closing{reset_mode::manual};
    // Held throughout a read, so that the handle is never closed, and its number reused, under the reader.
    std::mutex reading;
};

serial_device::serial_device() : native_(std::make_unique<native>()) {}

serial_device::~serial_device() {
    close();
}

bool serial_device::open(const std::string& name) {
    close();
    native_->closing.reset();
    native_->port = CreateFileA(device_path(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    return is_open();
}

bool serial_device::set_up(const line_settings& settings) {
    const HANDLE port = native_->port;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = read_interval_ms;
    timeouts.WriteTotalTimeoutMultiplier = write_ms_per_byte;
    return SetCommMask(port, EV_RXCHAR) && SetupComm(port, driver_queue_size, driver_queue_size) &&
           PurgeComm(port, purge_everything) && SetCommTimeouts(port, &timeouts) &&
           set_line_state(port, settings) && raise_dtr(port);
}

void serial_device::close() {
    if (!is_open())
        return;
    native_->closing.set();
    SetCommMask(native_->port, 0);
    EscapeCommFunction(native_->port, CLRDTR);
    PurgeComm(native_->port, purge_everything);
    const std::lock_guard no_reader{native_->reading};
    CloseHandle(native_->port);
    native_->port = INVALID_HANDLE_VALUE;
}

bool serial_device::is_open() const {
    return native_->port != INVALID_HANDLE_VALUE;
}

std::optional<std::size_t> serial_device::read(std::span<char> buffer) {
    const std::lock_guard reading{native_->reading};
    if (!is_open() || native_->closing.is_set())
        return std::nullopt;

    // A driver may refuse to go on after a framing or parity error until that has been collected.
    DWORD line_errors = 0;
    ClearCommError(native_->port, &line_errors, nullptr);

    OVERLAPPED operation{};
    operation.hEvent = native_->read_done.handle();
    DWORD count = 0;
    if (ReadFile(native_->port, buffer.data(), buffer.size(), &count, &operation))
        return count;
    if (GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    const wait_result woken = wait_any({operation.hEvent, native_->closing.handle()}, wait_forever);
    if (woken.status == wait_status::signalled && woken.index == 0)
        return transferred(native_->port, operation);
    cancel(native_->port, operation);
    return std::nullopt;
}

std::optional<std::size_t> serial_device::write(std::string_view bytes, std::uint32_t timeout_ms) {
    native_->write_done.reset();
    OVERLAPPED operation{};
    operation.hEvent = native_->write_done.handle();
    DWORD count = 0;
    if (WriteFile(native_->port, bytes.data(), bytes.size(), &count, &operation))
        return count;
    if (GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    if (native_->write_done.wait(timeout_ms))
        return transferred(native_->port, operation);
    cancel(native_->port, operation);
    return std::nullopt;
}

std::uint32_t serial_device::handle_value() const {
    return reinterpret_cast<std::uintptr_t>(native_->port);
}

} // namespace platform
