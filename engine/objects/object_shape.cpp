// Whether two objects overlap. Their shapes are compared on the screen, since they may be in different stacks.

#include "engine/objects/object_shape.h"

#include "engine/drawing/coordinates.h"
#include "engine/objects/object_rendering.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"
#include "graphics/pixel_math.h"

#include <cmath>

namespace {

// Keeps boundsOf() from dividing by 0.
float scaleOf(const VxObjectShape& shape)
{
    return shape.maskScale == 0 ? 1 : shape.maskScale;
}

// The bounds in the units of the object's stack, clipped to the object's rectangle. A mask 40
// pixels wide at a scale of 2 covers 20 units. A shape of kind Mask must come with a mask, which
// is read without a test.
VxGRectangle boundsOf(const VxObjectShape& shape)
{
    const VxGRectangle outer = VxRectangleToGraphics(shape.rect);
    switch (shape.kind) {
    case VxShapeKind::Nothing: return {};
    case VxShapeKind::Rectangle: return VxGRectangleIntersection(outer, VxRectangleToGraphics(shape.solid));
    case VxShapeKind::Mask: {
        const VxGPoint origin = VxPointToGraphics(shape.maskOrigin);
        return VxGRectangleIntersection(outer,
                                        {origin.x, origin.y, static_cast<float>(shape.mask->width) / scaleOf(shape),
                                         static_cast<float>(shape.mask->height) / scaleOf(shape)});
    }
    case VxShapeKind::Drawn: break;
    }
    return outer;
}

// An object's shape, held for a scope and read in screen pixels.
class ScreenShape {
public:
    // What getShape() lends is given back by the destructor. A copy would release it a second
    // time, hence the deleted copy operations.
    explicit ScreenShape(VxObject& object) : m_object(object), m_toScreen(object.getStack()->getRootTransform())
    {
        object.getShape(m_shape);
    }
    ~ScreenShape() { m_object.releaseShape(m_shape); }
    ScreenShape(const ScreenShape&) = delete;
    ScreenShape& operator=(const ScreenShape&) = delete;

    bool isRectangle() const { return m_shape.kind == VxShapeKind::Rectangle; }
    VxGRectangle getBounds() const { return VxGRectangleApplyAffineTransform(boundsOf(m_shape), m_toScreen); }

    // Makes the alphas within the area available.
    void rasterize(const VxGIntegerRectangle& area)
    {
        // For anything but a rectangle, this has to run before getAlpha(), which needs the
        // finished transform and, for a drawn shape, the bitmap. The transform starts as screen to
        // stack units.
        m_toPixels = VxGAffineTransformInvert(m_toScreen);
        VxPoint origin = m_shape.maskOrigin;
        float scale = scaleOf(m_shape);
        if (m_shape.kind == VxShapeKind::Drawn) {
            // Only the part under the area is drawn, at one pixel to a unit, so the bitmap's
            // origin and scale replace those of the shape.
            const VxRectangle drawn =
                VxRectangleFromIntegerRectangle(VxGIntegerRectangleApplyAffineTransform(area, m_toPixels));
            m_drawn = VxObjectRender(m_object, drawn, {.size = VxRectangleToGraphics(drawn).size()});
            origin = {drawn.x, drawn.y};
            scale = 1;
        }
        // First the origin is moved to 0, then units become pixels. With an origin of 10,20 and a
        // scale of 2, the stack point 15,25 falls on pixel 10,10.
        const VxGPoint corner = VxPointToGraphics(origin);
        m_toPixels = VxGAffineTransformPostScale(VxGAffineTransformPostTranslate(m_toPixels, -corner.x, -corner.y),
                                                 scale, scale);
    }

    uint32_t getAlpha(VxGPoint screenPoint) const
    {
        // The point itself isn't tested, so callers must ask only within the overlap of the
        // bounds.
        if (isRectangle())
            return UINT8_MAX;
        // Rounded down, not towards 0: a point at -0.3 belongs to column -1 and must not read
        // column 0. Saturating keeps the conversion defined for coordinates beyond 32 bits.
        const VxGPoint point = VxGPointApplyAffineTransform(screenPoint, m_toPixels);
        return VxGPixelAlpha(VxImageBitmapGetPixel(m_shape.kind == VxShapeKind::Mask ? *m_shape.mask : m_drawn,
                                                   VxSaturate<int32_t>(std::floor(point.x)),
                                                   VxSaturate<int32_t>(std::floor(point.y))));
    }

private:
    VxObject& m_object;
    VxObjectShape m_shape;
    VxGAffineTransform m_toScreen, m_toPixels;
    VxImageBitmap m_drawn;
};

// Tests both shapes at the same screen points and stops at the first pixel where both are opaque
// enough.
bool shareAPixel(const ScreenShape& first, const ScreenShape& second, const VxGIntegerRectangle& area,
                 uint32_t leastAlpha)
{
    for (int64_t y = area.y; y < area.bottom(); ++y) {
        for (int64_t x = area.x; x < area.right(); ++x) {
            // Column 3 is sampled at 3.5, away from the edge that it shares with column 2.
            const VxGPoint center{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (first.getAlpha(center) >= leastAlpha && second.getAlpha(center) >= leastAlpha)
                return true;
        }
    }
    return false;
}

VxRectangle windowRectOf(const VxObject& object)
{
    return object.getStack()->stackToWindowRect(object.getRect());
}

} // namespace

// Unless a class knows better, only drawing the object can tell its shape.
void VxObject::getShape(VxObjectShape& shape)
{
    shape = {.kind = VxShapeKind::Drawn, .rect = m_rect};
}

// In the stack's own coordinates, so only the size of its rectangle counts, not its place on the
// screen. Scrolled down by 50, the content shown starts at 50.
void VxStack::getShape(VxObjectShape& shape)
{
    const VxRectangle content = VxUtilMakeRect(0, getVScroll(), m_rect.width, m_rect.height);
    shape = {.kind = VxShapeKind::Rectangle, .rect = content, .solid = content};
}

// The cheap tests come first: window rectangles, then the bounds of the shapes, and only then
// pixels. No alpha is above 255, so a greater threshold never matches.
bool VxObject::intersects(VxObject& other, uint32_t threshold)
{
    if (threshold > UINT8_MAX || VxUtilRectIntersect(windowRectOf(*this), windowRectOf(other)).isEmpty())
        return false;
    // At 0 even fully transparent pixels count, so the overlap of the rectangles is enough.
    if (threshold == 0)
        return true;

    ScreenShape first(*this), second(other);
    const VxGIntegerRectangle overlap =
        VxGRectangleGetIntegerBounds(VxGRectangleIntersection(first.getBounds(), second.getBounds()));
    if (overlap.isEmpty())
        return false;
    if (first.isRectangle() && second.isRectangle())
        return true;

    // Both need their pixels before the comparison. With a threshold of 128, two masks must both
    // reach 128, but a mask against a rectangle must reach 129.
    first.rasterize(overlap);
    second.rasterize(overlap);
    // Against a rectangle, a pixel has to exceed the threshold; against other pixels, only to reach it.
    return shareAPixel(first, second, overlap, threshold + (first.isRectangle() || second.isRectangle()));
}
