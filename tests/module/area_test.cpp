// Areas, as records in sensor pixels and as sub-array blocks in binned ones.
#include "tests/module/calls.h"

#include <climits>

namespace support {
namespace {

using words = std::vector<int>;

constexpr int inquiry = 0x1410, get = 0x1420, check = 0x1430, set = 0x1440;
constexpr auto area_refused = 0x80000801;
constexpr std::uint32_t area_changed = 0x92;
constexpr int stale = 0x5555;

// Of 1280 columns this camera sends 128 to 1151, and with an unknown sensor it is never told otherwise.
const standin::camera_values middle_columns{{"SHA", "K"}, {"CAI C", "OTHER"}};

TEST(Area, ARecordHoldsAsManyGroupsAsFitIt) {
    rig rig{plain_camera};
    rig.set_binning(2);
    ASSERT_EQ(rig.set_subarray(8, 16, 64, 32), done("", area_changed));
    const words cases[] = {{15, 4, 16, 32, 128, 64, 2, 2, stale},
                           {15, 4, 16, 32, 128, 64, 2, 2},
                           {7, 4, 16, 32, 128, 64, 2},
                           {3, 4, 16, 32},
                           {1, 4},
                           {0}};
    for (const words& expected : cases) {
        words record(expected.size(), stale);
        EXPECT_EQ(extended(rig, get, record), done());
        EXPECT_EQ(record, expected);
    }
    int nothing = stale;
    EXPECT_EQ(call(rig, sivo_extended, get, &nothing, 3), done());
    EXPECT_EQ(call(rig, sivo_extended, get, &nothing, 0), failed(area_refused));
    EXPECT_EQ(nothing, stale);
}

TEST(Area, GroupsThatARequestLacksComeFromTheCurrentArea) {
    rig rig{plain_camera};
    rig.set_subarray(8, 16, 64, 32);

    words sizes{4, stale, stale, stale, 80, 40, stale, stale};
    EXPECT_EQ(extended(rig, check, sizes), done());
    EXPECT_EQ(sizes, (words{15, 4, 8, 16, 80, 40, 1, 1}));
    EXPECT_EQ(rig.subarray(), (std::array{8, 16, 64, 32})) << "a check changes nothing";

    words offsets{15, 4, 24, 48}; // claims more than it holds
    EXPECT_EQ(extended(rig, set, offsets), done("", area_changed));
    EXPECT_EQ(offsets, (words{15, 4, 24, 48}));
    EXPECT_EQ(rig.snap({64, 32, 24, 48}), done());
}

TEST(Area, ImpossibleAreasAreRefusedAndChangeNothing) {
    rig rig{window_camera};
    const words cases[] = {
        {-8, 0, 64, 64, 1, 1},
        {0, -8, 64, 64, 1, 1},
        {0, 0, 0, 64, 1, 1},
        {0, 0, 64, 0, 1, 1},
        {64, 0, -8, 64, 1, 1},
        {0, 64, 64, -8, 1, 1},
        {1288, 0, 64, 64, 1, 1},
        {0, 968, 64, 64, 1, 1},
        {4, 0, 64, 64, 1, 1},
        {0, 4, 64, 64, 1, 1},
        {0, 0, 60, 64, 1, 1},
        {0, 0, 64, 60, 1, 1},
        {0, 0, 64, 64, 0, 1},
        {0, 0, 64, 64, 1, 0},
        {0, 0, 64, 64, -1, -1},
        {INT_MAX - 7, 0, 64, 64, 1, 1},
        {0, 64, 64, INT_MAX - 7, 1, 1},
        {0, 0, 64, 64, INT_MAX, INT_MAX},
    };
    for (words record : cases) {
        record.insert(record.begin(), {15, 4});
        const words given = record;
        SCOPED_TRACE(testing::PrintToString(given));
        EXPECT_EQ(extended(rig, check, record), failed(area_refused));
        EXPECT_EQ(extended(rig, set, record), failed(area_refused));
        EXPECT_EQ(record, given);
    }
    rig.set_binning(4);
    EXPECT_EQ(rig.set_subarray(0x40000000, 0, 64, 64), failed(unhandled)) << "times 4 it would wrap to 0";
    EXPECT_EQ(rig.subarray(), (std::array{0, 0, 336, 256}));
}

TEST(Area, TheFullFrameIsAcceptedWhateverTheStep) {
    rig rig{"K6917-01"};
    rig.set_binning(2);
    ASSERT_EQ(rig.subarray_limits(), (std::array{500, 500, 4, 4, 8, 4}));
    EXPECT_EQ(rig.set_subarray(0, 0, 492, 500), failed(unhandled));
    EXPECT_THAT(rig.set_subarray(0, 0, 496, 64), succeeds());
    EXPECT_THAT(rig.set_subarray(0, 0, 500, 500), succeeds());
    EXPECT_THAT(rig.snap({500, 500}), succeeds());
}

TEST(Area, InquiriesAnswerForTheBinningAskedOrElseTheCurrent) {
    rig rig{plain_camera};
    rig.set_binning(2);
    words record{4, 0, 4, stale, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(extended(rig, inquiry, record), done());
    EXPECT_EQ(record, (words{4, 2, 4, stale, 640, 480, 8, 8, 16, 8}));
    for (const int binning : {-1, INT_MIN, INT_MAX}) {
        record[1] = binning;
        EXPECT_EQ(extended(rig, inquiry, record), failed(area_refused));
        auto block = raw_block(0x800001A2, 44).put(16, 0, binning);
        EXPECT_FALSE(rig.get_block(block).ok);
    }

    EXPECT_EQ(rig.subarray_limits(), (std::array{320, 240, 4, 4, 8, 4}));
    EXPECT_EQ(rig.subarray_limits(16), (std::array{40, 30, 1, 1, 8, 1})) << "no step falls to 0";
    auto current = raw_block(0x800001A2, 44).put(16, 0, 0);
    EXPECT_EQ(rig.get_block(current), reported(0x7E));
    auto height_only = raw_block(0x800001A2, 44, 0x4).put(16, 0, 4).put(20, 0, stale);
    EXPECT_EQ(rig.get_block(height_only), reported(0x5));
    EXPECT_EQ(height_only.int_at(20), stale);
    EXPECT_EQ(height_only.int_at(24), 120);

    words steps(6, stale);
    EXPECT_EQ(extended(rig, 0x1450, steps), done());
    EXPECT_EQ(steps, (words{stale, 15, 0, 8, 0, 8}));
}

TEST(Area, TheSubarrayInquiryCannotDescribeABinningThatIsNotSquare) {
    rig rig{"K6652-01"};
    ASSERT_THAT(rig.set_binning(816), succeeds());
    auto block = raw_block(0x800001A2, 44).put(16, 0, 2);
    EXPECT_EQ(rig.get_block(block), failed(unhandled));
}

TEST(Area, ASubarraySetTakesPositionsAndSizesInPairs) {
    rig rig{plain_camera};
    rig.set_subarray(8, 16, 64, 32);
    EXPECT_EQ(rig.set_block(raw_block(0xC00001E2, 32).put(16, 0x1, 24)), reported(0, "", area_changed));
    EXPECT_EQ(rig.subarray(), (std::array{24, 0, 64, 32}));
    EXPECT_EQ(rig.set_block(raw_block(0xC00001E2, 32).put(24, 0x4, 80)), failed(unhandled)) << "no height";

    auto two_fields = raw_block(0xC00001E2, 32, 0x9).put(20, 0, stale);
    EXPECT_EQ(rig.get_block(two_fields), reported(0x9));
    EXPECT_EQ((words{two_fields.int_at(16), two_fields.int_at(20), two_fields.int_at(28)}),
              (words{24, stale, 32}));
}

TEST(Area, TheGrabberCutsFromTheWindowThatTheCameraReallyHas) {
    struct row {
        const char* model;
        standin::camera_values values;
        int left, top; // of the area within that window
    };
    const row cases[] = {
        {window_camera, {}, 0, 0},
        {"K2315-31-12QT", {}, 256, 128},
        {"K2315-31-12QT", middle_columns, 128, 128},
        {"K5138-12", {}, 256, 0}, // a window of rows only
    };
    for (const auto& [model, values, left, top] : cases) {
        SCOPED_TRACE(model);
        rig rig{model, {.values = values}};
        EXPECT_THAT(rig.set_subarray(256, 128, 64, 32), succeeds());
        EXPECT_EQ(rig.subarray(), (std::array{256, 128, 64, 32}));
        EXPECT_THAT(rig.snap({64, 32, left, top}), succeeds());
    }
}

TEST(Area, AnAreaOutsideThatWindowFailsAndLeavesAllOfTheWindow) {
    rig rig{"K2315-31-12QT", {.values = middle_columns}};
    ASSERT_THAT(rig.set_subarray(256, 128, 64, 32), succeeds());
    EXPECT_FALSE(rig.set_subarray(120, 0, 64, 32).ok);
    EXPECT_EQ(rig.subarray(), (std::array{128, 0, 1024, 1024}));
    EXPECT_THAT(rig.snap({1024, 1024}), succeeds());
}

TEST(Area, ACutOutlastsOtherSettingsButNotANewBinning) {
    rig rig{plain_camera};
    rig.set_subarray(8, 16, 64, 32);
    rig.set_feature(SIVO_FEATURE_OFFSET, 3);
    rig.set_data_type(SIVO_DATA_UINT16);
    EXPECT_EQ(rig.snap({64, 32, 8, 16}), done());

    words other_binning{15, 4, 0, 0, 64, 32, 4, 4};
    EXPECT_THAT(extended(rig, set, other_binning), succeeds());
    EXPECT_EQ(rig.snap({64, 32}), done()) << "an area does not bin the camera";

    rig.set_binning(2);
    EXPECT_EQ(rig.snap({320, 240}), done());
}

} // namespace
} // namespace support
