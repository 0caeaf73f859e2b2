// Images in the graphics context: whole, or in nine parts of which the corners keep their size.

#include "engine/drawing/coordinates.h"
#include "engine/drawing/graphics_context.h"
#include "graphics/context.h"

#include <array>
#include <cmath>

namespace {

// The four edges that divide an axis into three.
using Cuts = std::array<float, 4>;

// A scale of 0 stands for none given. Treating it as 1 also keeps undoDensity from dividing by
// zero.
float scaleOrOne(float scale)
{
    return scale == 0 ? 1 : scale;
}

VxGSize sizeOf(VxGImageRef image)
{
    return {static_cast<float>(VxGImageGetWidth(image)), static_cast<float>(VxGImageGetHeight(image))};
}

// Leaves the origin where it is. About 10,10, a scale of 0.5 takes the point 30,10 to 20,10. The
// change adds to the current transform, so the caller has to save the state first.
void transformAbout(VxGContextRef graphics, VxGPoint origin, const VxGAffineTransform& transform)
{
    if (transform.isIdentity())
        return;
    VxGContextTranslateCTM(graphics, origin.x, origin.y);
    VxGContextConcatCTM(graphics, transform);
    VxGContextTranslateCTM(graphics, -origin.x, -origin.y);
}

// Makes a unit of the context one pixel of the image.
void undoDensity(VxGContextRef graphics, VxGPoint origin, const VxImageDescriptor& image)
{
    // With a scale of 2, an image 100 pixels wide covers 50 units.
    transformAbout(graphics, origin,
                   VxGAffineTransformMakeScale(1 / scaleOrOne(image.xScale), 1 / scaleOrOne(image.yScale)));
}

// Turns the centre from units into pixels, rounding outwards and keeping the cuts in order within
// the image. A start of 3.3 and a length of 5, at a scale of 2 in 20 pixels, give 6.6 and 16.6,
// hence 0, 6, 17 and 20.
Cuts cutSource(float start, float length, float scale, float size)
{
    const float near = std::clamp(std::floor(start * scale), 0.0f, size);
    return {0, near, std::min(std::max(std::ceil(start * scale + length * scale), near), size), size};
}

// Column and row run from 0 to 2, as the cut after each is read too.
VxGRectangle partOf(const Cuts& columns, const Cuts& rows, size_t column, size_t row)
{
    return {columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row]};
}

} // namespace

void VxGraphicsContext::drawImage(const VxImageDescriptor& image, const VxRectangle& source, VxPoint destination)
{
    // Where the image's own corner falls, so that the source corner lands on the destination. For
    // a destination of 100,50 and a source at 20,10 it is 80,40.
    const VxGPoint origin{static_cast<float>(destination.x - source.x), static_cast<float>(destination.y - source.y)};
    const VxGAffineTransform transform = image.transform.value_or(VxGAffineTransform{});
    const VxSavedDrawingState saved(*this);
    // The nine parts are upright rectangles, so an image that is turned or skewed is drawn whole,
    // even if it has a centre.
    if (image.center && transform.isAxisAligned()) {
        undoDensity(m_graphics, origin, image);
        drawNineParts(image, origin, {transform.a, transform.d});
        return;
    }

    // From the image's own corner there is no clip: icons that are stretched reach beyond their source rectangle.
    if (source.x != 0 || source.y != 0)
        clipToRect({destination.x, destination.y, source.width, source.height});
    // Comes after the clip, which is thus in untransformed coordinates. Density is undone
    // innermost: pixels become units first, and the image's transform then acts on those.
    transformAbout(m_graphics, origin, transform);
    undoDensity(m_graphics, origin, image);
    const VxGSize size = sizeOf(image.image);
    VxGContextDrawImage(m_graphics, image.image, {origin.x, origin.y, size.width, size.height}, image.filter);
}

void VxGraphicsContext::drawNineParts(const VxImageDescriptor& image, VxGPoint origin, VxGSize stretch)
{
    const VxGSize size = sizeOf(image.image);
    const Cuts columns = cutSource(image.center->x, image.center->width, scaleOrOne(image.xScale), size.width);
    const Cuts rows = cutSource(image.center->y, image.center->height, scaleOrOne(image.yScale), size.height);

    // Measured in image pixels, since the caller has already undone the density. The stretch
    // applies to the whole, and the middle takes up what the corners do not.
    const VxGRectangle whole{origin.x, origin.y, stretch.width * size.width, stretch.height * size.height};
    // On whole device pixels, so that no seams show between the parts.
    const VxGRectangle middle = widenToDevicePixels({whole.x + columns[1], whole.y + rows[1],
                                                     whole.width - columns[1] - (size.width - columns[2]),
                                                     whole.height - rows[1] - (size.height - rows[2])});
    // For 20 pixels cut at 6 and 17 and stretched by 2, the whole is 40 wide and the middle 40 - 6
    // - 3 = 31 before widening. Outer parts end at the widened middle, so neighbours share their
    // edges.
    const Cuts targetColumns{whole.x, middle.x, middle.right(), whole.right()};
    const Cuts targetRows{whole.y, middle.y, middle.bottom(), whole.bottom()};

    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column)
            VxGContextDrawRectOfImage(m_graphics, image.image, partOf(columns, rows, column, row),
                                      partOf(targetColumns, targetRows, column, row), image.filter);
    }
}
