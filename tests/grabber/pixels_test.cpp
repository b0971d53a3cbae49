// Every pixel format, from the board through the kernels to the caller.
#include "module/core/depth_code.h"
#include "module/grabber/pixel_kernels.h"
#include "tests/grabber/grabber_fixture.h"

namespace svpcdig {
namespace {

// Where the samples of a pixel lie in the stored frame. With two_fields the even image rows come
// first and the odd ones after them; packed keeps the colours of a pixel together; planar stores
// three rows, red, green and blue, for each image row.
enum class kind { mono, two_fields, packed, planar };

struct camera_format {
    int depth_code;
    kind layout;
    int bits;
    std::vector<int> data_types; // the first is the one that comes with the format
};

// Samples of 8 bits may be widened to 16; those of 9 bits and more have no 8-bit monochrome type,
// as APairWithoutAKernelIsRefused checks.
const std::vector<int> mono8_types{SIVO_DATA_UINT8, SIVO_DATA_INT8, SIVO_DATA_UINT16, SIVO_DATA_INT16};
const std::vector<int> mono16_types{SIVO_DATA_UINT16, SIVO_DATA_INT16};

// Each entry becomes one instance of the Pixels tests, named after its code, so a code may stand
// here just once.
const camera_format formats[] = {
    {8, kind::mono, 8, mono8_types},
    {24, kind::mono, 8, mono8_types},
    {0x10108, kind::mono, 8, mono8_types},
    {0x10118, kind::mono, 8, mono8_types},
    {9, kind::mono, 9, mono16_types},
    {14, kind::mono, 14, mono16_types},
    {32, kind::mono, 16, mono16_types},
    {0x1010C, kind::mono, 12, mono16_types},
    {0x10120, kind::mono, 16, mono16_types},
    {0x1020A, kind::mono, 10, mono16_types},
    {0x10188, kind::two_fields, 8, mono8_types},
    {0x10198, kind::two_fields, 8, mono8_types},
    {0x1018C, kind::two_fields, 12, mono16_types},
    {0x101A0, kind::two_fields, 16, mono16_types},
    {264, kind::packed, 8, {SIVO_DATA_RGB24, SIVO_DATA_BGR24, SIVO_DATA_RGB48, SIVO_DATA_BGR48}},
    {266, kind::packed, 10, {SIVO_DATA_RGB48, SIVO_DATA_BGR48}},
    {0x10001, kind::planar, 8, {SIVO_DATA_RGB24, SIVO_DATA_BGR24}},
    {0x10002, kind::planar, 10, {SIVO_DATA_RGB48, SIVO_DATA_BGR48}},
    {0x10003, kind::planar, 12, {SIVO_DATA_RGB48, SIVO_DATA_BGR48, SIVO_DATA_RGB24, SIVO_DATA_BGR24}},
};

// Captures a known pattern, then computes from the pattern functions of the board which bytes a
// lock must return. Frame 1 is the one examined, because a lock that wrongly returned the first
// buffer would show other samples.
class Pixels : public grabber_fixture, public testing::WithParamInterface<camera_format> {
protected:
    // An odd height, and offsets at which the samples use their top bit and wrap around within a row.
    static constexpr int left = 4000, line_skip = 5, top = 2, height = 5, frame = 1;

    // Sets the format, cuts the area out of a larger window and fills a ring of two frames. A
    // failed ASSERT ends just this function; the calling test goes on.
    void capture(int depth_code, int width) {
        ASSERT_TRUE(grabber.set_pixel_format(depth_code, true));
        grabber.set_subarray({SIVO_AREA_ALL, SIVO_READOUT_AREA, left, top, width, height, 1, 1},
                             {.width = 5000, .height = 100, .hskip = line_skip});
        ASSERT_TRUE(grabber.alloc_frames(frame + 1));
        ASSERT_TRUE(snap());
    }

    // Translates a pixel of the cut area into the board's own coordinates and returns the sample
    // there. Monochrome samples fill all three colours, so that expected_row can treat every
    // layout alike.
    static board::colour sent(int x, int y) {
        const camera_format& format = GetParam();
        x += left + line_skip;
        // The order of the fields applies within the area, before `top` is added: image row 1 of 5
        // is stored row 3, and so board row 5.
        y = top + (format.layout == kind::two_fields ? board::two_field_row(y, height) : y);
        if (format.layout == kind::packed)
            return board::packed_sample(x, y, frame, format.bits);
        if (format.layout == kind::planar)
            return board::planar_sample(x, y, frame, format.bits);
        const int sample = board::mono_sample(x, y, frame, format.bits);
        return {sample, sample, sample};
    }

    // The bytes of image row `y`, with each sample shifted right.
    static std::vector<int> expected_row(int y, int width, int type, int shift) {
        // The data types are single bits, so one mask can test for several of them.
        const bool wide = type & (SIVO_DATA_UINT16 | SIVO_DATA_INT16 | SIVO_DATA_RGB48 | SIVO_DATA_BGR48);
        std::vector<int> bytes;
        for (int x = 0; x < width; ++x) {
            const auto [red, green, blue] = sent(x, y);
            const auto samples = type & (SIVO_DATA_RGB24 | SIVO_DATA_RGB48)   ? std::vector{red, green, blue}
                                 : type & (SIVO_DATA_BGR24 | SIVO_DATA_BGR48) ? std::vector{blue, green, red}
                                                                              : std::vector{green};
            for (const int sample : samples) {
                // Wide types keep the full sample, low byte first, and ignore the shift. Narrow
                // ones keep the upper eight bits: with 12 bits the shift is 4 and 4095 becomes
                // 255.
                bytes.push_back(wide ? sample % 256 : sample >> shift);
                if (wide)
                    bytes.push_back(sample / 256);
            }
        }
        return bytes;
    }

    // Bytes are returned as int, which matches expected_row and makes a mismatch print as numbers
    // instead of characters.
    static std::vector<int> bytes_at(const void* buffer, int offset, std::size_t count) {
        const auto* first = static_cast<const std::uint8_t*>(buffer) + offset;
        return {first, first + count};
    }

    // Checks the display image against the upper eight bits of each sample, so it counts on a
    // display table that has not been changed. The type given here is the data type whose byte
    // order the display shares.
    void expect_display(int width, int like_data_type) {
        const auto image = grabber.lock_bits(frame);
        ASSERT_TRUE(image);
        for (int y = 0; y < height; ++y) {
            const auto row = expected_row(y, width, like_data_type, GetParam().bits - 8);
            // Display rows are padded to a multiple of four bytes, and the negative step marks a
            // bottom-up image: 101 grey pixels give -104, 101 BGR pixels give -304.
            ASSERT_EQ(image->row_step, -(std::ssize(row) + 3) / 4 * 4);
            // `top` is the lowest address and holds the last image row. Row 0 therefore lies
            // (height - 1) steps further on, at 4 * 104 = 416 for 101 grey pixels.
            EXPECT_EQ(bytes_at(image->top, (height - 1 - y) * -image->row_step, row.size()), row);
        }
        grabber.unlock_bits();
    }
};

TEST_P(Pixels, ReachTheCallerInEveryType) {
    const camera_format& format = GetParam();
    const bool colour = format.layout == kind::packed || format.layout == kind::planar;
    start();
    // Rows of 101 pixels do not fill their stored rows, so the padding has to be skipped; 104 is
    // the width without that.
    for (const int width : {104, 101}) {
        // Without this the second width would inherit the channel order of the last type tried,
        // for example BGR48, and the check for the format's own first type would fail.
        grabber.set_data_type(0);
        capture(format.depth_code, width);
        EXPECT_EQ(grabber.get_data_type(), format.data_types[0]);
        EXPECT_EQ(grabber.get_data_max(), (1 << format.bits) - 1);

        for (const int type : format.data_types) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", type " << std::hex << type);
            // No new capture is needed for another type, since the conversion happens in the lock,
            // from the same stored frame.
            grabber.set_data_type(type);
            const auto image = grabber.lock_data(frame);
            ASSERT_TRUE(image);
            for (int y = 0; y < height; ++y) {
                const auto row = expected_row(y, width, type, format.bits - 8);
                // Unlike display rows, data rows follow each other without padding.
                ASSERT_EQ(image->row_step, std::ssize(row));
                EXPECT_EQ(bytes_at(image->top, y * image->row_step, row.size()), row);
            }
            grabber.unlock_data();
        }

        expect_display(width, colour ? SIVO_DATA_BGR24 : SIVO_DATA_UINT8);
        // A monochrome format inherits the colour bits type when the types are not applied.
        grabber.set_pixel_format(depth_code::packed_rgb8, true);
        // The ring still has the layout of this format, so the code must be back before the frame
        // can be locked. Passing false keeps the BGR24 bits type of the packed format.
        grabber.set_pixel_format(format.depth_code, false);
        expect_display(width, SIVO_DATA_BGR24);
    }
}

// Runs the kernels on the same noise with the instruction set limited to SSE2 and without that
// limit, and compares the whole images, including the bytes past column 101 that a kernel might
// touch.
TEST_P(Pixels, AreTheSameWithAndWithoutSsse3) {
    const pixel_format format = *pixel_format_of(GetParam().depth_code);
    // Source and destination share one step, with room for 104 pixels of up to six bytes, as RGB48
    // needs.
    constexpr int width = 101, step = 104 * 6;
    // The noise is both the stored frame and the display table. A planar format reads 3 * 5 rows
    // at a step of 624 bytes from it, so the table size must cover that much.
    std::vector<std::uint8_t> noise(display_table::size);
    // The sequence is the same in each run, so a mismatch can be repeated. The top byte is taken
    // because the low bits of such a product have short periods.
    std::ranges::generate(noise,
                          [n = 1u]() mutable { return static_cast<std::uint8_t>((n *= 69069u) >> 24); });
    const auto run = [&](pixel_kernel kernel) {
        std::vector<std::uint8_t> image(step * height);
        // Some pairs have no kernel. Their image stays zero, so two missing kernels compare equal,
        // while one that is missing on one side shows up against real output.
        if (kernel)
            kernel({image.data(), step, noise.data(), step, width, height, noise.data()});
        return image;
    };
    for (const int type : GetParam().data_types)
        EXPECT_EQ(run(data_kernel(format.raw, type, instruction_set::sse2)),
                  run(data_kernel(format.raw, type)));
    for (const int type : {SIVO_BITS_INDEX8, SIVO_BITS_BGR24})
        EXPECT_EQ(run(display_kernel(format.raw, type, instruction_set::sse2)),
                  run(display_kernel(format.raw, type)));
}

INSTANTIATE_TEST_SUITE_P(, Pixels, testing::ValuesIn(formats), [](const auto& each) {
    return (testing::Message() << "DepthCode" << std::hex << each.param.depth_code).GetString();
});

using PixelFormat = grabber_fixture;

TEST_F(PixelFormat, OnlyAFrameThatNeedsConversionIsCopied) {
    // Frames that need no conversion are handed out in place, so two of them have different
    // addresses. Converted frames go through one buffer, and the second lock returns the same
    // address as the first.
    const auto shares_a_buffer = [&](int depth_code, int width, int data_type) {
        configure(depth_code, width, 4);
        grabber.set_data_type(data_type);
        EXPECT_TRUE(grabber.alloc_frames(2) && snap());
        const bool same = grabber.lock_data(0).value().top == grabber.lock_data(1).value().top;
        grabber.unlock_data();
        return same;
    };
    start();
    EXPECT_FALSE(shares_a_buffer(16, 1000, SIVO_DATA_UINT16));
    EXPECT_FALSE(shares_a_buffer(8, 1000, SIVO_DATA_INT8));
    EXPECT_FALSE(shares_a_buffer(264, 1000, SIVO_DATA_BGR24));
    // The type matches, but 1001 pixels are stored in rows of 1008 and data rows have no padding,
    // so the frame must be copied. The frame bytes below still count the padded rows.
    EXPECT_TRUE(shares_a_buffer(16, 1001, SIVO_DATA_UINT16));
    EXPECT_EQ(grabber.get_data_frame_bytes(), 1008 * 2 * 4);
}

// A caller sizes the buffers it attaches by the frame bytes, so they must follow a new format at once, even
// when the window stays as it was.
TEST_F(PixelFormat, FrameBytesFollowTheFormatWithoutANewWindow) {
    const struct {
        int depth_code, bytes;
    } cases[] = {
        {8, 16 * 1 * 4},           // rows of 15 pixels are stored padded to 16
        {12, 16 * 2 * 4},          // two bytes a sample
        {264, 16 * 3 * 4},         // three bytes a pixel
        {266, 16 * 4 * 4},         // four bytes a pixel
        {0x10001, 16 * 1 * 3 * 4}, // three stored rows per image row
        {0x10003, 16 * 2 * 3 * 4}, // of two bytes a sample
    };
    // The grabber has not been started and has no ring: the frame bytes follow from the settings
    // alone.
    configure(16, 15, 4);
    EXPECT_EQ(grabber.get_data_frame_bytes(), 16 * 2 * 4);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.depth_code);
        ASSERT_TRUE(grabber.set_pixel_format(each.depth_code, true));
        EXPECT_EQ(grabber.get_data_frame_bytes(), each.bytes);
    }
}

TEST_F(PixelFormat, APairWithoutAKernelIsRefused) {
    start();
    for (const auto& [depth_code, width] : {std::pair{16, 15}, {0x10190, 16}, {266, 15}}) {
        configure(depth_code, width, 4);
        ASSERT_TRUE(grabber.alloc_frames(1) && snap());
        // The unsuitable type is noticed when the frame is locked, not when the type is set.
        grabber.set_data_type(SIVO_DATA_UINT8);
        EXPECT_EQ(error_of(grabber.lock_data(0)), SIVO_ERR_UNKNOWN_DATA_TRANSFER);
    }
    grabber.set_pixel_format(16, true);
    // The ring was last filled with code 266, so its layout fits again. The bits type stays the
    // 8-bit one from code 16, for which this format has no kernel; otherwise the lock would fail
    // as not ready instead.
    grabber.set_pixel_format(266, false);
    EXPECT_EQ(error_of(grabber.lock_bits(0)), SIVO_ERR_UNKNOWN_BITS_TRANSFER);
    // A refused lock must not count as a lock, or freeing would report busy.
    EXPECT_TRUE(grabber.free_frames());
}

TEST_F(PixelFormat, ARefusedCodeChangesNothingButBlocksPrecapture) {
    ASSERT_TRUE(grabber.set_pixel_format(12, true));
    for (const int code : {0, -8, 7, 17, 23, 33, 268, 0x10111, 0x10187, 0x101A1, 0x10208, 0x1020D}) {
        EXPECT_FALSE(grabber.set_pixel_format(code, true)) << code;
        // The refusal stores no error code, so error_of cannot be used on it. The reason appears
        // in precapture, which stays blocked until a valid code is set, while 4095 shows that the
        // 12-bit format is still in force.
        EXPECT_EQ(errors.get().code, 0);
        EXPECT_EQ(grabber.get_data_max(), 4095);
        EXPECT_EQ(error_of(grabber.precapture()), SIVO_ERR_NOT_SUPPORTED);
    }
    ASSERT_TRUE(grabber.set_pixel_format(12, true));
    EXPECT_TRUE(grabber.precapture());
}

TEST_F(PixelFormat, TypesFollowTheDepthCode) {
    const struct {
        int code, data_types, bits_types, accepted_bits_type;
    } cases[] = {{8, 0x1, 0x1, 0x1},
                 {16, 0x2, 0x1, 0x1},
                 {24, 0x10, 0x1, 0x1},
                 {32, 0x20, 0x1, 0x1},
                 {12, 0, 0, 0x1},
                 {0x10110, 0, 0, 0x1},
                 {264, 0x40400, 0x4, 0x4},
                 {0x10001, 0x40400, 0x4, 0x4},
                 {266, 0x101000, 0x4, 0x4},
                 {0x10002, 0x101000, 0x4, 0x4},
                 {0x10003, 0x101000, 0x4, 0x4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.code);
        EXPECT_EQ(grabber.data_type_mask(each.code), each.data_types);
        EXPECT_EQ(grabber.bits_type_mask(each.code), each.bits_types);
        ASSERT_TRUE(grabber.set_pixel_format(each.code, false));
        EXPECT_TRUE(grabber.set_bits_type(each.accepted_bits_type));
        // The exclusive or turns each of the two bits types into the other: 5 ^ 1 = 4 and 5 ^ 4 =
        // 1. The refused one must not replace the accepted one.
        EXPECT_EQ(error_of(grabber.set_bits_type(0x5 ^ each.accepted_bits_type)), SIVO_ERR_INVALID_PARAMETER);
        EXPECT_EQ(grabber.get_bits_type(), each.accepted_bits_type);
    }

    // The caller's channel order survives a change of depth.
    grabber.set_data_type(SIVO_DATA_BGR24);
    grabber.set_pixel_format(266, true);
    EXPECT_EQ(grabber.get_data_type(), SIVO_DATA_BGR48);
    grabber.set_pixel_format(0x10001, true);
    EXPECT_EQ(grabber.get_data_type(), SIVO_DATA_BGR24);
}

// Hand-made pixels, so that the channel order does not rest on the simulated board alone.
TEST(Kernels, PutEachSampleWhereTheCallerLooksForIt) {
    using bytes = std::vector<std::uint8_t>;
    // Lays out 16-bit values low byte first, as the kernels read and write them.
    const auto words = [](std::initializer_list<std::uint16_t> values) {
        bytes out(2 * values.size());
        for (std::size_t i = 0; const std::uint16_t value : values) {
            out[i++] = static_cast<std::uint8_t>(value);
            out[i++] = static_cast<std::uint8_t>(value >> 8);
        }
        return out;
    };
    // Read as a little-endian word this is 0x3F000401, with ten bits a colour from the bottom: 1,
    // then 1, then 0x3F0 = 1008.
    const bytes packed10 = {0x01, 0x04, 0x00, 0x3F}; // blue 1, green 1, red 1008
    const bytes planes12 = words({4095, 100, 16});   // red, green, blue rows of one pixel
    const struct {
        raw_format raw;
        int type;
        bytes stored, expected;
    } cases[] = {
        {raw_format::mono8, SIVO_DATA_UINT16, {200}, words({200})},
        {raw_format::packed8, SIVO_DATA_RGB24, {1, 2, 3}, {3, 2, 1}},
        {raw_format::packed8, SIVO_DATA_BGR48, {1, 2, 3}, words({1, 2, 3})},
        {raw_format::packed8, SIVO_DATA_RGB48, {1, 2, 3}, words({3, 2, 1})},
        {raw_format::packed10, SIVO_DATA_RGB48, packed10, words({1008, 1, 1})},
        {raw_format::packed10, SIVO_DATA_BGR48, packed10, words({1, 1, 1008})},
        {raw_format::planar8, SIVO_DATA_BGR24, {10, 20, 30}, {30, 20, 10}},
        {raw_format::planar8, SIVO_DATA_RGB24, {10, 20, 30}, {10, 20, 30}},
        {raw_format::planar12, SIVO_DATA_BGR24, planes12, {1, 6, 255}},
        {raw_format::planar12, SIVO_DATA_RGB24, planes12, {255, 6, 1}},
        {raw_format::planar12, SIVO_DATA_BGR48, planes12, words({16, 100, 4095})},
    };
    for (const auto& [raw, type, stored, expected] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(raw) << " as " << type);
        // For planar formats the step leads from one colour row to the next, so it is the size of
        // one sample here. For the others it spans the whole stored pixel.
        const int sample_bytes = raw == raw_format::planar8 ? 1 : raw == raw_format::planar12 ? 2 : 0;
        const int stored_row = sample_bytes != 0 ? sample_bytes : static_cast<int>(stored.size());
        // Filled with a value that no case expects, so that a byte the kernel leaves out is
        // noticed.
        bytes image(expected.size(), 0xEE);
        data_kernel(raw, type)({image.data(), std::ssize(image), stored.data(), stored_row, 1, 1});
        EXPECT_EQ(image, expected);
    }

    // Display bytes are blue, green, red, each through the table; here the table adds 100.
    std::vector<std::uint8_t> table(display_table::size);
    for (std::size_t value = 0; value < table.size(); ++value)
        table[value] = static_cast<std::uint8_t>(value + 100);
    bytes shown(3);
    display_kernel(raw_format::packed10,
                   SIVO_BITS_BGR24)({shown.data(), 4, packed10.data(), 4, 1, 1, table.data()});
    // The 10-bit sample is the index into the table without any shift: entry 1008 holds 1108,
    // which is 84 as a byte.
    EXPECT_EQ(shown, (bytes{101, 101, static_cast<std::uint8_t>(1008 + 100)}));
    const bytes planes8 = {10, 20, 30};
    display_kernel(raw_format::planar8,
                   SIVO_BITS_BGR24)({shown.data(), 4, planes8.data(), 1, 1, 1, table.data()});
    EXPECT_EQ(shown, (bytes{130, 120, 110}));
}

// Of five stored rows the first three are the even image rows; the display image is stored bottom-up.
TEST(Kernels, InterleaveTwoFieldsForDataAndDisplay) {
    const std::vector<std::uint8_t> stored = {0, 1, 2, 3, 4};
    std::vector<std::uint8_t> data(5), identity(display_table::size), display(5 * 4);
    for (std::size_t value = 0; value < identity.size(); ++value)
        identity[value] = static_cast<std::uint8_t>(value);
    // Image rows 0, 2 and 4 are stored rows 0, 1 and 2, and image rows 1 and 3 are stored rows 3
    // and 4, which gives 0, 3, 1, 4, 2.
    data_kernel(raw_format::mono8_fields, SIVO_DATA_UINT8)({data.data(), 1, stored.data(), 1, 1, 5});
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0, 3, 1, 4, 2}));
    display_kernel(raw_format::mono8_fields,
                   SIVO_BITS_INDEX8)({display.data(), 4, stored.data(), 1, 1, 5, identity.data()});
    // The same order read backwards: buffer row 0 is image row 4, found in stored row 2.
    for (const auto& [buffer_row, value] : {std::pair{0, 2}, {1, 4}, {2, 1}, {3, 3}, {4, 0}})
        EXPECT_EQ(display[static_cast<std::size_t>(buffer_row) * 4], value) << buffer_row;
}

} // namespace
} // namespace svpcdig
