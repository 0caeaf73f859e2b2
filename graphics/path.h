// Outlines of lines and Bézier curves. Building reports no errors: adding to an immutable path makes it invalid for
// good, and a null or invalid path ignores every operation, so a caller tests VxGPathIsValid once at the end.

#pragma once

#include <functional>
#include <span>

#include "graphics/geometry.h"
#include "graphics/handles.h"

enum class VxGPathCommand : uint8_t { End = 0, MoveTo = 1, LineTo = 2, CubicTo = 3, QuadraticTo = 4, Close = 5 };

[[nodiscard]] bool VxGPathCreateMutable(VxGOwnedPath& path);
// Both give null for a null or invalid path. The first gives an immutable path, and shares one that already is.
void VxGPathCopy(VxGPathRef path, VxGOwnedPath& copy);
void VxGPathMutableCopy(VxGPathRef path, VxGOwnedPath& copy);

bool VxGPathIsValid(VxGPathRef path);
bool VxGPathIsEmpty(VxGPathRef path);
// The same instructions, with coordinates equal bit for bit.
bool VxGPathIsEqualTo(VxGPathRef path, VxGPathRef other);

void VxGPathMoveTo(VxGPathRef path, VxGPoint point);
void VxGPathLineTo(VxGPathRef path, VxGPoint end);
void VxGPathQuadraticTo(VxGPathRef path, VxGPoint control, VxGPoint end);
void VxGPathCubicTo(VxGPathRef path, VxGPoint firstControl, VxGPoint secondControl, VxGPoint end);
void VxGPathCloseSubpath(VxGPathRef path);

// Each of these adds new subpaths.
void VxGPathAddPath(VxGPathRef path, VxGPathRef other);
void VxGPathAddLine(VxGPathRef path, VxGPoint from, VxGPoint to);
void VxGPathAddRectangle(VxGPathRef path, const VxGRectangle& rectangle);
void VxGPathAddRoundedRectangle(VxGPathRef path, const VxGRectangle& rectangle, VxGSize cornerRadii);
void VxGPathAddEllipse(VxGPathRef path, VxGPoint center, VxGSize radii, float rotation);
void VxGPathAddArc(VxGPathRef path, VxGPoint center, VxGSize radii, float rotation, float startAngle, float endAngle);
// A pie slice. Unlike the others it takes the oval's full width and height.
void VxGPathAddSector(VxGPathRef path, VxGPoint center, VxGSize size, float rotation, float startAngle, float endAngle);
void VxGPathAddPolygon(VxGPathRef path, std::span<const VxGPoint> points);
void VxGPathAddPolyline(VxGPathRef path, std::span<const VxGPoint> points);

// The elliptical arc of SVG, from the current point.
void VxGPathEllipticArcToWithFlags(VxGPathRef path, VxGSize radii, float rotation, bool largeArc, bool sweep,
                                   VxGPoint end);
// The same, with the flags that best continue the direction of the last segment.
void VxGPathEllipticArcTo(VxGPathRef path, VxGSize radii, float rotation, VxGPoint end);
// Lines through `tangent` to `end`, with the corner between them rounded.
void VxGPathArcTo(VxGPathRef path, VxGPoint tangent, VxGPoint end, float radius);

// Receives an instruction with its new points, and returns whether to go on.
using VxGPathIterateCallback = std::function<bool(VxGPathCommand command, std::span<const VxGPoint> points)>;

// Reports every instruction that draws something, then End. False when the callback stops it.
bool VxGPathIterate(VxGPathRef path, const VxGPathIterateCallback& callback);
// A mutable path of the subpaths `first` to `last`, counted from 0.
[[nodiscard]] bool VxGPathGetSubpaths(VxGPathRef path, int32_t first, int32_t last, VxGOwnedPath& subpaths);
// Control points included. All zero for fewer than two points, or when one is not finite.
[[nodiscard]] bool VxGPathGetBoundingBox(VxGPathRef path, VxGRectangle& box);
// False for an immutable path, which stays as it is.
[[nodiscard]] bool VxGPathTransform(VxGPathRef path, const VxGAffineTransform& transform);
