/*
 * Drives a rig through tables of cases and compares the whole outcome of a call, so that a surplus
 * command or flag fails as surely as a missing one. The cases of a table share one rig and run in
 * order, each starting from the settings that the previous one left. Blocks are built and read as
 * raw bytes at the offsets given in the table.
 */
#include "tests/support/rig/checks.h"

namespace support {
namespace {

// The type held by the expected value chooses how the bytes are read, so both sides of the
// comparison hold the same alternative.
field_value read_like(const raw_block& block, const field_case& field) {
    if (std::holds_alternative<double>(field.value))
        return block.real_at(field.offset);
    if (std::holds_alternative<std::string>(field.value))
        return block.text_at(field.offset);
    return block.int_at(field.offset);
}

} // namespace

std::string queries(std::string_view names) {
    std::string text;
    // Splitting leaves the blank after a comma, which is cut off here. A name must not be blank,
    // or substr would throw.
    for (const auto& name : standin::split(names, ','))
        text += (text.empty() ? "?" : "; ?") + name.substr(name.find_first_not_of(' '));
    return text;
}

void expect_exposures(rig& tested, const std::vector<exposure_case>& cases, std::uint32_t updates) {
    for (const auto& [request, sent, read_back] : cases) {
        SCOPED_TRACE(testing::Message() << "exposure " << request << " at binning " << tested.binning());
        EXPECT_EQ(tested.set_exposure(request), done(sent, updates));
        EXPECT_NEAR(tested.exposure(), read_back, 1e-9);
    }
}

void expect_exposure_range(const rig& tested, double min, double max, double step,
                           std::optional<double> default_value) {
    SCOPED_TRACE(testing::Message() << "exposure range at binning " << tested.binning());
    const auto range = tested.inquire(SIVO_FEATURE_EXPOSURE);
    ASSERT_TRUE(range);
    EXPECT_FLOAT_EQ(range->min, static_cast<float>(min));
    EXPECT_FLOAT_EQ(range->max, static_cast<float>(max));
    EXPECT_FLOAT_EQ(range->step, static_cast<float>(step));
    // A missing default becomes -1 on both sides, so one that is present on one side only makes
    // the check fail.
    EXPECT_FLOAT_EQ(range->default_value.value_or(-1), static_cast<float>(default_value.value_or(-1)));
}

raw_block block_of(std::uint32_t id, std::uint32_t size, const std::vector<field_case>& cases) {
    raw_block block(id, size);
    for (const auto& field : cases)
        block.put(field.offset, field.bit, field.value);
    return block;
}

void expect_fields(rig& tested, std::uint32_t id, std::uint32_t size, const std::vector<field_case>& cases) {
    for (const auto& field : cases) {
        SCOPED_TRACE(field.sent);
        const auto block = raw_block(id, size).put(field.offset, field.bit, field.value);

        tested.refuse("");
        const auto refusal = tested.set_block(block);
        // Which commands were tried before the refusal is left open by comparing sent with itself;
        // the mask, flags and error must still be zero.
        EXPECT_EQ(refusal, reported(0, refusal.sent));
        tested.heal();

        // A prepared camera whose settings a block changed must be prepared again. (An earlier field can
        // leave a readout that the board cannot prepare for the data type, and then it is unstable anyway.)
        const bool is_prepared = sivo_precapture(tested.handle(), SIVO_CAPTURE_SNAP) != 0;
        EXPECT_TRUE(is_prepared || tested.status() == SIVO_STATUS_UNSTABLE);
        // Throws away what the refused attempt and the precapture left, so that the next outcome
        // shows the block alone.
        tested.sent();
        tested.updates();
        EXPECT_EQ(tested.set_block(block), reported(field.bit, field.sent, field.updates));
        EXPECT_EQ(tested.status(), SIVO_STATUS_UNSTABLE);

        // A new block asks for this one field and holds filler in its place, so the value can only
        // have come from the get.
        raw_block asked(id, size, field.bit);
        EXPECT_EQ(tested.get_block(asked).reported, field.bit);
        EXPECT_EQ(read_like(asked, field), field.value);

        // The same block once more: a skipped field is still reported, but without a command or
        // flags.
        EXPECT_EQ(tested.set_block(block), field.repeat == unchanged::skipped
                                               ? reported(field.bit)
                                               : reported(field.bit, field.sent, field.updates));
    }
}

} // namespace support
