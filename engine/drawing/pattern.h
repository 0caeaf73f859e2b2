// An image that is repeated to fill an area.

#pragma once

#include "graphics/geometry.h"
#include "graphics/image.h"
#include "graphics/paint.h"

#include <cstdint>
#include <memory>
#include <optional>

// Pixels of an image, and how many of them there are to an engine unit.
struct VxPatternFrame {
    VxGOwnedImage image;
    float xScale = 1, yScale = 1;
};

// Where a pattern gets pixels that suit the device: an image's representation.
class VxPatternSource {
public:
    virtual ~VxPatternSource() = default;

    // In engine units.
    virtual std::optional<VxGSize> getPatternSize() = 0;
    virtual std::optional<VxPatternFrame> getPatternFrame(float density) = 0;
};

// One tile, and the transform that takes its pixels into user space.
struct VxPatternTile {
    VxGOwnedImage image;
    VxGAffineTransform transform;
};

class VxPattern {
public:
    VxPattern(VxGOwnedImage image, float scale, VxGImageFilter filter);
    VxPattern(std::shared_ptr<VxPatternSource> source, const VxGAffineTransform& transform, VxGImageFilter filter);

    const VxGAffineTransform& getTransform() const { return m_transform; }
    VxGImageFilter getFilter() const { return m_filter; }
    // Null for a pattern of fixed pixels.
    const std::shared_ptr<VxPatternSource>& shareSource() const { return m_source; }
    // Never true for a pattern with a source, whose pixels may change.
    bool isOpaque() const;
    // Of a tile in user space, rounded up.
    [[nodiscard]] bool getSize(uint32_t& width, uint32_t& height) const;
    // The tile to draw under a device transform.
    std::optional<VxPatternTile> lockForTransform(const VxGAffineTransform& device);

private:
    std::shared_ptr<VxPatternSource> m_source;
    VxGOwnedImage m_fixedImage;
    VxGAffineTransform m_transform;
    VxGImageFilter m_filter;
    VxPatternFrame m_resampled; // The source's last frame, taken through a transform that rotates or skews.
};

// Copies the pixels. Null when memory runs out.
std::shared_ptr<VxPattern> VxPatternCreateWithRaster(const VxGRaster& raster, float scale, VxGImageFilter filter);
