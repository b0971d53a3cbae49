// An RS-232 line without flow control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Both are numbered as the Windows driver numbers them.
enum class parity : std::uint8_t { none, odd, even, mark, space };
enum class stop_bits : std::uint8_t { one, one_and_a_half, two };

struct line_settings {
    std::uint32_t baud_rate = 9600;
    std::uint8_t data_bits = 8;
    platform::parity parity = parity::none;
    platform::stop_bits stop_bits = stop_bits::one;

    bool operator==(const line_settings&) const = default;
};

// One thread may `read` while another writes or closes; no other calls may overlap.
class serial_device {
public:
    serial_device();
    ~serial_device();
    serial_device(const serial_device&) = delete;
    serial_device& operator=(const serial_device&) = delete;

    // Takes the device for this process alone.
    // On Linux the name "COM1" leads to the terminal device in the environment variable SIVO_COM1, and so
    // on; a name that begins with '/' is the device itself.
    bool open(const std::string& name);
    // Empties the queues, applies the settings and raises DTR.
    bool set_up(const line_settings& settings);
    // Both steps; the device is closed again if the second fails.
    bool open(const std::string& name, const line_settings& settings) {
        if (open(name) && !set_up(settings))
            close();
        return is_open();
    }
    // Drops DTR, and ends a waiting `read`.
    void close();
    bool is_open() const;

    // Waits for bytes and gives their count, which may be 0. Nothing once the device is closed or gone.
    std::optional<std::size_t> read(std::span<char> buffer);
    // The count of bytes that the driver took, which may be short. Nothing when it failed or took too long.
    std::optional<std::size_t> write(std::string_view bytes, std::uint32_t timeout_ms);

    // The number by which the system knows the open device.
    std::uint32_t handle_value() const;

private:
    struct native;
    std::unique_ptr<native> native_;
};

} // namespace platform
