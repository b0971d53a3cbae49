// The display table, seen through the display image of a ramp of samples.
#include "tests/grabber/grabber_fixture.h"

namespace svpcdig {
namespace {

using testing::ElementsAre;

class DisplayTable : public grabber_fixture {
protected:
    // In the first row of the first frame, pixel x has the value x.
    void SetUp() override {
        // A width of 4096 gives each 12-bit value a pixel of its own, so a sample's value is also
        // its index in the row.
        start(12, 4096, 1);
        ASSERT_TRUE(grabber.alloc_frames(1) && snap());
    }

    std::vector<int> shown(std::initializer_list<int> samples) {
        const auto* row = static_cast<const std::uint8_t*>(grabber.lock_bits(0).value().top);
        std::vector<int> bytes;
        for (const int sample : samples)
            bytes.push_back(row[sample]);
        grabber.unlock_bits();
        return bytes;
    }

    std::int32_t load_table(const std::uint8_t* source, int count, int first, int last) {
        // The record may lie at any address, and its size is not looked at.
        std::array<std::byte, 1 + sizeof(lut_load_record)> bytes;
        // The offset of 1 makes the record misaligned on purpose; store writes it there.
        store(&bytes[1], lut_load_record{{}, source, count, first, last});
        return grabber.extended(SIVO_EXT_LOAD_LUT, &bytes[1], 0);
    }

    static constexpr std::uint8_t five_bytes[] = {10, 20, 30, 40, 50};
};

TEST_F(DisplayTable, MapsTheInputRangeOntoTheOutputRange) {
    grabber.set_bits_output_lut_range(0, 255);
    // The maximum lies below the minimum, so the ramp falls. It moves by 16 * 254 / 4095, cut to
    // 0, at sample 16 and by 1 at sample 17.
    EXPECT_THAT(shown({0, 16, 17, 4094, 4095}), ElementsAre(255, 255, 254, 2, 0));

    grabber.set_bits_output_lut_range(59, 10);
    ASSERT_TRUE(grabber.set_bits_input_lut_range(199, 100));
    // Equal, reversed, too large and negative limits are refused, and the range from 100 to 199
    // stays in force.
    for (const auto& [max, min] : {std::pair{100, 100}, {5, 6}, {65536, 0}, {10, -1}})
        EXPECT_EQ(error_of(grabber.set_bits_input_lut_range(max, min)), SIVO_ERR_INVALID_PARAMETER);
    grabber.set_pixel_format(12, true);
    // Sample 102 gives 2 * 50 / 99, cut to 1, and so 11. Samples outside the range take the value
    // of its nearer end.
    EXPECT_THAT(shown({0, 101, 102, 197, 199, 4095}), ElementsAre(10, 10, 11, 58, 59, 59));
}

TEST_F(DisplayTable, ALoadedTableIsStretchedAndStaysUntilARangeChanges) {
    ASSERT_EQ(load_table(five_bytes, 5, 10, 19), 1);
    // Ten samples share five bytes, two each: 17 is the eighth, 7 * 5 / 10 is 3, and the byte is
    // 40.
    EXPECT_THAT(shown({0, 11, 12, 17, 18, 4095}), ElementsAre(10, 10, 20, 40, 50, 50));
    // No input range has been set by hand yet, and the new format brings the plain ramp back.
    // Below, after set_bits_input_lut_range, the same call leaves the loaded table alone.
    grabber.set_pixel_format(12, true);
    EXPECT_THAT(shown({0, 4095}), ElementsAre(0, 255));

    // Index times count is beyond 32 bits here.
    std::vector<std::uint8_t> large(1 << 21);
    // 2097152 entries over 65536 samples are 32 each, so sample 4095 reads exactly this one.
    large[4095 * 32] = 77;
    ASSERT_TRUE(grabber.set_bits_input_lut_range(4095, 0));
    ASSERT_EQ(load_table(large.data(), 1 << 21, 0, 65535), 1);
    grabber.set_pixel_format(12, true);
    EXPECT_THAT(shown({4094, 4095}), ElementsAre(0, 77));
}

TEST_F(DisplayTable, AnUnusableRecordIsRefused) {
    for (const std::int32_t result :
         {load_table(nullptr, 5, 0, 4), load_table(five_bytes, 0, 0, 4), load_table(five_bytes, -1, 0, 4),
          load_table(five_bytes, 5, -1, 4), load_table(five_bytes, 5, 4, 4),
          load_table(five_bytes, 5, 0, 65536), grabber.extended(SIVO_EXT_LOAD_LUT, nullptr, 24)})
        EXPECT_EQ(result, SIVO_ERR_INVALID_PARAMETER);
    EXPECT_EQ(grabber.extended(SIVO_EXT_PORT_WRITE, nullptr, 0), SIVO_ERR_UNKNOWN_MESSAGE);
    // The plain ramp shows that no refused record changed the table.
    EXPECT_THAT(shown({15, 16, 4095}), ElementsAre(0, 1, 255));
}

} // namespace
} // namespace svpcdig
