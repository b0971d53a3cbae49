// Cameras that expose for a count of lines or frames take the fewest counts that last the time asked for.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// A time that differs from that of a count by a millionth of a millionth of itself is no rounding error
// but a real fraction of a line: below, the count reaches it; above, it takes one count more.
TEST(CountTimes, ATimeJustBeyondACountTakesTheNext) {
    struct outcome_of_time {
        std::string sent;
        double read_back;
    };
    const struct {
        const char* model;
        standin::camera_values values;
        double time; // of a count
        outcome_of_time below, above;
    } rows[] = {
        // 132.1 us and 9 lines of 106.9 us; one line more.
        {"K2315-31", {}, 1094.2e-6, {"NMD S; SHT 10", 1094.2e-6}, {"NMD S; SHT 11", 1201.1e-6}},
        // Five frames of 111.2 ms; six.
        {"K2315-31", {}, 0.556, {"NMD F; FBL 5", 0.556}, {"NMD F; FBL 6", 0.6672}},
        // Four frames of 31.91667 ms at high speed; five.
        {"K6204-71", {}, 0.12766668, {"AET 4", 0.12766668}, {"AET 5", 0.15958335}},
        // 1012 counts of 30 us, two of 2.125 us and 31 of 30 us; one of 30 us more. The camera is told the
        // time of the count, to the microsecond.
        {"K6917-01",
         {{"AMD", "E"}, {"SMD", "S"}, {"SPX", "1"}},
         0.03129425,
         {"AET 0.031294", 0.03129425},
         {"AET 0.031324", 0.03132425}},
        // 23.375 us and 96 lines of 104.5 us; 97 lines.
        {"K5561-20",
         {{"%AET", "0.0001,25.5"}},
         0.010055375,
         {"NMD S; MST 96,96,96", 0.010055375},
         {"NMD S; MST 97,97,97", 0.010159875}},
    };
    constexpr double fraction = 1e-12;
    for (const auto& [model, values, time, below, above] : rows) {
        for (const auto& [side, expected] : {std::pair{-fraction, below}, std::pair{fraction, above}}) {
            SCOPED_TRACE(testing::Message() << model << " at " << time << (side < 0 ? " less" : " more")
                                            << " a millionth of a millionth");
            rig rig{model, {.values = values}};
            expect_exposures(rig, {{time * (1 + side), expected.sent, expected.read_back}});
        }
    }
}

} // namespace
} // namespace support
