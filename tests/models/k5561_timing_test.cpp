// The K5561's conversions between exposure times and step counts. Times are in microseconds here.
#include "models/timing/k5561_timing.h"

#include <gtest/gtest.h>

namespace svpcdig {
namespace {

constexpr double us = 1e-6;
constexpr vertical_window window{256, 128};
constexpr k5561_readout normal{false, 'N', 1};
constexpr k5561_readout subarray{false, 'A', 1, window};
constexpr k5561_readout three_step_rows{true, 'S', 4};

TEST(K5561Timing, EveryTable) {
    struct sums {
        int steps;
        double frame, last_half; // of the steps, which tells the order of the rows
    };
    const struct {
        k5561_readout mode;
        sums pre12, fw12;
    } tables[] = {
        {normal, {1056, 110352, 55176}, {1052, 109934, 54967}},
        {{false, 'S', 2}, {546, 57057, 28528.5}, {527, 55071.5, 27483.5}},
        {{false, 'S', 4}, {268, 31730, 15865}, {265, 31374.5, 15628}},
        {{false, 'S', 8}, {139, 20279.5, 10066.5}, {133, 19400.5, 9627}},
        {subarray, {249, 20411.904, 9047.989}, {248, 20429, 9029.5}},
        {{false, 'A', 2, window}, {187, 13814.842, 5690.427}, {184, 13713, 5685.5}},
        {{false, 'A', 4, window}, {152, 10820.935, 4344.175}, {151, 10740.5, 4262.5}},
        {{false, 'A', 8, window}, {143, 9736.718, 4064.33}, {133, 9264.5, 3786.5}},
        {{true, 'S', 1}, {3168, 331056, 165528}, {3156, 329802, 164901}},
        {{true, 'S', 2}, {1608, 168036, 84018}, {1581, 165214.5, 82555}},
        {three_step_rows, {804, 87742, 43871}, {795, 86759.5, 43334.5}},
        {{true, 'S', 8}, {417, 49330.5, 24634}, {399, 47197.5, 23567.5}},
    };
    for (const auto& [mode, pre12, fw12] : tables) {
        for (const auto& [firmware, expected] : {std::pair{k5561_fw_pre12, pre12}, {k5561_fw12, fw12}}) {
            const line_table lines = firmware.timing_table(mode).value();
            EXPECT_EQ(lines.total_steps(), expected.steps);
            EXPECT_NEAR(lines.total_time() / us, expected.frame, 1e-4);
            EXPECT_NEAR(lines.time_of(expected.steps / 2) / us, expected.last_half, 1e-4);
        }
    }
    for (const k5561_readout mode :
         {k5561_readout{true, 'A', 1, window}, {false, 'O', 1}, {false, 'S', 3}, {false, 'A', 1, {0, -8000}}})
        EXPECT_FALSE(k5561_fw12.timing_table(mode));
}

// Both firmware walks are exact inverses: the time of a count, whole frames of it or not, gives the count.
TEST(K5561Timing, TimeOfEveryCountGivesItBack) {
    const k5561_readout modes[] = {normal,
                                   {false, 'S', 2},
                                   {false, 'S', 4},
                                   {false, 'S', 8},
                                   subarray,
                                   {false, 'A', 2, {0, 8}},
                                   {false, 'A', 4, {512, 256}},
                                   {false, 'A', 8, {1016, 8}},
                                   {true, 'S', 2},
                                   three_step_rows,
                                   {true, 'S', 8}};
    for (const k5561_firmware& firmware : {k5561_fw_pre12, k5561_fw12}) {
        for (const k5561_readout& mode : modes) {
            const line_table lines = firmware.timing_table(mode).value();
            int mismatches = 0;
            for (double count = 1; count <= 2 * lines.total_steps(); ++count) {
                const double time = firmware.count_to_exposure(lines, count, count);
                mismatches += firmware.exposure_to_count(lines, time, time) != count;
            }
            EXPECT_EQ(mismatches, 0) << mode.scan_mode << mode.binning << " of " << lines.total_steps();
        }
    }
}

struct conversion {
    k5561_readout mode;
    double request, longest_request;
    int count;
    double realised;
};

void expect_conversions(const k5561_firmware& firmware, const std::vector<conversion>& cases) {
    for (const auto& [mode, request, longest_request, count, realised] : cases) {
        SCOPED_TRACE(testing::Message() << request << " of " << longest_request);
        const line_table lines = firmware.timing_table(mode).value();
        const double longest = longest_request * us;
        EXPECT_EQ(firmware.exposure_to_count(lines, request * us, longest), count);
        EXPECT_NEAR(
            firmware.count_to_exposure(lines, count, firmware.exposure_to_count(lines, longest, longest)) /
                us,
            realised, 1e-4);
    }

    // Exactly one frame has no offset.
    const line_table lines = firmware.timing_table(subarray).value();
    EXPECT_EQ(firmware.exposure_to_count(lines, lines.total_time(), lines.total_time()), lines.total_steps());
    EXPECT_DOUBLE_EQ(firmware.count_to_exposure(lines, lines.total_steps(), lines.total_steps()),
                     lines.total_time());
}

TEST(K5561Timing, OlderFirmwareAddsWholeFrames) {
    expect_conversions(k5561_fw_pre12, {{normal, 10, 10, 1, 127.875},
                                        {normal, 5000, 10000, 48, 5039.375},
                                        {normal, 110400, 250000, 1057, 110479.875},
                                        {normal, 249990, 250000, 2392, 249987.375},
                                        {subarray, 10000, 10000, 133, 10011.864},
                                        {subarray, 30000, 50000, 379, 30110.268},
                                        {subarray, 45000, 50000, 538, 45027.183},
                                        {subarray, 50000, 50000, 603, 50097.723},
                                        {three_step_rows, 400, 400, 4, 455.375},
                                        {three_step_rows, 500, 500, 5, 559.875},
                                        {three_step_rows, 90400, 90400, 829, 90452.5}});
}

TEST(K5561Timing, NewerFirmwareAddsWholeLines) {
    expect_conversions(k5561_fw12, {{normal, 10, 10, 1, 127.875},
                                    {normal, 50000, 250000, 479, 50078.875},
                                    {normal, 249990, 250000, 2393, 250068.5},
                                    {subarray, 10000, 10000, 134, 10097.875},
                                    {subarray, 30000, 50000, 290, 30037.375},
                                    {subarray, 45000, 50000, 468, 45000.875},
                                    {subarray, 50000, 50000, 531, 50002.5},
                                    {three_step_rows, 500, 500, 5, 559.875},
                                    {three_step_rows, 90400, 90400, 830, 90417}});
}

} // namespace
} // namespace svpcdig
