// Frames as the host sees them: their description, and the copy into the host's buffer.
#pragma once

#include <sivo/constants.h>
#include <sivo/host.h>

#include <cstddef>
#include <cstdint>

namespace imbsivo {

// The defaults are what the host is told when nothing is known.
struct TFrameInfo {
    std::int32_t DataType = SIVO_DATA_UINT16;
    std::int32_t Width = 0, Height = 0;

    std::int32_t BitsPerSample() const;
    std::int32_t SamplesPerPixel() const;
    // A HOST_SAMPLES_*.
    std::int32_t SampleFormat() const;
};

// Copies a rectangle of the frame whose top row is at `Top`, packing the rows and putting red first. An empty
// rectangle stands for the whole frame; one that is not inside the frame copies nothing.
void CopyRectangle(const TFrameInfo& Frame, const std::byte* Top, std::int32_t Pitch, THostRect Rect,
                   std::byte* Buffer) noexcept;

} // namespace imbsivo
