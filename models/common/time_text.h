// The notations in which cameras take an exposure time.
#pragma once

#include "module/camera/command_table.h"

namespace svpcdig {

extern const time_notation rounded_milliseconds; // 0.0016 s is "0:0.002"
extern const time_notation cut_milliseconds;     // 0.0016 s is "0:0.001"
extern const time_notation cut_microseconds;     // 0.0016 s is "0:0.001600", and 0.25 s "0:0.250"
extern const time_notation unit_suffixed;        // "2M", "5S", "250MS", "50US", or else "1:5.500"

// Like cut_microseconds, but any fraction of a millisecond brings the last three digits, even "000".
std::optional<std::string> channel_time_text(double seconds);

} // namespace svpcdig
