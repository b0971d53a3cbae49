// The typed registry values, on top of each system's raw ones.
#include "platform/registry.h"

#include <cstring>

namespace platform {
namespace {

// Both type and size must match, so a binary value of 4 bytes does not read as a double.
template <class Number>
std::optional<Number> as_number(const std::optional<registry_value>& value, registry_type type) {
    if (!value || value->type != type || value->bytes.size() != sizeof(Number))
        return std::nullopt;
    Number number;
    // Copied because the string's bytes need not be aligned for a Number.
    std::memcpy(&number, value->bytes.data(), sizeof number);
    return number;
}

// Stores the number as it lies in memory, the form that as_number() copies back. On a
// little-endian machine the dword 1 becomes the bytes 01 00 00 00.
template <class Number>
std::string bytes_of(const Number& number) {
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

} // namespace

// The bytes "abc" followed by two NULs give "abc"; without any NUL, find returns npos and the
// whole text is kept.
std::optional<std::string> registry_key::read_string(const std::string& name) const {
    const auto value = read(name);
    if (!value || value->type != registry_type::string)
        return std::nullopt;
    // Whoever stored the text may have left out the NUL, or added more after it.
    return value->bytes.substr(0, value->bytes.find('\0'));
}

std::optional<std::int32_t> registry_key::read_dword(const std::string& name) const {
    return as_number<std::int32_t>(read(name), registry_type::dword);
}

std::optional<double> registry_key::read_double(const std::string& name) const {
    return as_number<double>(read(name), registry_type::binary);
}

bool registry_key::write_string(const std::string& name, std::string_view text) const {
    // The NUL is part of the stored bytes, so "ab" takes 3. A NUL inside the text is stored as
    // well, but read_string() stops at it.
    return write(name, {registry_type::string, std::string{text} + '\0'});
}

bool registry_key::write_dword(const std::string& name, std::int32_t number) const {
    return write(name, {registry_type::dword, bytes_of(number)});
}

bool registry_key::write_double(const std::string& name, double number) const {
    // Must use the same type that read_double() asks for, or the number would read as nothing.
    return write(name, {registry_type::binary, bytes_of(number)});
}

} // namespace platform
