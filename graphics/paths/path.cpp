/*
 * Builds, shares and walks reference-counted paths. The appending functions ask VxGPathBeginChange
 * for the outline and do nothing without one, so errors show up later as an invalid path rather
 * than as return values. Reading goes mostly through VxGPathIsValid. VxGPathIterate delivers a
 * tidied sequence of commands, and VxGPathGetSubpaths relies on that sequence to count subpaths.
 */
#include "graphics/path.h"

#include <algorithm>

#include "graphics/paths/path_record.h"

using enum VxGPathCommand;

namespace {

// A segment none of whose steps has this squared length draws nothing.
constexpr float kLeastSquaredStep = 0x1p-24f;

// Steps are measured from point to point, so a curve that returns to its start still counts as
// drawn.
bool isDegenerate(VxGPoint start, std::span<const VxGPoint> points)
{
    for (VxGPoint point : points) {
        const float dx = point.x - start.x, dy = point.y - start.y;
        // The negated test makes a NaN step count as drawn. The limit is a length of 1/4096: a
        // step of 0.0002 is dropped, one of 0.0003 is kept.
        if (!(dx * dx + dy * dy <= kLeastSquaredStep))
            return false;
        start = point;
    }
    return true;
}

void add(VxGPathRef path, VxGPathCommand command, std::initializer_list<VxGPoint> points)
{
    if (VxGOutline* outline = VxGPathBeginChange(path))
        outline->add(command, points);
}

} // namespace

VxGOutline* VxGPathBeginChange(VxGPathRef path)
{
    if (!VxGPathIsValid(path))
        return nullptr;
    // The mark is set on the shared record, so everyone who holds this path sees it become
    // invalid.
    path->isValid = path->isMutable;
    return path->isMutable ? &path->outline : nullptr;
}

bool VxGPathCreateMutable(VxGOwnedPath& path)
{
    path = VxGOwnedPath::adopted(new VxGPath);
    return true;
}

VxGPathRef VxGPathRetain(VxGPathRef path)
{
    if (path)
        ++path->references;
    return path;
}

void VxGPathRelease(VxGPathRef path)
{
    if (path && --path->references == 0)
        delete path;
}

void VxGPathCopy(VxGPathRef path, VxGOwnedPath& copy)
{
    // A mutable path is snapshotted, because later edits must not show in the copy. An immutable
    // one has a fixed outline, so another reference to it is enough.
    if (!VxGPathIsValid(path))
        copy = nullptr;
    else if (path->isMutable)
        copy = VxGOwnedPath::adopted(new VxGPath{.outline = path->outline, .isMutable = false});
    else
        copy = VxGOwnedPath::retained(path);
}

void VxGPathMutableCopy(VxGPathRef path, VxGOwnedPath& copy)
{
    // The record's defaults make the new path valid and mutable, with a single reference.
    copy = VxGOwnedPath::adopted(VxGPathIsValid(path) ? new VxGPath{path->outline} : nullptr);
}

bool VxGPathIsValid(VxGPathRef path)
{
    return path && path->isValid;
}

bool VxGPathIsEmpty(VxGPathRef path)
{
    return !path || path->outline.commands().empty();
}

bool VxGPathIsEqualTo(VxGPathRef path, VxGPathRef other)
{
    // Points are compared bit by bit: identical NaNs are equal, but 0 and -0 differ. Validity and
    // mutability play no part.
    return path && other && std::ranges::equal(path->outline.commands(), other->outline.commands()) &&
           std::ranges::equal(std::as_bytes(path->outline.points()), std::as_bytes(other->outline.points()));
}

void VxGPathMoveTo(VxGPathRef path, VxGPoint point)
{
    add(path, MoveTo, {point});
}

void VxGPathLineTo(VxGPathRef path, VxGPoint end)
{
    add(path, LineTo, {end});
}

void VxGPathQuadraticTo(VxGPathRef path, VxGPoint control, VxGPoint end)
{
    add(path, QuadraticTo, {control, end});
}

void VxGPathCubicTo(VxGPathRef path, VxGPoint firstControl, VxGPoint secondControl, VxGPoint end)
{
    add(path, CubicTo, {firstControl, secondControl, end});
}

void VxGPathCloseSubpath(VxGPathRef path)
{
    add(path, Close, {});
}

void VxGPathAddPath(VxGPathRef path, VxGPathRef other)
{
    VxGOutline* outline = VxGPathBeginChange(path);
    // Adding a null or invalid path spoils the receiving path too.
    if (outline && VxGPathIsValid(other))
        outline->append(other->outline);
    else if (outline)
        path->isValid = false;
}

bool VxGPathIterate(VxGPathRef path, const VxGPathIterateCallback& callback)
{
    if (!VxGPathIsValid(path))
        return false;

    bool goesOn = true, hasDrawn = false;
    VxGPoint current;
    // The callback may change the path, so it is a copy that is walked.
    VxGOutline(path->outline).forEach([&](VxGPathCommand command, std::span<const VxGPoint> points) {
        if (command == MoveTo) {
            // A move is only remembered here. It is delivered before the first segment that draws,
            // so subpaths without one vanish, their Close included.
            current = points[0];
            hasDrawn = false;
        } else if (command == Close) {
            goesOn = goesOn && (!hasDrawn || callback(Close, {}));
        } else if (!isDegenerate(current, points)) {
            goesOn = goesOn && (hasDrawn || callback(MoveTo, {&current, 1})) && callback(command, points);
            // Skipped segments leave `current` alone, so tiny steps add up: of two 0.0002 steps in
            // one direction the second is delivered, being 0.0004 from the last delivered point.
            current = points.back();
            hasDrawn = true;
        }
    });
    return goesOn && callback(End, {});
}

bool VxGPathGetSubpaths(VxGPathRef path, int32_t first, int32_t last, VxGOwnedPath& subpaths)
{
    // Collecting into a separate handle leaves `subpaths` untouched on failure, and keeps `path`
    // alive during the walk even if `subpaths` owns it.
    VxGOwnedPath collected;
    if (!VxGPathIsValid(path) || !VxGPathCreateMutable(collected))
        return false;
    int64_t index = -1;
    VxGPathIterate(path, [&](VxGPathCommand command, std::span<const VxGPoint> points) {
        // The first MoveTo raises the index from -1 to 0. Only subpaths that draw something are
        // counted, since the others never arrive.
        index += command == MoveTo;
        if (index >= first && index <= last && command != End)
            collected->outline.add(command, points);
        return index <= last;
    });
    subpaths = std::move(collected);
    return true;
}

bool VxGPathGetBoundingBox(VxGPathRef path, VxGRectangle& box)
{
    if (!VxGPathIsValid(path))
        return false;
    box = path->outline.bounds();
    return true;
}

bool VxGPathTransform(VxGPathRef path, const VxGAffineTransform& transform)
{
    // Unlike appending, a refused transform leaves an immutable path valid.
    if (!VxGPathIsValid(path) || !path->isMutable)
        return false;
    path->outline.transform(transform);
    return true;
}
