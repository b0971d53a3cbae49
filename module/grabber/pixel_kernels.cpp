/*
 * Converts stored frames into the caller's data types or into display images, and chooses the
 * function that does it. A source type says where an image row is stored and how to read a pixel,
 * and a target type says where the row goes and how the pixel is written; one loop template joins
 * the two. Two tables list the supported pairs, each with a build for SSE2 and one for SSSE3.
 * Callers pick an instruction set, ask for a kernel and run it on a job that holds the buffers,
 * steps and size.
 */
#include "module/grabber/pixel_kernels.h"

#include <sivo/constants.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace svpcdig {
namespace {

using std::ptrdiff_t;
using std::uint16_t;
using std::uint32_t;
using std::uint8_t;

// ---- Sources: where an image row is stored, and how a pixel is read from it ----

struct colour {
    // 16 bits hold the widest sample of any source, so values pass through here unscaled.
    uint16_t red, green, blue;
};

struct progressive {
    static int stored_row(int y, int) { return y; }
};

template <class Sample>
struct mono : progressive {
    using sample = Sample;
    // All three channels get the same value, so a monochrome source can feed grey and colour
    // targets alike.
    static colour read(const sample* row, ptrdiff_t, ptrdiff_t x) { return {row[x], row[x], row[x]}; }
};

template <class Sample>
struct fields : mono<Sample> {
    // Even rows come from the first field, odd rows from the second, which starts after (height +
    // 1) / 2 rows. With height 5, rows 0, 2 and 4 are stored at 0 to 2, and row 3 is at 1 + 3 = 4.
    // Rounding up matters because an odd height gives the first field one row more.
    static int stored_row(int y, int height) { return y / 2 + y % 2 * ((height + 1) / 2); }
};

struct packed8 : progressive {
    using sample = uint8_t;
    static colour read(const sample* row, ptrdiff_t, ptrdiff_t x) {
        // Stored blue first, the same order as the BGR24 type, which is why that pair can be
        // copied.
        return {.red = row[3 * x + 2], .green = row[3 * x + 1], .blue = row[3 * x]};
    }
};

struct packed10 : progressive {
    using sample = uint32_t;
    static colour read(const sample* row, ptrdiff_t, ptrdiff_t x) {
        constexpr int bits = 10;
        // Shifts the channel down and keeps 10 bits: red is bits 20 to 29, and the top two bits of
        // the word are dropped.
        const auto channel = [&](int n) { return static_cast<uint16_t>((row[x] >> n * bits) % (1 << bits)); };
        return {.red = channel(2), .green = channel(1), .blue = channel(0)};
    }
};

template <class Sample>
struct planar {
    using sample = Sample;
    // Each image row takes three stored rows, so image row 2 starts at stored row 6.
    static int stored_row(int y, int) { return 3 * y; }
    static colour read(const sample* row, ptrdiff_t plane, ptrdiff_t x) {
        // The pointer stands at the red row. The green and blue rows follow at one and two times
        // the row distance, counted in samples.
        return {.red = row[x], .green = row[plane + x], .blue = row[2 * plane + x]};
    }
};

// ---- Samples: what becomes of a value, and which way up its image is stored ----

template <class Sample, int Shift = 0>
struct data_sample {
    using sample = Sample;
    static int row(int y, int) { return y; }
    // With a shift of 4 the 12-bit maximum 4095 becomes 255. With none, a 10-bit value stays
    // within 0 to 1023 even in a 16-bit word. The table is not used.
    static sample from(uint16_t value, const uint8_t*) { return static_cast<sample>(value >> Shift); }
};

using byte = data_sample<uint8_t>;
using word = data_sample<uint16_t>;
using byte_of_12_bits = data_sample<uint8_t, 4>;

struct shown {
    using sample = uint8_t;
    // Display images are written bottom row first: with height 480, image row 0 goes to row 479.
    static int row(int y, int height) { return height - 1 - y; }
    // The table needs an entry for every value the source can deliver, since the index is not
    // checked.
    static sample from(uint16_t value, const uint8_t* table) { return table[value]; }
};

// ---- Targets: how a pixel is written ----

template <class Sample>
struct grey : Sample {
    static void write(typename Sample::sample* row, ptrdiff_t x, colour pixel, const uint8_t* table) {
        // Any channel would do, as grey is paired only with monochrome sources, where the three
        // are equal.
        row[x] = Sample::from(pixel.green, table);
    }
};

template <class Sample, int RedAt>
struct three_channels : Sample {
    static void write(typename Sample::sample* row, ptrdiff_t x, colour pixel, const uint8_t* table) {
        // RedAt is a template argument, so the choice of order is settled at compile time and
        // costs nothing per pixel.
        row[3 * x] = Sample::from(RedAt == 0 ? pixel.red : pixel.blue, table);
        row[3 * x + 1] = Sample::from(pixel.green, table);
        row[3 * x + 2] = Sample::from(RedAt == 0 ? pixel.blue : pixel.red, table);
    }
};

template <class Sample>
using rgb = three_channels<Sample, 0>;
template <class Sample>
using bgr = three_channels<Sample, 2>;

// ---- Loops ----

template <class Source, class Target>
void convert_row(typename Target::sample* __restrict to, const typename Source::sample* __restrict from,
                 ptrdiff_t plane, ptrdiff_t width, const uint8_t* __restrict table) {
    // The restrict qualifiers promise that the rows and the table do not overlap, which lets the
    // compiler vectorise the loop. A conversion in place would break that promise.
    for (ptrdiff_t x = 0; x < width; ++x)
        Target::write(to, x, Source::read(from, plane, x), table);
}

template <class Source, class Target>
[[gnu::flatten]] void convert(const pixel_converter& job) {
    // Turns the row distance from bytes into samples: 2560 bytes of 16-bit samples are 1280. The
    // step must be a multiple of the sample size. Only planar sources use the result.
    const ptrdiff_t plane = job.source_step / ptrdiff_t{sizeof(typename Source::sample)};
    for (int y = 0; y < job.height; ++y) {
        // The target decides whether the image is flipped and the source where its rows lie, so
        // fields are put in order and turned over in a single pass.
        void* to = job.destination + Target::row(y, job.height) * job.destination_step;
        const void* from = job.source + Source::stored_row(y, job.height) * job.source_step;
        convert_row<Source, Target>(static_cast<typename Target::sample*>(to),
                                    static_cast<const typename Source::sample*>(from), plane, job.width,
                                    job.table);
    }
}

// The same loop again: with a byte shuffle to use, the compiler makes the colour loops several times faster.
template <class Source, class Target>
[[gnu::flatten, gnu::target("ssse3")]] void convert_ssse3(const pixel_converter& job) {
    // The flatten attribute pulls the body of convert into this function, so it is compiled for
    // SSSE3. A plain call would run the ordinary build instead.
    convert<Source, Target>(job);
}

// Packed 8-bit colour shown in the same channel order is one look-up per byte, which the grey loop does best.
template <pixel_kernel GreyLoop>
void per_byte(const pixel_converter& job) {
    pixel_converter bytes = job;
    // A row of 640 pixels is handled as 1920 single bytes, each looked up in the same table. The
    // row steps are in bytes and stay as they are.
    bytes.width = 3 * job.width;
    GreyLoop(bytes);
}

template <class Source, std::size_t PixelBytes>
void copy_rows(const pixel_converter& job) {
    // Copies row by row because the two steps may differ. The table is ignored and the image is
    // not flipped.
    for (int y = 0; y < job.height; ++y)
        std::memcpy(job.destination + y * job.destination_step,
                    job.source + Source::stored_row(y, job.height) * job.source_step,
                    static_cast<std::size_t>(job.width) * PixelBytes);
}

// ---- Selection ----

struct builds {
    pixel_kernel sse2, ssse3;
    // Marks kernels that leave the bytes of a row unchanged; needs_conversion relies on it.
    bool copies = false;
};

template <class Source, class Target>
constexpr builds loop{convert<Source, Target>, convert_ssse3<Source, Target>};
template <class Source, std::size_t PixelBytes>
constexpr builds copy{copy_rows<Source, PixelBytes>, copy_rows<Source, PixelBytes>, true};
constexpr builds shown_per_byte{per_byte<convert<mono<uint8_t>, grey<shown>>>,
                                per_byte<convert_ssse3<mono<uint8_t>, grey<shown>>>};

struct kernel_entry {
    raw_format raw;
    // A set of type bits, so one entry can serve several types.
    int types;
    builds kernel;
};

// Signed and unsigned types share an entry because samples are copied or widened without regard to
// sign.
constexpr int any_8_bits = SIVO_DATA_UINT8 | SIVO_DATA_INT8;
constexpr int any_16_bits = SIVO_DATA_UINT16 | SIVO_DATA_INT16;

// A pair that is not listed has no kernel: mono16 cannot be delivered as 8-bit data, for example,
// nor packed10 as 24-bit colour. Only planar12 is reduced to 8 bits per sample, by the shift of 4.
constexpr kernel_entry data_kernels[] = {
    {raw_format::mono8, any_8_bits, copy<progressive, 1>},
    {raw_format::mono8, any_16_bits, loop<mono<uint8_t>, grey<word>>},
    {raw_format::mono16, any_16_bits, copy<progressive, 2>},
    {raw_format::mono8_fields, any_8_bits, copy<fields<uint8_t>, 1>},
    {raw_format::mono8_fields, any_16_bits, loop<fields<uint8_t>, grey<word>>},
    {raw_format::mono16_fields, any_16_bits, copy<fields<uint16_t>, 2>},
    {raw_format::packed8, SIVO_DATA_BGR24, copy<progressive, 3>},
    {raw_format::packed8, SIVO_DATA_RGB24, loop<packed8, rgb<byte>>},
    {raw_format::packed8, SIVO_DATA_BGR48, loop<packed8, bgr<word>>},
    {raw_format::packed8, SIVO_DATA_RGB48, loop<packed8, rgb<word>>},
    {raw_format::packed10, SIVO_DATA_BGR48, loop<packed10, bgr<word>>},
    {raw_format::packed10, SIVO_DATA_RGB48, loop<packed10, rgb<word>>},
    {raw_format::planar8, SIVO_DATA_BGR24, loop<planar<uint8_t>, bgr<byte>>},
    {raw_format::planar8, SIVO_DATA_RGB24, loop<planar<uint8_t>, rgb<byte>>},
    {raw_format::planar10, SIVO_DATA_BGR48, loop<planar<uint16_t>, bgr<word>>},
    {raw_format::planar10, SIVO_DATA_RGB48, loop<planar<uint16_t>, rgb<word>>},
    {raw_format::planar12, SIVO_DATA_BGR24, loop<planar<uint16_t>, bgr<byte_of_12_bits>>},
    {raw_format::planar12, SIVO_DATA_RGB24, loop<planar<uint16_t>, rgb<byte_of_12_bits>>},
    {raw_format::planar12, SIVO_DATA_BGR48, loop<planar<uint16_t>, bgr<word>>},
    {raw_format::planar12, SIVO_DATA_RGB48, loop<planar<uint16_t>, rgb<word>>},
};

// No colour layout has an entry for SIVO_BITS_INDEX8, in line with applied_bits_type, which gives
// BGR24 for colour.
constexpr kernel_entry display_kernels[] = {
    {raw_format::mono8, SIVO_BITS_INDEX8, loop<mono<uint8_t>, grey<shown>>},
    {raw_format::mono8, SIVO_BITS_BGR24, loop<mono<uint8_t>, bgr<shown>>},
    {raw_format::mono16, SIVO_BITS_INDEX8, loop<mono<uint16_t>, grey<shown>>},
    {raw_format::mono16, SIVO_BITS_BGR24, loop<mono<uint16_t>, bgr<shown>>},
    {raw_format::mono8_fields, SIVO_BITS_INDEX8, loop<fields<uint8_t>, grey<shown>>},
    {raw_format::mono8_fields, SIVO_BITS_BGR24, loop<fields<uint8_t>, bgr<shown>>},
    {raw_format::mono16_fields, SIVO_BITS_INDEX8, loop<fields<uint16_t>, grey<shown>>},
    {raw_format::mono16_fields, SIVO_BITS_BGR24, loop<fields<uint16_t>, bgr<shown>>},
    {raw_format::packed8, SIVO_BITS_BGR24, shown_per_byte},
    {raw_format::packed10, SIVO_BITS_BGR24, loop<packed10, bgr<shown>>},
    {raw_format::planar8, SIVO_BITS_BGR24, loop<planar<uint8_t>, bgr<shown>>},
    {raw_format::planar10, SIVO_BITS_BGR24, loop<planar<uint16_t>, bgr<shown>>},
    {raw_format::planar12, SIVO_BITS_BGR24, loop<planar<uint16_t>, bgr<shown>>},
};

const builds* find(std::span<const kernel_entry> table, raw_format raw, int type) {
    // Entries are matched by any common bit, so a set of several types would quietly match the
    // first entry that shares one. Zero and sets are therefore refused.
    if (!std::has_single_bit(static_cast<unsigned>(type)))
        return nullptr;
    const auto entry = std::ranges::find_if(table, [&](const kernel_entry& candidate) {
        return candidate.raw == raw && (candidate.types & type);
    });
    // The pointer leads into one of the constant tables, so it stays valid for the life of the
    // program.
    return entry == table.end() ? nullptr : &entry->kernel;
}

pixel_kernel build_for(const builds* kernel, instruction_set set) {
    // An unsupported pair reaches the caller as a null kernel, which must be tested before the
    // call.
    if (!kernel)
        return nullptr;
    return set == instruction_set::ssse3 ? kernel->ssse3 : kernel->sse2;
}

} // namespace

instruction_set best_instruction_set() {
    // The processor is asked once, on the first call; initialisation of a local static is
    // thread-safe.
    static const instruction_set best = [] {
        // Needed before the query in case this runs ahead of the static constructors.
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") ? instruction_set::ssse3 : instruction_set::sse2;
    }();
    return best;
}

// The set is taken on trust: ssse3 may be passed only where the processor has it, as
// best_instruction_set finds out.
pixel_kernel data_kernel(raw_format raw, int data_type, instruction_set set) {
    return build_for(find(data_kernels, raw, data_type), set);
}

pixel_kernel display_kernel(raw_format raw, int bits_type, instruction_set set) {
    return build_for(find(display_kernels, raw, bits_type), set);
}

bool needs_conversion(raw_format raw, int data_type) {
    // Kernels for fields are marked as copies too, but they move rows to other places, so the
    // stored frame cannot be used as it is.
    if (raw == raw_format::mono8_fields || raw == raw_format::mono16_fields)
        return true;
    const builds* kernel = find(data_kernels, raw, data_type);
    // False also when there is no kernel at all, so this does not tell whether the pair is
    // supported.
    return kernel && !kernel->copies;
}

} // namespace svpcdig
