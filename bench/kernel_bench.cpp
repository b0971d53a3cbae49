// Every pixel kernel against the simplest loop that moves as much memory.
#include "bench/bounds.h"
#include "module/core/depth_code.h"
#include "module/grabber/display_table.h"
#include "module/grabber/frame_layout.h"
#include "module/grabber/pixel_kernels.h"

#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace bench {
namespace {

using namespace svpcdig;

// The module's frames and conversion buffers are large blocks, which the system hands out in whole pages, so
// they all lie alike on their pages. These do too: where else an allocator happens to put them decides the
// figures, since some processors copy a row many times slower when its destination lies a few bytes past the
// source, counted in pages.
template <class Sample>
struct on_pages {
    using value_type = Sample;
    // Each block starts at offset 0 of a 4096-byte page, so source and destination always have the
    // same offset.
    static constexpr std::align_val_t page{4096};

    on_pages() = default;
    template <class Other>
    explicit on_pages(const on_pages<Other>&) {}

    Sample* allocate(std::size_t count) {
        return static_cast<Sample*>(::operator new(count * sizeof(Sample), page));
    }
    // Memory from the aligned operator new must go back through the aligned operator delete, with
    // the same alignment.
    void deallocate(Sample* samples, std::size_t) { ::operator delete(samples, page); }
    // There are no members to compare, so any two are equal, and a vector may free or take over
    // what another one's allocator provided.
    bool operator==(const on_pages&) const = default;
};

template <class Sample>
using buffer = std::vector<Sample, on_pages<Sample>>;
using bytes = buffer<std::uint8_t>;

// Both are ratios of best times: a data kernel may take up to four times its memcpy, a display
// kernel one and a half times its look-up loop.
constexpr double data_bound = 4, display_bound = 1.5;
constexpr int runs = 25;

struct named {
    const char* name;
    int value;
};

// The values are depth codes for pixel_format_of. One that it does not know would throw at
// registration, before any benchmark runs.
constexpr named formats[] = {{"mono8", 8},
                             {"mono16", 16},
                             {"mono8_fields", depth_code::two_fields + 8},
                             {"mono16_fields", depth_code::two_fields + 16},
                             {"packed8", depth_code::packed_rgb8},
                             {"packed10", depth_code::packed_rgb10},
                             {"planar8", depth_code::planar_rgb8},
                             {"planar10", depth_code::planar_rgb10},
                             {"planar12", depth_code::planar_rgb12}};
constexpr named data_types[] = {{"uint8", SIVO_DATA_UINT8}, {"uint16", SIVO_DATA_UINT16},
                                {"bgr24", SIVO_DATA_BGR24}, {"rgb24", SIVO_DATA_RGB24},
                                {"bgr48", SIVO_DATA_BGR48}, {"rgb48", SIVO_DATA_RGB48}};
constexpr named bits_types[] = {{"index8", SIVO_BITS_INDEX8}, {"bgr24", SIVO_BITS_BGR24}};

template <class Samples>
Samples noise(std::size_t count, std::uint32_t max) {
    using Sample = typename Samples::value_type;
    // The generator has its default seed, so every run of the program sees the same samples. `max`
    // serves as a mask and must be one less than a power of two: 4095 lets through 0 to 4095, but
    // 1000 would never let a 1 through.
    Samples samples(count);
    std::minstd_rand random;
    std::ranges::generate(samples, [&] { return static_cast<Sample>(random() & max); });
    return samples;
}

// Both factors are widened before they are multiplied, so the product cannot overflow an int.
std::size_t image_bytes(const frame_layout& layout, int row_bytes) {
    return static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(layout.height);
}

// The job only points into the two buffers, so they must outlive it and keep their size. It sets
// no table; a display kernel's caller adds that.
pixel_converter job_of(const frame_layout& layout, const void* source, bytes& destination, int row_bytes) {
    return {.destination = destination.data(),
            .destination_step = row_bytes,
            .source = static_cast<const std::uint8_t*>(source),
            .source_step = layout.stored_row_bytes(),
            .width = layout.width,
            .height = layout.height};
}

// The yardstick copies the larger of the stored frame and the converted image. A kernel that makes
// three bytes of each one is thus measured against a copy of three, and one that shrinks its input
// against a copy of all it reads.
void time_data_kernel(benchmark::State& state, pixel_kernel kernel, frame_layout layout, int row_bytes) {
    const std::size_t larger =
        std::max(static_cast<std::size_t>(layout.frame_bytes()), image_bytes(layout, row_bytes));
    const bytes source(larger, 1);
    // Constructing the vectors writes every byte, so their pages are already in place when the
    // clock starts.
    bytes destination(larger);
    const pixel_converter job = job_of(layout, source.data(), destination, row_bytes);
    compare(
        state, [&] { kernel(job); }, [&] { std::memcpy(destination.data(), source.data(), larger); },
        "times memcpy", data_bound);
}

// `__restrict` matters because a write through a byte pointer could otherwise change the table or
// the samples, and the compiler would have to load them again for each element.
template <class Sample>
[[gnu::noinline]] void look_up(std::uint8_t* __restrict to, const Sample* __restrict from,
                               const std::uint8_t* __restrict table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        to[i] = table[from[i]];
}

// The yardstick does one look-up per destination byte, so for a 24-bit image it does three per
// pixel. `Sample` must match the width of the format's stored samples.
template <class Sample>
void time_display_kernel(benchmark::State& state, pixel_kernel kernel, frame_layout layout, int row_bytes) {
    // A sample for every destination byte is also enough for a stored frame of any format.
    bytes destination(image_bytes(layout, row_bytes));
    // look_up does not check its index, so sample_max has to stay below display_table::size.
    const auto source =
        noise<buffer<Sample>>(destination.size(), static_cast<std::uint32_t>(layout.format.sample_max()));
    // The module's table is a small block, which lies wherever the allocator puts it.
    const auto table = noise<std::vector<std::uint8_t>>(display_table::size, 255);
    pixel_converter job = job_of(layout, source.data(), destination, row_bytes);
    job.table = table.data();
    compare(
        state, [&] { kernel(job); },
        [&] { look_up(destination.data(), source.data(), table.data(), destination.size()); },
        "times a bare look-up loop", display_bound);
}

} // namespace

void register_kernel_benchmarks() {
    for (const sivo_size size : frame_sizes) {
        for (const named& format : formats) {
            const frame_layout layout{
                .format = pixel_format_of(format.value).value(), .width = size.width, .height = size.height};
            const auto add = [&](const char* kind, const named& type, auto timer, pixel_kernel kernel,
                                 int row_bytes) {
                const std::string name = kind + name_of(size) + "/" + format.name + "/" + type.name;
                // A null kernel means that there is no such conversion for this format, so the
                // pair gets no benchmark and does not count as a miss.
                if (kernel)
                    benchmark::RegisterBenchmark(name.c_str(), timer, kernel, layout, row_bytes)
                        ->Iterations(runs);
            };
            for (const named& type : data_types)
                add("data/", type, time_data_kernel, data_kernel(layout.format.raw, type.value),
                    layout.data_row_bytes(type.value));
            // The sample type follows the significant bits: 8 selects uint8_t, 10 or 12 selects
            // uint16_t.
            for (const named& type : bits_types)
                add("display/", type,
                    layout.format.significant_bits > 8 ? time_display_kernel<std::uint16_t>
                                                       : time_display_kernel<std::uint8_t>,
                    display_kernel(layout.format.raw, type.value), layout.bits_row_bytes(type.value));
        }
    }
}

} // namespace bench
