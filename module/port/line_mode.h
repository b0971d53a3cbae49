// The text of the "comm.mode" setting.
#pragma once

#include "platform/serial_device.h"

#include <optional>
#include <string_view>

namespace svpcdig {

// "96,n,8,1": hundreds of baud, parity letter, data bits, stop bits. Nothing unless all four are there.
std::optional<platform::line_settings> parse_line_mode(std::string_view text);

} // namespace svpcdig
