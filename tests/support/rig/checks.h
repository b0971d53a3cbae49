// Table-driven checks that the tests of all camera models share.
#pragma once

#include "tests/support/rig/rig.h"

#include <gmock/gmock.h>

namespace support {

// The codes that most rows expect.
constexpr std::int32_t invalid = SIVO_ERR_INVALID_PARAMETER;
constexpr std::int32_t refused = SIVO_ERR_READ_CAMERA_FAILED;
constexpr std::int32_t unanswered = SIVO_ERR_WRITE_CAMERA_FAILED;
constexpr std::int32_t unsupported = SIVO_ERR_NOT_SUPPORTED;
constexpr std::int32_t unhandled = SIVO_ERR_NOT_IMPLEMENTED; // a feature, sub-array or scan mode that failed

// For a call whose traffic and flags are not the point of a test.
inline testing::Matcher<const outcome&> succeeds() {
    return testing::Field("ok", &outcome::ok, true);
}

// "AMD, CAI I" gives "?AMD; ?CAI I".
std::string queries(std::string_view names);

inline feature_state manual(float value) {
    return {SIVO_MODE_MANUAL, value};
}

struct exposure_case {
    double request;
    std::string sent;
    double read_back; // to a nanosecond
};

// Sets the exposures one after the other; each must raise just `updates`.
void expect_exposures(rig& tested, const std::vector<exposure_case>& cases, std::uint32_t updates = 0);

// The exposure feature's range, to the precision of a float.
void expect_exposure_range(const rig& tested, double min, double max, double step,
                           std::optional<double> default_value);

// What a set does with a value that the camera already has.
enum class unchanged { skipped, sent_again };

struct field_case {
    std::size_t offset;
    std::uint32_t bit;
    field_value value; // differs from what the camera holds
    std::string sent;  // the one command that carries it
    std::uint32_t updates = 0;
    unchanged repeat = unchanged::skipped;
};

// All the fields in one block, to see in which order they are sent.
raw_block block_of(std::uint32_t id, std::uint32_t size, const std::vector<field_case>& cases);

// Takes the fields one after the other, each alone in its block. Refused, it must stay unreported and raise
// nothing. Accepted, it must be sent, reported and flagged, leave a prepared camera unstable, and a get must
// give it back.
void expect_fields(rig& tested, std::uint32_t id, std::uint32_t size, const std::vector<field_case>& cases);

} // namespace support
