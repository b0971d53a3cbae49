// The host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace standin {

extern const std::string_view host_usage;

struct host_options {
    bool help = false;
    bool configure = false;
    std::optional<std::int32_t> exposure_ms;
    std::optional<std::int32_t> binning;
    std::optional<std::int32_t> frames;
    std::string output = "picture";
};

// Throws std::invalid_argument. Of an option that is given twice, the last counts.
host_options parse_host_options(std::span<char* const> arguments);

} // namespace standin
