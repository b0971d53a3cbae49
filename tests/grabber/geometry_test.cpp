// Windows, areas and their steps.
#include "tests/grabber/grabber_fixture.h"

namespace svpcdig {
namespace {

using testing::ElementsAreArray;
using testing::FieldsAre;
using Geometry = grabber_fixture;

TEST_F(Geometry, TheCameraIsAskedForAWindowAroundTheArea) {
    // The offsets round down to their steps, 21 to 16 and 35 to 32, and the sizes round up to
    // reach the far edges. Width: 123 - 16 = 107, in steps of gcd(8, 2) = 2, gives 108. Height: 83
    // - 32 = 51, in steps of gcd(8, 4) = 4, gives 52.
    const area_record area{SIVO_AREA_ALL, SIVO_READOUT_LINE, 21, 35, 103, 50, 2, 4};
    // Right edge 21 + 102, lower edge 35 + 48; the size steps shrink to their common divisor with the
    // binning.
    EXPECT_THAT(grabber.align_subarray(area, {1344, 1024, 8, 16, 8, 8}),
                FieldsAre(SIVO_READOUT_LINE, 16, 32, 108, 52, 2, 4, 0));
    // A step of 0 means that the camera cannot move or size that side, so the window spans the
    // full 1344 columns from 0. Steps of 1 follow the area exactly.
    EXPECT_THAT(grabber.align_subarray(area, {1344, 1024, 0, 1, 0, 1}),
                FieldsAre(SIVO_READOUT_LINE, 0, 35, 1344, 48, 2, 4, 0));
}

TEST_F(Geometry, TheAreaIsCutFromTheWindowUntilTheWindowIsSetAgain) {
    const frame_geometry window{
        .hoffset = 16, .voffset = 32, .width = 201, .height = 100, .hbin = 2, .vbin = 4};
    grabber.set_subarray({SIVO_AREA_ALL, SIVO_READOUT_AREA, 24, 40, 101, 50, 2, 4}, window);
    // Incomplete binned pixels are dropped: 101 / 2 gives 50 and 50 / 4 gives 12, which cover 100
    // x 48 sensor pixels.
    EXPECT_THAT(grabber.get_data_size(), FieldsAre(50, 12));
    EXPECT_THAT(grabber.get_frame_area(window), FieldsAre(15, 4, 24, 40, 100, 48, 2, 4));

    // A binning of 0 is refused. The former window and area stay in force, but precapture fails
    // until a valid window is set.
    EXPECT_FALSE(grabber.set_frame_geometry({.width = 100, .height = 100, .hbin = 0}));
    EXPECT_EQ(error_of(grabber.precapture()), SIVO_ERR_NOT_SUPPORTED);
    EXPECT_THAT(grabber.get_data_size(), FieldsAre(50, 12));

    // Even the same window, set again, discards the area, so the frame area grows to the whole
    // window, less the odd column: 201 becomes 200.
    EXPECT_TRUE(grabber.set_frame_geometry(window));
    EXPECT_TRUE(grabber.precapture());
    EXPECT_THAT(grabber.get_frame_area(window), FieldsAre(15, 4, 16, 32, 200, 100, 2, 4));
}

// Camera and board steps meet in their least common multiple. With binning 2 and camera steps of
// 12 and 3, the width step is lcm(12, 8 * 2) = 48 and the height step lcm(3, 2) = 6; colour also
// wants 8 binned rows, hence lcm(3, 16) = 48 in its row.
TEST_F(Geometry, StepsSuitBothCameraAndBoard) {
    const struct {
        int depth_code, bin;
        image_size_record size;
        std::array<int, 4> steps;
    } cases[] = {
        {12, 1, {1344, 1024, 0, 0, 0, 0}, {8, 8, 8, 8}},
        {12, 3, {1344, 1024, 0, 0, 0, 0}, {8, 8, 24, 24}},
        {12, 2, {1344, 1024, 12, 1, 12, 3}, {24, 8, 48, 6}},
        {264, 2, {1344, 1024, 0, 0, 0, 0}, {8, 8, 32, 16}},
        {264, 2, {1344, 1024, 8, 8, 24, 3}, {8, 8, 96, 48}},
        // The largest sensor's steps hold whatever steps the camera gives.
        {12, 4, {4000, 2624, 0, 0, 0, 0}, {8, 8, 32, 8}},
        {12, 4, {4000, 2624, 8, 8, 8, 2}, {8, 8, 32, 8}},
        {12, 2, {4000, 2624, 8, 8, 8, 8}, {8, 8, 32, 16}},
        {12, 1, {4000, 2624, 8, 8, 16, 4}, {8, 8, 32, 32}},
        {264, 2, {4000, 2624, 0, 0, 0, 0}, {8, 8, 32, 16}},
    };
    for (const auto& each : cases) {
        grabber.set_pixel_format(each.depth_code, true);
        area_inquiry_record limits{};
        // The binning goes in through the same record in which the steps and the largest size come
        // back.
        limits.hbin = limits.vbin = each.bin;
        grabber.get_subarray_inquiry(limits, each.size);
        EXPECT_THAT(
            (std::array{limits.hoffset_step, limits.voffset_step, limits.width_step, limits.height_step}),
            ElementsAreArray(each.steps));
        EXPECT_EQ(limits.max_width, each.size.width);
        EXPECT_EQ(limits.max_height, each.size.height);
    }
}

} // namespace
} // namespace svpcdig
