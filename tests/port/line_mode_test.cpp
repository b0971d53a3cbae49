// The "comm.mode" text.
#include "module/port/line_mode.h"

#include <gtest/gtest.h>

using platform::parity;
using platform::stop_bits;

TEST(LineMode, NeedsFourFieldsAndForgivesOddOnes) {
    const std::pair<const char*, std::optional<platform::line_settings>> cases[] = {
        {"192,e,7,2", {{19200, 7, parity::even, stop_bits::two}}},
        {"1152,O,5,1.5", {{115200, 5, parity::odd, stop_bits::one_and_a_half}}},
        {" +96,m, 8, 2.0 and more", {{9600, 8, parity::mark, stop_bits::two}}},
        {"96, ,8,1", {{9600, 8, parity::space, stop_bits::one}}},
        {"96,x,8,1.2", {{9600, 8, parity::none, stop_bits::one}}},
        {"96,n,8", {}},
        {"96,n,8,", {}},
        {"96, n,8,1", {}},
        {"96,", {}},
        {"99999999999,n,8,1", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(svpcdig::parse_line_mode(text), expected) << text;
}
