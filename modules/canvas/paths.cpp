// Paths. Angles are in degrees.

#include "foundation/foundation.h"
#include "graphics/path.h"
#include "modules/canvas/errors.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"
#include "modules/canvas/path_instructions.h"

namespace {

// Creates, edits, splits and reads canvas paths, each a custom value whose payload is an outline
// of the graphics library. Creation runs through make, which fills a new outline and wraps it if
// no error is pending and the outline is valid. Changes run through edit, which works in place for
// a sole holder and on a copy otherwise. Both report an invalid outline as out of memory. Lists
// are read before either is called, so an unreadable list leaves the path variable as it was. The
// table at the end pairs the functions with their parameter names.
bool checkOutline(VxGPathRef outline)
{
    return VxGPathIsValid(outline) || VxErrorThrowOutOfMemory();
}

// Calls a function of the graphics library with a new outline and the arguments.
void make(VxCanvasPathRef& path, auto add, const auto&... arguments)
{
    // The outline is owned here until it is moved into the value, so leaving early on an error
    // also releases it.
    VxGOwnedPath outline;
    // The step is skipped when creation fails, and the check below then reports the failure. What
    // the step returns is ignored, so a step must signal its own mistakes by throwing.
    if (VxGPathCreateMutable(outline))
        add(outline, arguments...);
    // The pending error is tested first. A step such as the instruction parser may have thrown
    // already, and its error must neither be followed by an out of memory error nor by a value
    // made from a half-filled outline. On failure the caller's path is not assigned.
    if (!VxErrorIsPending() && checkOutline(outline))
        VxCustomValueMake(path, std::move(outline));
}

// A path with no other holder is changed where it is, so that building one step by step takes linear time.
void edit(VxCanvasPathRef& path, auto step, const auto&... arguments)
{
    // A count of 1 means that the caller's variable is the sole holder, so nobody else can see the
    // change. Anyone who needs the old outline during the step must hold the path, as
    // VxCanvasPathAddPath does.
    if (VxValueGetRetainCount(path) == 1) {
        step(path->payload, arguments...);
        // Called for the error it throws. The result is not needed, because the changed outline is
        // already in the value and there is nothing to replace.
        checkOutline(path->payload);
        return;
    }
    // The path is shared, so the step works on a copy and the other holders keep the outline they
    // had.
    VxGOwnedPath outline;
    VxGPathMutableCopy(path->payload, outline);
    step(outline, arguments...);
    // The variable is switched to the new outline after the check. If the copy or the step failed,
    // it still refers to the old path.
    if (checkOutline(outline))
        VxCustomValueReplace(path, std::move(outline));
}

// Transform, scale, rotate and translate all end here, so they follow the same rule as the drawing
// steps: in place for a sole holder, on a copy for a shared path.
void concat(VxCanvasPathRef& path, const VxGAffineTransform& transform)
{
    edit(path, VxGPathTransform, transform);
}

// How the ends of an arc are joined. None gives an open arc, ThroughCenter a sector like a slice
// of pie, and Chord a segment cut off by one straight line.
enum class Closure { None, ThroughCenter, Chord };

// Shared by the arcs, sectors and segments, which differ in the closure alone. With center (0, 0),
// both radii 10 and angles 0 and 90, ThroughCenter adds a line of length 10 to the center and
// closes with another of length 10 back to the start. Chord closes directly, with one line of
// about 14.1.
void makeArc(VxCanvasPathRef& path, VxGPoint center, VxGSize radii, float startAngle, float endAngle, Closure closure)
{
    // Capturing by reference works because make runs the step before it returns.
    make(path, [&](VxGPathRef outline) {
        VxGPathAddArc(outline, center, radii, 0, startAngle, endAngle);
        // This line has to come before the subpath is closed. Closing then draws the second
        // straight side, from the center to where the arc began.
        if (closure == Closure::ThroughCenter)
            VxGPathLineTo(outline, center);
        // For Chord this is the one straight side, from the end of the arc to its start.
        if (closure != Closure::None)
            VxGPathCloseSubpath(outline);
    });
}

} // namespace

VX_EXPORT void VxCanvasPathMakeEmpty(VxCanvasPathRef& path)
{
    // The step adds nothing, but make still checks that the new outline could be created.
    make(path, [](VxGPathRef) {});
}

// The parser writes straight into the new outline. If it throws partway, what it has added so far
// is dropped with the outline and the path is not made.
VX_EXPORT void VxCanvasPathMakeWithInstructionsAsString(VxStringRef instructions, VxCanvasPathRef& path)
{
    make(path, [&](VxGPathRef outline) {
        return VxCanvasPathParseInstructions(VxStringConvertToUTF8(instructions), outline);
    });
}

VX_EXPORT void VxCanvasPathMakeWithRectangle(VxCanvasRectangleRef rectangle, VxCanvasPathRef& path)
{
    make(path, VxGPathAddRectangle, rectangle->payload);
}

// The radii are given per axis, so the corners may be elliptic. The two functions below bring
// their radii into the same form, a single number or a list.
VX_EXPORT void VxCanvasPathMakeWithRoundedRectangleWithRadii(VxCanvasRectangleRef rectangle, float xRadius,
                                                             float yRadius, VxCanvasPathRef& path)
{
    make(path, VxGPathAddRoundedRectangle, rectangle->payload, VxGSize{xRadius, yRadius});
}

VX_EXPORT void VxCanvasPathMakeWithRoundedRectangle(VxCanvasRectangleRef rectangle, float radius, VxCanvasPathRef& path)
{
    VxCanvasPathMakeWithRoundedRectangleWithRadii(rectangle, radius, radius, path);
}

// The radii are optional: if the list gives none, no path is made.
VX_EXPORT void VxCanvasPathMakeWithRoundedRectangleWithRadiiAsList(VxCanvasRectangleRef rectangle, VxProperListRef list,
                                                                   VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        make(path, VxGPathAddRoundedRectangle, rectangle->payload, *radii);
}

VX_EXPORT void VxCanvasPathMakeWithEllipse(VxCanvasPointRef center, float xRadius, float yRadius, VxCanvasPathRef& path)
{
    make(path, VxGPathAddEllipse, center->payload, VxGSize{xRadius, yRadius}, 0.0f);
}

// Reads the two radii from the list, then continues as if they had been passed as numbers.
VX_EXPORT void VxCanvasPathMakeWithEllipseWithRadiiAsList(VxCanvasPointRef center, VxProperListRef list,
                                                          VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        VxCanvasPathMakeWithEllipse(center, radii->width, radii->height, path);
}

// A circle is an ellipse with the same radius on both axes.
VX_EXPORT void VxCanvasPathMakeWithCircle(VxCanvasPointRef center, float radius, VxCanvasPathRef& path)
{
    VxCanvasPathMakeWithEllipse(center, radius, radius, path);
}

VX_EXPORT void VxCanvasPathMakeWithLine(VxCanvasPointRef start, VxCanvasPointRef end, VxCanvasPathRef& path)
{
    make(path, VxGPathAddLine, start->payload, end->payload);
}

// Takes all points before any outline exists, so a wrong element ends the call with nothing made.
// With close set the points become a polygon, otherwise a polyline with open ends.
VX_EXPORT void VxCanvasPathMakeWithPoints(bool close, VxProperListRef list, VxCanvasPathRef& path)
{
    std::vector<VxGPoint> points;
    for (const VxValueRef element : VxProperListGetElements(list)) {
        const auto point = VxCustomValueCast<VxCanvasPointRef>(element);
        // The cast gives null for an element that is not a canvas point. One such element rejects
        // the whole list, rather than being left out of the shape.
        if (point == nullptr) {
            VxCanvasThrow(VxCanvasError::PathPointListFormat);
            return;
        }
        points.push_back(point->payload);
    }
    // Both functions must have the same signature, since one expression chooses between them. An
    // empty list is not treated specially and reaches them as an empty vector.
    make(path, close ? VxGPathAddPolygon : VxGPathAddPolyline, points);
}

// The single radius serves both axes, so the arc is circular. The ends stay open.
VX_EXPORT void VxCanvasPathMakeWithArcWithRadius(VxCanvasPointRef center, float radius, float startAngle,
                                                 float endAngle, VxCanvasPathRef& path)
{
    makeArc(path, center->payload, {radius, radius}, startAngle, endAngle, Closure::None);
}

VX_EXPORT void VxCanvasPathMakeWithArcWithRadiiAsList(VxCanvasPointRef center, VxProperListRef list, float startAngle,
                                                      float endAngle, VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        makeArc(path, center->payload, *radii, startAngle, endAngle, Closure::None);
}

// Both ends are joined to the center, which gives a slice.
VX_EXPORT void VxCanvasPathMakeWithSectorWithRadius(VxCanvasPointRef center, float radius, float startAngle,
                                                    float endAngle, VxCanvasPathRef& path)
{
    makeArc(path, center->payload, {radius, radius}, startAngle, endAngle, Closure::ThroughCenter);
}

VX_EXPORT void VxCanvasPathMakeWithSectorWithRadiiAsList(VxCanvasPointRef center, VxProperListRef list,
                                                         float startAngle, float endAngle, VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        makeArc(path, center->payload, *radii, startAngle, endAngle, Closure::ThroughCenter);
}

// The ends are joined by a chord and the center is not part of the outline.
VX_EXPORT void VxCanvasPathMakeWithSegmentWithRadius(VxCanvasPointRef center, float radius, float startAngle,
                                                     float endAngle, VxCanvasPathRef& path)
{
    makeArc(path, center->payload, {radius, radius}, startAngle, endAngle, Closure::Chord);
}

VX_EXPORT void VxCanvasPathMakeWithSegmentWithRadiiAsList(VxCanvasPointRef center, VxProperListRef list,
                                                          float startAngle, float endAngle, VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        makeArc(path, center->payload, *radii, startAngle, endAngle, Closure::Chord);
}

// Makes a new path and leaves the source alone. The range includes both first and last, as
// VxCanvasPathGetSubpath shows by passing one index twice. Whatever the reason for a failure in
// the graphics library, it is reported as out of memory.
VX_EXPORT void VxCanvasPathGetSubpaths(int32_t first, int32_t last, VxCanvasPathRef path, VxCanvasPathRef& subpaths)
{
    if (VxGOwnedPath outline; VxGPathGetSubpaths(path->payload, first, last, outline))
        VxCustomValueMake(subpaths, std::move(outline));
    else
        VxErrorThrowOutOfMemory();
}

// A range of one: index 2 asks for subpaths 2 to 2.
VX_EXPORT void VxCanvasPathGetSubpath(int32_t index, VxCanvasPathRef path, VxCanvasPathRef& subpath)
{
    VxCanvasPathGetSubpaths(index, index, path, subpath);
}

VX_EXPORT void VxCanvasPathGetBoundingBox(VxCanvasPathRef path, VxCanvasRectangleRef& bounds)
{
    VxGRectangle box;
    // When there is no box to report, the result is a default rectangle and not an error, and the
    // local box is not read.
    VxCustomValueMake(bounds, VxGPathGetBoundingBox(path->payload, box) ? box : VxGRectangle());
}

VX_EXPORT void VxCanvasPathGetInstructionsAsString(VxCanvasPathRef path, VxStringRef& instructions)
{
    // The string is released from its owner with take, so the caller receives the reference and
    // has to release it.
    instructions = VxStringFromUTF8(VxCanvasPathFormatInstructions(path->payload)).take();
}

VX_EXPORT void VxCanvasPathMoveTo(VxCanvasPointRef point, VxCanvasPathRef& path)
{
    edit(path, VxGPathMoveTo, point->payload);
}

VX_EXPORT void VxCanvasPathLineTo(VxCanvasPointRef point, VxCanvasPathRef& path)
{
    edit(path, VxGPathLineTo, point->payload);
}

// The through point is the control point of a quadratic curve, which bends toward it without
// reaching it in general. From (0, 0) through (10, 20) to (20, 0), the middle of the curve is at
// (10, 10).
VX_EXPORT void VxCanvasPathCurveThroughPoint(VxCanvasPointRef through, VxCanvasPointRef to, VxCanvasPathRef& path)
{
    edit(path, VxGPathQuadraticTo, through->payload, to->payload);
}

// A cubic curve with two control points. As with the quadratic one, just the last point is sure to
// lie on the curve.
VX_EXPORT void VxCanvasPathCurveThroughPoints(VxCanvasPointRef first, VxCanvasPointRef second, VxCanvasPointRef to,
                                              VxCanvasPathRef& path)
{
    edit(path, VxGPathCubicTo, first->payload, second->payload, to->payload);
}

VX_EXPORT void VxCanvasPathArcTo(VxCanvasPointRef through, VxCanvasPointRef to, float radius, VxCanvasPathRef& path)
{
    edit(path, VxGPathArcTo, through->payload, to->payload, radius);
}

// The end point comes first here but last in the graphics call, after the radii and the rotation.
VX_EXPORT void VxCanvasPathEllipticArcToWithRadiiAsList(VxCanvasPointRef to, VxProperListRef list, float rotation,
                                                        VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        edit(path, VxGPathEllipticArcTo, *radii, rotation, to->payload);
}

// The two flags choose among the arcs that fit the same end points and radii, as in SVG. Both are
// plain bools, so swapping them would compile and draw another arc.
VX_EXPORT void VxCanvasPathEllipticArcToWithFlagsWithRadiiAsList(VxCanvasPointRef to, VxProperListRef list,
                                                                 float rotation, bool largest, bool clockwise,
                                                                 VxCanvasPathRef& path)
{
    if (const auto radii = VxCanvasRadiiFromList(list))
        edit(path, VxGPathEllipticArcToWithFlags, *radii, rotation, largest, clockwise, to->payload);
}

// Takes no arguments beyond the path, so edit calls the step with the outline alone.
VX_EXPORT void VxCanvasPathClosePath(VxCanvasPathRef& path)
{
    edit(path, VxGPathCloseSubpath);
}

VX_EXPORT void VxCanvasPathAddPath(VxCanvasPathRef source, VxCanvasPathRef& path)
{
    const VxOwned held = VxRetained(source); // A path that is added to itself must be copied.
    // When source and path are the same value, the hold above lifts its count to at least 2, so
    // edit takes the copying branch and reads from an outline that is not changing. It also keeps
    // the source's payload alive until the call ends. For two different values the path's own
    // count is untouched, and a sole holder is still edited in place.
    edit(path, VxGPathAddPath, source->payload);
}

VX_EXPORT void VxCanvasPathTransform(VxCanvasPathRef& path, VxCanvasTransformRef transform)
{
    concat(path, transform->payload);
}

// Scales about the origin and not about the path's middle: with factors 2 and 3, a point at (10,
// 20) moves to (20, 60).
VX_EXPORT void VxCanvasPathScale(VxCanvasPathRef& path, float xScale, float yScale)
{
    concat(path, VxGAffineTransformMakeScale(xScale, yScale));
}

VX_EXPORT void VxCanvasPathScaleWithList(VxCanvasPathRef& path, VxProperListRef list)
{
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasPathScale(path, scale->x, scale->y);
}

// Turns about the origin. To turn about another point, translate it to the origin first and back
// afterward.
VX_EXPORT void VxCanvasPathRotate(VxCanvasPathRef& path, float degrees)
{
    concat(path, VxGAffineTransformMakeRotation(degrees));
}

VX_EXPORT void VxCanvasPathTranslate(VxCanvasPathRef& path, float x, float y)
{
    concat(path, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasPathTranslateWithList(VxCanvasPathRef& path, VxProperListRef list)
{
    if (const auto offset = VxCanvasTranslationFromList(list))
        VxCanvasPathTranslate(path, offset->x, offset->y);
}

namespace {

// Each entry gives a function, its parameter names in order and, for many, one more name.
// Parameters that are read and then changed are marked inout. The names are plain text, so a
// changed parameter list must be matched here by hand.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasPathMakeEmpty, "Path", "PathMakeEmpty"),
    VX_FOREIGN(VxCanvasPathMakeWithInstructionsAsString, "Instructions, Path", "PathMake"),
    VX_FOREIGN(VxCanvasPathMakeWithRectangle, "Rectangle, Path", "PathMakeWithRectangle"),
    VX_FOREIGN(VxCanvasPathMakeWithRoundedRectangleWithRadii, "Rectangle, XRadius, YRadius, Path"),
    VX_FOREIGN(VxCanvasPathMakeWithRoundedRectangle, "Rectangle, Radius, Path",
               "PathMakeWithRoundedRectangleWithRadius"),
    VX_FOREIGN(VxCanvasPathMakeWithRoundedRectangleWithRadiiAsList, "Rectangle, List, Path",
               "PathMakeWithRoundedRectangleWithRadii"),
    VX_FOREIGN(VxCanvasPathMakeWithEllipse, "Center, XRadius, YRadius, Path"),
    VX_FOREIGN(VxCanvasPathMakeWithEllipseWithRadiiAsList, "Center, List, Path", "PathMakeWithEllipse"),
    VX_FOREIGN(VxCanvasPathMakeWithCircle, "Center, Radius, Path", "PathMakeWithCircle"),
    VX_FOREIGN(VxCanvasPathMakeWithLine, "Start, End, Path", "PathMakeWithLine"),
    VX_FOREIGN(VxCanvasPathMakeWithPoints, "Close, List, Path", "PathMakeWithPoints"),
    VX_FOREIGN(VxCanvasPathMakeWithArcWithRadius, "Center, Radius, StartAngle, EndAngle, Path", "PathMakeWithArc"),
    VX_FOREIGN(VxCanvasPathMakeWithArcWithRadiiAsList, "Center, List, StartAngle, EndAngle, Path"),
    VX_FOREIGN(VxCanvasPathMakeWithSectorWithRadius, "Center, Radius, StartAngle, EndAngle, Path",
               "PathMakeWithSector"),
    VX_FOREIGN(VxCanvasPathMakeWithSectorWithRadiiAsList, "Center, List, StartAngle, EndAngle, Path"),
    VX_FOREIGN(VxCanvasPathMakeWithSegmentWithRadius, "Center, Radius, StartAngle, EndAngle, Path",
               "PathMakeWithSegment"),
    VX_FOREIGN(VxCanvasPathMakeWithSegmentWithRadiiAsList, "Center, List, StartAngle, EndAngle, Path"),
    VX_FOREIGN(VxCanvasPathGetSubpaths, "First, Last, Path, Subpaths", "PathPropertySubpath"),
    VX_FOREIGN(VxCanvasPathGetSubpath, "Index, Path, Subpath"),
    VX_FOREIGN(VxCanvasPathGetBoundingBox, "Path, Bounds", "PathPropertyBoundingBox"),
    VX_FOREIGN(VxCanvasPathGetInstructionsAsString, "Path, Instructions", "PathPropertyInstructions"),
    VX_FOREIGN(VxCanvasPathMoveTo, "Point, inout Path", "PathOperationMoveTo"),
    VX_FOREIGN(VxCanvasPathLineTo, "Point, inout Path", "PathOperationLineTo"),
    VX_FOREIGN(VxCanvasPathCurveThroughPoint, "Through, To, inout Path", "PathOperationCurveThrough"),
    VX_FOREIGN(VxCanvasPathCurveThroughPoints, "First, Second, To, inout Path"),
    VX_FOREIGN(VxCanvasPathArcTo, "Through, To, Radius, inout Path", "PathOperationArcTo"),
    VX_FOREIGN(VxCanvasPathEllipticArcToWithRadiiAsList, "To, List, Rotation, inout Path",
               "PathOperationEllipticArcTo"),
    VX_FOREIGN(VxCanvasPathEllipticArcToWithFlagsWithRadiiAsList, "To, List, Rotation, Largest, Clockwise, inout Path",
               "PathOperationEllipticArcToWithFlags"),
    VX_FOREIGN(VxCanvasPathClosePath, "inout Path", "PathOperationClosePath"),
    VX_FOREIGN(VxCanvasPathAddPath, "Source, inout Path", "PathOperationAddPath"),
    VX_FOREIGN(VxCanvasPathTransform, "inout Path, Transform", "PathOperationTransform"),
    VX_FOREIGN(VxCanvasPathScale, "inout Path, XScale, YScale"),
    VX_FOREIGN(VxCanvasPathScaleWithList, "inout Path, List", "PathOperationScale"),
    VX_FOREIGN(VxCanvasPathRotate, "inout Path, Degrees", "PathOperationRotate"),
    VX_FOREIGN(VxCanvasPathTranslate, "inout Path, X, Y"),
    VX_FOREIGN(VxCanvasPathTranslateWithList, "inout Path, List", "PathOperationTranslate"),
};

} // namespace

// The span refers to the array above, which has static storage, and constinit has it set up at
// compile time, so it can be read during the start of other code.
constinit const std::span<const VxBuiltinFunction> kVxCanvasPathFunctions = kFunctions;
