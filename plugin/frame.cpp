/*
 * Derives sample size, count and format from a camera's data type and copies a rectangle of a
 * frame into a packed buffer. CopyRectangle settles the rectangle first, takes the pixel size from
 * the TFrameInfo methods, checks it against the pitch, copies, and last reverses the colour order
 * inside the buffer. Depth and format come from one table through LayoutOf, while the number of
 * samples rests only on the numeric order of the type codes.
 */
#include "plugin/frame.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace imbsivo {
namespace {

struct TSampleLayout {
    std::int32_t DataType;
    std::int32_t Bits;
    std::int32_t Format = HOST_SAMPLES_UNSIGNED;
};

// The types without a name come from other camera modules of the API.
constexpr TSampleLayout SampleLayouts[] = {
    {SIVO_DATA_UINT8, 8},
    {SIVO_DATA_UINT16, 16},
    {0x8, 32, HOST_SAMPLES_INTEGER},
    {SIVO_DATA_INT8, 8, HOST_SAMPLES_INTEGER},
    {SIVO_DATA_INT16, 16, HOST_SAMPLES_INTEGER},
    {0x80, 32, HOST_SAMPLES_INTEGER},
    {0x100, 32, HOST_SAMPLES_REAL},
    {0x200, 64, HOST_SAMPLES_REAL},
    {SIVO_DATA_BGR24, 8},
    {SIVO_DATA_BGR48, 16},
    {0x10000, 8},
    {0x20000, 8},
    {SIVO_DATA_RGB24, 8},
    {0x80000, 8},
    {SIVO_DATA_RGB48, 16},
    {0x1000000, 8},
    {0x2000000, 8},
    {0x4000000, 8},
};

constexpr std::int32_t FirstColourType = SIVO_DATA_BGR24;

// A type missing from the table counts as unsigned 16-bit; if its code is not below
// FirstColourType, it still has three such samples.
TSampleLayout LayoutOf(std::int32_t DataType) {
    const auto* Found = std::ranges::find(SampleLayouts, DataType, &TSampleLayout::DataType);
    return Found != std::end(SampleLayouts) ? *Found : TSampleLayout{DataType, 16};
}

// Byte by byte, because the host's buffer need not be aligned.
template <std::size_t SampleBytes>
void SwapRedAndBlue(std::byte* Pixel, std::size_t Count) {
    for (; Count > 0; --Count, Pixel += 3 * SampleBytes)
        std::swap_ranges(Pixel, Pixel + SampleBytes, Pixel + 2 * SampleBytes);
}

constexpr auto SwapRGB24 = SwapRedAndBlue<1>;
constexpr auto SwapRGB48 = SwapRedAndBlue<2>;

// Needs a rectangle that is not empty, because a negative side would turn into a huge unsigned
// number.
std::size_t RectArea(const THostRect& Rect) {
    return static_cast<std::size_t>(Rect.Right - Rect.Left) *
           static_cast<std::size_t>(Rect.Bottom - Rect.Top);
}

bool IsEmpty(const THostRect& Rect) {
    return Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top;
}

} // namespace

std::int32_t TFrameInfo::BitsPerSample() const {
    return LayoutOf(DataType).Bits;
}

std::int32_t TFrameInfo::SamplesPerPixel() const {
    return DataType >= FirstColourType ? 3 : 1;
}

std::int32_t TFrameInfo::SampleFormat() const {
    return LayoutOf(DataType).Format;
}

void CopyRectangle(const TFrameInfo& Frame, const std::byte* Top, std::int32_t Pitch, THostRect Rect,
                   std::byte* Buffer) noexcept {
    if (IsEmpty(Rect))
        Rect = {0, 0, Frame.Width, Frame.Height};
    // The rectangle is tested for emptiness again because a frame without width or height has just
    // put an empty one in its place.
    if (IsEmpty(Rect) || Rect.Left < 0 || Rect.Top < 0 || Rect.Right > Frame.Width ||
        Rect.Bottom > Frame.Height)
        return;

    // For SIVO_DATA_BGR48 this is 16 / 8 * 3 = 6 bytes.
    const std::ptrdiff_t PixelBytes = Frame.BitsPerSample() / CHAR_BIT * Frame.SamplesPerPixel();
    // The description is a guess when the data type could not be read, and must not lead out of the frame.
    if (std::int64_t{Frame.Width} * PixelBytes > std::abs(std::int64_t{Pitch}))
        return;

    const std::ptrdiff_t RowBytes = (Rect.Right - Rect.Left) * PixelBytes;
    const std::ptrdiff_t Rows = Rect.Bottom - Rect.Top;
    const std::byte* const Source = Top + std::ptrdiff_t{Rect.Top} * Pitch + Rect.Left * PixelBytes;
    // Equal only when the rows lie end to end without padding, so one copy does. A negative pitch,
    // where each next row lies lower in memory, never equals RowBytes and goes row by row.
    if (RowBytes == Pitch) {
        std::memcpy(Buffer, Source, static_cast<std::size_t>(Rows * RowBytes));
    } else {
        for (std::ptrdiff_t Row = 0; Row < Rows; ++Row)
            std::memcpy(Buffer + Row * RowBytes, Source + Row * Pitch, static_cast<std::size_t>(RowBytes));
    }

    // Swapping in the buffer leaves the camera's frame as it was, and the packed rows can be taken
    // as one run of pixels.
    if (Frame.DataType == SIVO_DATA_BGR24)
        SwapRGB24(Buffer, RectArea(Rect));
    else if (Frame.DataType == SIVO_DATA_BGR48)
        SwapRGB48(Buffer, RectArea(Rect));
}

} // namespace imbsivo
