// Building the pending path.

#include <utility>

#include "graphics/context/context_record.h"

namespace {

constexpr float kDotSize = 0.25f;

// Begins one where none is pending. Null for a context that is not valid.
VxGPathRef pendingPath(VxGContextRef context)
{
    // While the context is not valid the flag and the outline are left untouched.
    if (context == nullptr || !context->isValid)
        return nullptr;
    // Sets the flag and tests its old value in one step. The first segment after a fill or stroke
    // finds false and clears the outline that was painted; later ones find true and add to it.
    if (!std::exchange(context->isPathPending, true))
        context->path.outline.clear();
    return &context->path;
}

} // namespace

void VxGContextBeginPath(VxGContextRef context)
{
    // Two calls with no fill or stroke between them end up here, since the first sets the flag.
    // The call below then gets null and the pending outline is not cleared.
    if (context && context->isPathPending)
        context->isValid = false;
    pendingPath(context);
}

void VxGContextMoveTo(VxGContextRef context, VxGPoint point)
{
    VxGPathMoveTo(pendingPath(context), point);
}

void VxGContextLineTo(VxGContextRef context, VxGPoint end)
{
    VxGPathLineTo(pendingPath(context), end);
}

void VxGContextQuadraticTo(VxGContextRef context, VxGPoint control, VxGPoint end)
{
    VxGPathQuadraticTo(pendingPath(context), control, end);
}

void VxGContextCubicTo(VxGContextRef context, VxGPoint firstControl, VxGPoint secondControl, VxGPoint end)
{
    VxGPathCubicTo(pendingPath(context), firstControl, secondControl, end);
}

void VxGContextCloseSubpath(VxGContextRef context)
{
    VxGPathCloseSubpath(pendingPath(context));
}

void VxGContextAddRectangle(VxGContextRef context, const VxGRectangle& rectangle)
{
    VxGPathAddRectangle(pendingPath(context), rectangle);
}

void VxGContextAddRoundedRectangle(VxGContextRef context, const VxGRectangle& rectangle, VxGSize cornerRadii)
{
    VxGPathAddRoundedRectangle(pendingPath(context), rectangle, cornerRadii);
}

void VxGContextAddArc(VxGContextRef context, VxGPoint center, VxGSize radii, float rotation, float startAngle,
                      float endAngle)
{
    VxGPathAddArc(pendingPath(context), center, radii, rotation, startAngle, endAngle);
}

void VxGContextAddLine(VxGContextRef context, VxGPoint from, VxGPoint to)
{
    VxGPathAddLine(pendingPath(context), from, to);
}

void VxGContextAddPolygon(VxGContextRef context, std::span<const VxGPoint> points)
{
    VxGPathAddPolygon(pendingPath(context), points);
}

void VxGContextAddPolyline(VxGContextRef context, std::span<const VxGPoint> points)
{
    VxGPathAddPolyline(pendingPath(context), points);
}

void VxGContextAddDot(VxGContextRef context, VxGPoint point)
{
    // The square starts at the point and is not centred on it: a dot at (10, 20) runs from 10 to
    // 10.25 and from 20 to 20.25.
    VxGContextAddRectangle(context, {point.x, point.y, kDotSize, kDotSize});
}

void VxGContextAddPath(VxGContextRef context, VxGPathRef path)
{
    if (VxGPathRef pending = pendingPath(context)) {
        VxGPathAddPath(pending, path);
        // The context was valid on the way in, so this can only keep it so or end it. Once it is
        // false, pendingPath gives null to the calls that follow.
        context->isValid = VxGPathIsValid(pending);
    }
}
