// The Windows registry. On Linux it is the file named by the environment variable SIVO_REGISTRY, or else
// ~/.sivo-registry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class registry_root { classes_root, current_user, local_machine, users, current_config };

// Numbered as Windows numbers them; a value may have any other type too.
enum class registry_type : std::uint32_t { string = 1, expandable_string = 2, binary = 3, dword = 4 };

struct registry_value {
    registry_type type;
    std::string bytes; // as stored, so a text normally ends in a NUL

    bool operator==(const registry_value&) const = default;
};

// An open key. Paths are separated by backslashes and do not begin with one; paths and names ignore case.
class registry_key {
public:
    // For reading only; nothing when the key is missing.
    static std::optional<registry_key> open(registry_root root, const std::string& path);
    // For reading and writing; the key and those above it are made when missing.
    static std::optional<registry_key> create(registry_root root, const std::string& path);

    std::optional<registry_value> read(const std::string& name) const;
    bool write(const std::string& name, const registry_value& value) const;

    // A value of another type, or a number of another size, reads as nothing.
    std::optional<std::string> read_string(const std::string& name) const;
    std::optional<std::int32_t> read_dword(const std::string& name) const;
    std::optional<double> read_double(const std::string& name) const;

    bool write_string(const std::string& name, std::string_view text) const;
    bool write_dword(const std::string& name, std::int32_t number) const;
    // The registry has no type for reals: a double is a binary value of 8 bytes.
    bool write_double(const std::string& name, double number) const;

private:
    struct native;
    explicit registry_key(std::shared_ptr<const native> key) : native_(std::move(key)) {}

    std::shared_ptr<const native> native_;
};

} // namespace platform
