// Drawing on a canvas.

#include <cmath>

#include "engine/drawing/fonts/font.h"
#include "engine/images/reps/image_rep.h"
#include "graphics/context.h"
#include "graphics/path.h"
#include "modules/canvas/canvas.h"
#include "modules/canvas/effects.h"
#include "modules/canvas/errors.h"
#include "modules/canvas/fonts.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"

namespace {

// Two bits for each axis: the horizontal one, then the vertical one.
enum Alignment : uint32_t { Start, Center, End };
// The horizontal value sits in bits 0 and 1, the vertical one in bits 2 and 3. Center across and
// End down is 1 + (2 << 2) = 9.
constexpr uint32_t kAlignmentBits = 2, kAlignmentMask = 3;

// The spare room is negative when the text is larger than its box. Centering with -10 then gives
// -5, so the text sticks out equally on both sides. The unused value 3 counts as Start.
float alignedOffset(uint32_t alignment, float spare)
{
    return alignment == End ? spare : alignment == Center ? spare / 2 : 0;
}

// Every transform function here ends up in VxCanvas::concat rather than at the context itself,
// because a pattern paint has to be chosen again for the new density.
void concat(VxCanvasRef canvas, const VxGAffineTransform& transform)
{
    canvas->payload.concat(transform);
}

void drawText(VxCanvas& canvas, VxStringRef text, VxGPoint baselineStart)
{
    // Tested before applyState, so text under an unknown kind of gradient costs nothing and leaves
    // the changed parts marked for later.
    if (canvas.hasPaint())
        VxFontDrawText(canvas.applyState(), baselineStart.x, baselineStart.y, text, canvas.font(), false, false);
}

// The source is given in the image's units and the destination in the canvas's. The paint does not
// matter here, so hasPaint is not asked.
void VxCanvasDrawImageRect(VxCanvas& canvas, VxImageRep& image, const VxGRectangle& source,
                           const VxGRectangle& destination)
{
    const VxGContextRef context = canvas.applyState();
    // The density follows from the device transform alone and not from the sizes of the two
    // rectangles, so stretching a small source over a large destination does not ask for a finer
    // frame.
    const std::optional<VxImageFrame> frame =
        image.lockImageFrame(0, VxCanvasDensityOf(VxGContextGetDeviceTransform(context)));
    if (!frame)
        return;
    // Turns units into pixels of the frame that was chosen. With both scales at 2, the source {10,
    // 0, 20, 20} becomes {20, 0, 40, 40}.
    const VxGRectangle pixels{source.x * frame->xScale, source.y * frame->yScale, source.width * frame->xScale,
                              source.height * frame->yScale};
    // The filter is handed over with the call, so it works for images without going through a
    // changed part.
    VxGContextDrawRectOfImage(context, frame->image, pixels, destination, canvas.state().imageFilter);
}

} // namespace

VX_EXPORT void VxCanvasTransform(VxCanvasRef canvas, VxCanvasTransformRef transform)
{
    concat(canvas, transform->payload);
}

VX_EXPORT void VxCanvasScale(VxCanvasRef canvas, float xScale, float yScale)
{
    concat(canvas, VxGAffineTransformMakeScale(xScale, yScale));
}

VX_EXPORT void VxCanvasScaleWithList(VxCanvasRef canvas, VxProperListRef list)
{
    // A list that gives no scale leaves the canvas as it is.
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasScale(canvas, scale->x, scale->y);
}

VX_EXPORT void VxCanvasRotate(VxCanvasRef canvas, float degrees)
{
    concat(canvas, VxGAffineTransformMakeRotation(degrees));
}

VX_EXPORT void VxCanvasTranslate(VxCanvasRef canvas, float x, float y)
{
    concat(canvas, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasTranslateWithList(VxCanvasRef canvas, VxProperListRef list)
{
    // As with scaling, the transform is left alone when the list gives no offset.
    if (const auto offset = VxCanvasTranslationFromList(list))
        VxCanvasTranslate(canvas, offset->x, offset->y);
}

VX_EXPORT void VxCanvasSaveState(VxCanvasRef canvas)
{
    canvas->payload.save();
}

// Shares its pop with VxCanvasEndLayer. Calls therefore have to be nested properly: a restore
// right after a layer has begun ends that layer, not the save before it.
VX_EXPORT void VxCanvasRestoreState(VxCanvasRef canvas)
{
    canvas->payload.pop();
}

VX_EXPORT void VxCanvasBeginLayer(VxCanvasRef canvas)
{
    canvas->payload.beginLayer();
}

VX_EXPORT void VxCanvasBeginLayerWithEffect(VxCanvasEffectRef effect, VxCanvasRef canvas)
{
    // The effects are built for this one call, and beginLayer keeps no pointer to them.
    const VxGBitmapEffects effects = VxCanvasEffectToBitmapEffects(effect->payload);
    canvas->payload.beginLayer(&effects);
}

VX_EXPORT void VxCanvasEndLayer(VxCanvasRef canvas)
{
    canvas->payload.pop();
}

VX_EXPORT void VxCanvasClipToRect(VxCanvasRectangleRef clip, VxCanvasRef canvas)
{
    // The clip lives in the context and not in VxCanvasState, so it is sent at once and comes back
    // only through the context's own restore. Nothing is drawn, so applyState is not needed.
    VxGContextClipToRect(canvas->payload.context(), clip->payload);
}

// Fills the path built up by the functions below and uses it up, so a stroke of the same outline
// needs the path built again. Without a pending path nothing happens.
VX_EXPORT void VxCanvasFill(VxCanvasRef canvas)
{
    canvas->payload.paint(VxGContextFill);
}

VX_EXPORT void VxCanvasStroke(VxCanvasRef canvas)
{
    canvas->payload.paint(VxGContextStroke);
}

// A pending path is painted along with the given one, in a single fill, so the fill rule sees both
// together. The given path itself stays usable, while the pending one is gone afterwards.
VX_EXPORT void VxCanvasFillPath(VxCanvasPathRef path, VxCanvasRef canvas)
{
    canvas->payload.paint(VxGContextFill, path->payload);
}

VX_EXPORT void VxCanvasStrokePath(VxCanvasPathRef path, VxCanvasRef canvas)
{
    canvas->payload.paint(VxGContextStroke, path->payload);
}

// Adds to the pending path without drawing. The points are kept as given and reach the context
// when the path is painted, so the transform in force at that time is the one that counts.
VX_EXPORT void VxCanvasAddPath(VxCanvasPathRef path, VxCanvasRef canvas)
{
    VxGPathAddPath(canvas->payload.pendingPath(), path->payload);
}

VX_EXPORT void VxCanvasMoveTo(VxCanvasPointRef point, VxCanvasRef canvas)
{
    VxGPathMoveTo(canvas->payload.pendingPath(), point->payload);
}

VX_EXPORT void VxCanvasLineTo(VxCanvasPointRef point, VxCanvasRef canvas)
{
    VxGPathLineTo(canvas->payload.pendingPath(), point->payload);
}

// The first point is the control point of a quadratic curve: it pulls the curve towards itself,
// and the curve generally does not pass through it.
VX_EXPORT void VxCanvasCurveThroughPoint(VxCanvasPointRef through, VxCanvasPointRef to, VxCanvasRef canvas)
{
    VxGPathQuadraticTo(canvas->payload.pendingPath(), through->payload, to->payload);
}

VX_EXPORT void VxCanvasCurveThroughPoints(VxCanvasPointRef first, VxCanvasPointRef second, VxCanvasPointRef to,
                                          VxCanvasRef canvas)
{
    VxGPathCubicTo(canvas->payload.pendingPath(), first->payload, second->payload, to->payload);
}

VX_EXPORT void VxCanvasClosePath(VxCanvasRef canvas)
{
    VxGPathCloseSubpath(canvas->payload.pendingPath());
}

VX_EXPORT void VxCanvasDrawImage(VxCanvasImageRef image, VxCanvasRectangleRef destination, VxCanvasRef canvas)
{
    // The whole image serves as the source, so its size must be known first.
    // VxCanvasDrawRectOfImage gets its source from the caller and does without this step.
    if (const std::optional<VxImageSize> size = image->payload->getGeometry()) {
        VxCanvasDrawImageRect(canvas->payload, *image->payload,
                              VxGIntegerRectangleToRectangle({0, 0, size->width, size->height}), destination->payload);
    } else {
        VxCanvasThrow(VxCanvasError::ImageRepGetGeometry);
    }
}

VX_EXPORT void VxCanvasDrawRectOfImage(VxCanvasRectangleRef source, VxCanvasImageRef image,
                                       VxCanvasRectangleRef destination, VxCanvasRef canvas)
{
    VxCanvasDrawImageRect(canvas->payload, *image->payload, source->payload, destination->payload);
}

// The point is where the baseline starts, not a corner of the text, so most of the text appears
// above it.
VX_EXPORT void VxCanvasFillText(VxStringRef text, VxCanvasPointRef point, VxCanvasRef canvas)
{
    drawText(canvas->payload, text, point->payload);
}

// Each is -1 for the left or the top, 0 for the middle and 1 for the right or the bottom.
VX_EXPORT void VxCanvasAlignmentEvaluate(int32_t horizontal, int32_t vertical, int32_t& alignment)
{
    // Unsigned arithmetic lets -1 wrap around to 0, and so maps -1, 0 and 1 to Start, Center and
    // End. For 0 and 1 the result is 1 + (2 << 2) = 9. A horizontal value above 2 would spill into
    // the vertical bits.
    alignment = static_cast<int32_t>(horizontal + 1u + ((vertical + 1u) << kAlignmentBits));
}

VX_EXPORT void VxCanvasFillTextAligned(VxStringRef text, int32_t alignment, VxCanvasRectangleRef rectangle,
                                       VxCanvasRef canvas)
{
    const VxGRectangle& box = rectangle->payload;
    const VxFont* font = canvas->payload.font();
    const float width = static_cast<float>(VxFontMeasureText(font, text));
    // The height is that of a line in this font, whatever letters the text has, so different texts
    // in equal boxes share a baseline.
    const float ascent = VxFontGetAscent(font), height = ascent + VxFontGetDescent(font);
    const float x = alignedOffset(alignment & kAlignmentMask, box.width - width);
    // The shift binds tighter than the mask. The ascent is added because drawing starts at the
    // baseline and not at the top of the line.
    const float y = alignedOffset(alignment >> kAlignmentBits & kAlignmentMask, box.height - height) + ascent;
    // Only the offset inside the box is cut to whole units. In a box of 100 by 40 at (10, 20),
    // centered text 61 wide with ascent 12 and descent 4 has offsets of 19.5 and 12 + 12 = 24, so
    // its baseline starts at (29, 44).
    drawText(canvas->payload, text, {box.x + std::trunc(x), box.y + std::trunc(y)});
}

VX_EXPORT VxCanvasRectangleRef VxCanvasMeasureText(VxStringRef text, VxCanvasRef canvas)
{
    // Measuring needs the font alone and leaves the context and the changed parts untouched.
    VxCanvasRectangleRef bounds = nullptr;
    VxCustomValueMake(bounds, VxCanvasFontMeasureLayoutBounds(canvas->payload.font(), text));
    return bounds;
}

namespace {

// The second string names the parameters in the order of the C++ declaration, so the two have to
// be changed together. A function missing from this table is not in the span below.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasTransform, "Canvas, Transform", "CanvasOperationTransform"),
    VX_FOREIGN(VxCanvasScale, "Canvas, XScale, YScale"),
    VX_FOREIGN(VxCanvasScaleWithList, "Canvas, List", "CanvasOperationScale"),
    VX_FOREIGN(VxCanvasRotate, "Canvas, Degrees", "CanvasOperationRotate"),
    VX_FOREIGN(VxCanvasTranslate, "Canvas, X, Y"),
    VX_FOREIGN(VxCanvasTranslateWithList, "Canvas, List", "CanvasOperationTranslate"),
    VX_FOREIGN(VxCanvasSaveState, "Canvas", "CanvasOperationSaveState"),
    VX_FOREIGN(VxCanvasRestoreState, "Canvas", "CanvasOperationRestoreState"),
    VX_FOREIGN(VxCanvasBeginLayer, "Canvas", "CanvasOperationBeginLayer"),
    VX_FOREIGN(VxCanvasBeginLayerWithEffect, "Effect, Canvas"),
    VX_FOREIGN(VxCanvasEndLayer, "Canvas", "CanvasOperationEndLayer"),
    VX_FOREIGN(VxCanvasClipToRect, "Clip, Canvas", "CanvasOperationClip"),
    VX_FOREIGN(VxCanvasFill, "Canvas", "CanvasOperationFill"),
    VX_FOREIGN(VxCanvasStroke, "Canvas", "CanvasOperationStroke"),
    VX_FOREIGN(VxCanvasFillPath, "Path, Canvas"),
    VX_FOREIGN(VxCanvasStrokePath, "Path, Canvas"),
    VX_FOREIGN(VxCanvasAddPath, "Path, Canvas", "CanvasOperationAddPath"),
    VX_FOREIGN(VxCanvasMoveTo, "Point, Canvas", "CanvasOperationMoveTo"),
    VX_FOREIGN(VxCanvasLineTo, "Point, Canvas", "CanvasOperationLineTo"),
    VX_FOREIGN(VxCanvasCurveThroughPoint, "Through, To, Canvas", "CanvasOperationCurveThrough"),
    VX_FOREIGN(VxCanvasCurveThroughPoints, "First, Second, To, Canvas"),
    VX_FOREIGN(VxCanvasClosePath, "Canvas", "CanvasOperationClosePath"),
    VX_FOREIGN(VxCanvasDrawImage, "Image, Destination, Canvas", "CanvasOperationDrawImage"),
    VX_FOREIGN(VxCanvasDrawRectOfImage, "Source, Image, Destination, Canvas"),
    VX_FOREIGN(VxCanvasFillText, "Text, Point, Canvas", "CanvasOperationFillText"),
    VX_FOREIGN(VxCanvasAlignmentEvaluate, "Horizontal, Vertical, Alignment", "CanvasTextAlignment"),
    VX_FOREIGN(VxCanvasFillTextAligned, "Text, Alignment, Rectangle, Canvas", "CanvasOperationFillTextAligned"),
    VX_FOREIGN(VxCanvasMeasureText, "Text, Canvas", "CanvasOperationMeasureText"),
};

} // namespace

// Constant initialization makes the span ready before any dynamic initializer runs, so it can be
// read at any point of startup.
constinit const std::span<const VxBuiltinFunction> kVxCanvasDrawingFunctions = kFunctions;
