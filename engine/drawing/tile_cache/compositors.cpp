/*
 * Combines cached tiles, or squares of one colour, into window pixels that are locked for the
 * length of a frame. A shared base locks the pixels, clips each square and finds its address; two
 * subclasses do the combining, one through the table of ink functions, the other through span
 * blends. A frame must have begun before a tile is placed, because the raster and area found there
 * are what the addresses are reckoned from. A layer then narrows the clip and sets opacity and ink
 * until it ends.
 */
#include "engine/drawing/tile_cache/compositors.h"

#include "engine/drawing/platform_surface.h"
#include "graphics/blend.h"
#include "graphics/region.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kOpaque = 255;

// The blend modes of the blend inks; every other ink but noop draws as source over.
constexpr VxGBlendMode kBlendInkModes[] = {
    VxGBlendMode::Multiply,  VxGBlendMode::Screen,     VxGBlendMode::Overlay,   VxGBlendMode::Darken,
    VxGBlendMode::Lighten,   VxGBlendMode::ColorDodge, VxGBlendMode::ColorBurn, VxGBlendMode::HardLight,
    VxGBlendMode::SoftLight, VxGBlendMode::Difference, VxGBlendMode::Exclusion,
};

// The table is indexed by the distance from BlendMultiply, so its order must follow the ink
// numbers. BlendMultiply gives index 0; an ink below it, or 11 or more above it, falls back to
// SourceOver.
VxGBlendMode blendModeOfInk(uint32_t ink)
{
    const uint32_t first = static_cast<uint32_t>(VxInkMode::BlendMultiply);
    return ink >= first && ink - first < std::size(kBlendInkModes) ? kBlendInkModes[ink - first]
                                                                   : VxGBlendMode::SourceOver;
}

// Tiles are plain pixels; the window's pixels are combined with them where the surface lets us.
class PixelCompositor : public VxTileCacheCompositor {
public:
    bool beginFrame(const VxPlatformSurface& surface, VxGRegionRef region, uint32_t tileSize) override
    {
        // The cache counts in the pixels of the window's points.
        if (surface.getBackingScaleFactor() != 1)
            return false;
        VxGIntegerRectangle locked;
        if (!surface.lockPixels(VxGRegionGetBounds(region), m_raster, locked))
            return false;
        m_tileSize = tileSize;
        // The rectangle that was really locked, not the one asked for, becomes the area: the
        // raster's first pixel is the window's pixel at its corner.
        m_area = m_clip = locked;
        // An empty row cannot match the tile size, so the first fill of each frame builds it anew.
        m_fillRow.clear();
        // Starts the frame outside any layer. It needs m_area to be set, and being virtual it
        // resets the subclass's blend too.
        endLayer();
        return true;
    }

    void endFrame() override { m_raster = {}; }

    void beginLayer(const VxGIntegerRectangle& clip, uint8_t opacity, uint32_t ink) override
    {
        m_clip = VxGIntegerRectangleIntersection(m_area, clip);
        m_opacity = opacity;
        m_ink = ink;
    }

    void endLayer() override
    {
        m_clip = m_area;
        m_opacity = kOpaque;
        m_ink = static_cast<uint32_t>(VxInkMode::SrcCopy);
    }

    void compositeTile(int32_t x, int32_t y, const uint32_t* pixels) override
    {
        // The source is asked for the first pixel that survives clipping. For 32-pixel tiles, a
        // tile at (10, 10) clipped to begin at (15, 12) starts 2 * 32 + 5 = 69 pixels in.
        combineSquare(
            x, y, [&](int32_t left, int32_t top) { return pixels + size_t(top - y) * m_tileSize + (left - x); },
            m_tileSize * sizeof(uint32_t));
    }

    bool compositeFill(int32_t x, int32_t y, uint32_t color) override
    {
        // A run of fills of the same colour reuses the row.
        if (m_fillRow.size() != m_tileSize || m_fillColor != color) {
            try {
                m_fillRow.assign(m_tileSize, color);
            } catch (const std::bad_alloc&) {
                return false;
            }
            m_fillColor = color;
        }
        // One row serves every row of the square.
        combineSquare(
            x, y, [&](int32_t, int32_t) { return m_fillRow.data(); }, 0);
        return true;
    }

protected:
    // Combines `height` rows of `width` source pixels into the window's pixels at the point.
    virtual void combine(uint32_t* destination, const uint32_t* source, size_t sourceStride, uint32_t width,
                         uint32_t height) = 0;

    uint8_t m_opacity = kOpaque;
    uint32_t m_ink = 0;
    size_t destinationStride() const { return m_raster.stride; }

private:
    template<typename Source>
    void combineSquare(int32_t x, int32_t y, Source source, size_t sourceStride)
    {
        const VxGIntegerRectangle square{x, y, m_tileSize, m_tileSize};
        const VxGIntegerRectangle part = VxGIntegerRectangleIntersection(square, m_clip);
        if (part.isEmpty())
            return;
        // The part lies within the clip and the clip within the area, so neither difference can be
        // negative.
        uint32_t* destination = m_raster.row(static_cast<uint32_t>(part.y - m_area.y)) + (part.x - m_area.x);
        combine(destination, source(part.x, part.y), sourceStride, part.width, part.height);
    }

    VxGRaster m_raster;
    // The area is what the surface locked; the clip is the part of it that the current layer may
    // change.
    VxGIntegerRectangle m_area, m_clip;
    uint32_t m_tileSize = 0;
    std::vector<uint32_t> m_fillRow;
    uint32_t m_fillColor = 0;
};

// The engine's inks, as they draw on an opaque window.
class SoftwareCompositor final : public PixelCompositor {
    void combine(uint32_t* destination, const uint32_t* source, size_t sourceStride, uint32_t width,
                 uint32_t height) override
    {
        // A stack file may hold any number for an ink.
        const uint32_t ink = m_ink < kVxInkCount ? m_ink : static_cast<uint32_t>(VxInkMode::SrcCopy);
        kVxInkCombiners[ink](destination, destinationStride(), source, sourceStride, width, height, m_opacity);
    }
};

// The blend modes of the graphics library, with the opacity as coverage.
class BlendModeCompositor final : public PixelCompositor {
    void beginLayer(const VxGIntegerRectangle& clip, uint8_t opacity, uint32_t ink) override
    {
        // Noop gets an empty clip, so each of its tiles is turned away before any combining.
        PixelCompositor::beginLayer(ink == static_cast<uint32_t>(VxInkMode::Noop) ? VxGIntegerRectangle{} : clip,
                                    opacity, ink);
        m_blend = VxGBlendModeGetSpanProc(blendModeOfInk(ink));
    }

    void endLayer() override
    {
        PixelCompositor::endLayer();
        m_blend = VxGBlendModeGetSpanProc(VxGBlendMode::SourceOver);
    }

    void combine(uint32_t* destination, const uint32_t* source, size_t sourceStride, uint32_t width,
                 uint32_t height) override
    {
        if (m_opacity == 0)
            return;
        // The buffer only grows, and is refilled on each call because the opacity may differ from
        // the last layer's. At full opacity it is left alone and null is passed as the coverage.
        if (m_opacity != kOpaque && m_coverage.size() < width)
            m_coverage.resize(width);
        std::fill_n(m_coverage.begin(), m_opacity != kOpaque ? width : 0, m_opacity);
        const uint8_t* coverage = m_opacity == kOpaque ? nullptr : m_coverage.data();
        for (uint32_t y = 0; y < height; ++y) {
            // Strides are in bytes, hence the casts. A fill's source stride of 0 gives the same
            // row for each y.
            m_blend(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) + y * destinationStride()),
                    reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(source) + y * sourceStride),
                    coverage, width);
        }
    }

    VxGBlendSpanProc m_blend = VxGBlendModeGetSpanProc(VxGBlendMode::SourceOver);
    std::vector<uint8_t> m_coverage;
};

} // namespace

std::unique_ptr<VxTileCacheCompositor> VxTileCacheCreateCompositor(VxTileCacheCompositorType type)
{
    switch (type) {
    case VxTileCacheCompositorType::Software:
        return std::unique_ptr<VxTileCacheCompositor>(new (std::nothrow) SoftwareCompositor);
    case VxTileCacheCompositorType::CoreGraphics:
        return std::unique_ptr<VxTileCacheCompositor>(new (std::nothrow) BlendModeCompositor);
    default: return nullptr;
    }
}
