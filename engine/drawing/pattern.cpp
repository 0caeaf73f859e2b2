/*
 * Supplies the tiles that fill an area. A pattern holds either fixed pixels with a uniform scale,
 * or a source that is asked for pixels at the density a device transform calls for.
 * lockForTransform returns the pixels together with the transform that takes them into user space.
 * If the pattern's own transform rotates or skews, the source's frame is first redrawn into an
 * upright image, which is kept between calls.
 */
#include "engine/drawing/pattern.h"

#include "foundation/numeric.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

uint32_t roundUp(float length)
{
    return VxSaturate<uint32_t>(std::ceil(length));
}

VxGRectangle boundsOf(VxGImageRef image)
{
    return VxGIntegerRectangleToRectangle({0, 0, VxGImageGetWidth(image), VxGImageGetHeight(image)});
}

// An upright image that just holds the transformed one. Null when it cannot be made.
VxGOwnedImage resample(VxGImageRef image, const VxGAffineTransform& transform, VxGImageFilter filter)
{
    const VxGRectangle bounds = VxGRectangleApplyAffineTransform(boundsOf(image), transform);
    VxGOwnedContext graphics;
    if (!VxGContextCreate(roundUp(bounds.width), roundUp(bounds.height), true, graphics))
        return nullptr;
    // A point of the image goes through the transform first and the shift second. The shift brings
    // the corner of the transformed bounds to the context's origin; without it, an image turned to
    // negative coordinates would fall outside.
    VxGContextTranslateCTM(graphics, -bounds.x, -bounds.y);
    VxGContextConcatCTM(graphics, transform);
    VxGContextDrawImage(graphics, image, boundsOf(image), filter);
    VxGOwnedImage resampled;
    return VxGContextCopyImage(graphics, resampled) ? resampled : nullptr;
}

} // namespace

VxPattern::VxPattern(VxGOwnedImage image, float scale, VxGImageFilter filter)
    : m_fixedImage(std::move(image)), m_transform(VxGAffineTransformMakeScale(scale, scale)), m_filter(filter)
{}

VxPattern::VxPattern(std::shared_ptr<VxPatternSource> source, const VxGAffineTransform& transform,
                     VxGImageFilter filter)
    : m_source(std::move(source)), m_transform(transform), m_filter(filter)
{}

bool VxPattern::isOpaque() const
{
    return m_fixedImage.get() && VxGImageIsOpaque(m_fixedImage);
}

bool VxPattern::getSize(uint32_t& width, uint32_t& height) const
{
    // In engine units with a source, in pixels of the fixed image without one. The transform takes
    // either to user space: 15 pixels at a scale of 0.5 span 7.5 and are reported as 8.
    const std::optional<VxGSize> size = m_source ? m_source->getPatternSize() : boundsOf(m_fixedImage).size();
    if (!size)
        return false;
    const VxGRectangle bounds = VxGRectangleApplyAffineTransform({0, 0, size->width, size->height}, m_transform);
    width = roundUp(bounds.width);
    height = roundUp(bounds.height);
    return true;
}

std::optional<VxPatternTile> VxPattern::lockForTransform(const VxGAffineTransform& device)
{
    if (!m_source)
        return VxPatternTile{m_fixedImage, m_transform};

    // The second transform applies first. The sums below bound how far a unit square reaches along
    // each device axis: a plain scale of 2 asks for 2, a turn by 45 degrees at scale 1 for about
    // 1.41.
    const VxGAffineTransform total = VxGAffineTransformConcat(device, m_transform);
    const std::optional<VxPatternFrame> frame = m_source->getPatternFrame(
        std::max(std::abs(total.a) + std::abs(total.c), std::abs(total.b) + std::abs(total.d)));
    if (!frame)
        return std::nullopt;
    const VxGAffineTransform toUnits = VxGAffineTransformMakeScale(1 / frame->xScale, 1 / frame->yScale);
    const VxGAffineTransform placed = VxGAffineTransformConcat(m_transform, toUnits);
    if (m_transform.isAxisAligned())
        return VxPatternTile{frame->image, placed};

    // Tiles repeat along the axes, whichever way their picture is turned.
    if (!m_resampled.image || m_resampled.xScale != frame->xScale || m_resampled.yScale != frame->yScale) {
        const VxGAffineTransform inPixels = VxGAffineTransformPostScale(placed, frame->xScale, frame->yScale);
        m_resampled = {resample(frame->image, inPixels, m_filter), frame->xScale, frame->yScale};
    }
    // A failed attempt leaves the image null, so the next call tries again.
    if (!m_resampled.image)
        return std::nullopt;
    // The turn is already in the resampled pixels, so only their density is left to undo.
    return VxPatternTile{m_resampled.image, toUnits};
}

std::shared_ptr<VxPattern> VxPatternCreateWithRaster(const VxGRaster& raster, float scale, VxGImageFilter filter)
{
    VxGOwnedImage image;
    if (!VxGImageCreateWithRaster(raster, image))
        return nullptr;
    return std::make_shared<VxPattern>(std::move(image), scale, filter);
}
