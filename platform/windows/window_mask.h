// The shape of a window: how opaque each of its device pixels is. Whatever lies outside the mask is clear.

#pragma once

#include "graphics/image.h"

#include <vector>

class VxPlatformWindowMask {
public:
    // All clear; the caller fills in the raster.
    VxPlatformWindowMask(uint16_t width, uint16_t height)
        : m_bytes(size_t{strideFor(width)} * height),
          m_raster{VxGRasterFormat::Alpha, width, height, strideFor(width), m_bytes.data()}
    {}
    VxPlatformWindowMask(const VxPlatformWindowMask&) = delete;

    const VxGRaster& getRaster() const { return m_raster; }

private:
    static constexpr uint32_t strideFor(uint32_t width) { return (width + 3) / 4 * 4; }

    std::vector<uint8_t> m_bytes;
    VxGRaster m_raster;
};
