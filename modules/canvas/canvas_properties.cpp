// Making canvases, reading their pixels, and the properties of their drawing state. A name that a property does not
// know is ignored, as are dashes that are not all numbers.

#include <cmath>

#include "foundation/foundation.h"
#include "graphics/context.h"
#include "modules/canvas/canvas.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"
#include "modules/canvas/names.h"
#include "modules/canvas/pixels.h"

namespace {

using Part = VxCanvasStatePart;

// Rounds up so that a fraction of a unit still gets a pixel: 10.2 by 5 becomes 11 by 5. The size
// is checked as doubles before the casts, since converting a number that does not fit into
// uint32_t is undefined.
bool createContext(VxGPoint size, VxGOwnedContext& context)
{
    const double width = std::ceil(size.x), height = std::ceil(size.y);
    // The bound is 1073741823 pixels, which keeps the byte count at four bytes each within 32
    // bits. A square of 32768 is one pixel too many.
    constexpr double kMostPixels = UINT32_MAX / sizeof(uint32_t);
    // NaN fails the comparisons with 0. The sides are checked besides the product because a huge
    // width times a height of 0 is 0 and would pass. A size of 0 is let through to
    // VxGContextCreate.
    return width >= 0 && height >= 0 && std::max({width, height, width * height}) <= kMostPixels &&
           VxGContextCreate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), false, context);
}

// Of the top layer, whose pixels last as long as it does. Empty for a canvas that is detached.
VxGRaster rasterOf(VxCanvasRef canvas)
{
    // Released on return, while the raster goes on to the caller. The functions below therefore
    // read the raster at once and do not keep it.
    VxGOwnedImage image;
    VxGRaster raster;
    return VxGContextCopyImage(canvas->payload.context(), image) && VxGImageGetRaster(image, raster) ? raster
                                                                                                     : VxGRaster();
}

} // namespace

VX_EXPORT void VxCanvasThisCanvas(VxCanvasRef& canvas)
{
    // The scope keeps its own reference, so the caller is given another. A module may hold on to
    // the canvas after the scope ends, but it is detached by then.
    if (const VxCanvasRef current = VxCurrentCanvasScope::current())
        canvas = VxValueRetain(current);
    else
        VxErrorThrowGeneric(VxSTR("no current canvas"));
}

// Lets "this canvas" stand where a variable is expected.
VX_EXPORT void VxCanvasPretendToAssignThisCanvas(VxCanvasRef) {}

VX_EXPORT void VxCanvasNewCanvasWithSize(VxProperListRef list, VxCanvasRef& canvas)
{
    // Both numbers are read by the same list function that reads a scale, here as width and
    // height. Without them the result is left unset and no error is thrown at this point.
    const std::optional<VxGPoint> size = VxCanvasScaleFromList(list);
    if (!size)
        return;
    // The canvas retains the context for itself, so the local owner may let go at the end of the
    // statement. From then on the context lives as long as the canvas holds it.
    if (VxGOwnedContext context; createContext(*size, context))
        VxCanvasCreate(context, canvas);
    else
        VxErrorThrowGeneric(VxSTR("could not create gcontext"));
}

VX_EXPORT void VxCanvasGetPixelWidthOfCanvas(VxCanvasRef canvas, uint32_t& width)
{
    // With a layer open, this is the width of the layer's raster, which need not be that of the
    // whole canvas.
    width = rasterOf(canvas).width;
}

VX_EXPORT void VxCanvasGetPixelHeightOfCanvas(VxCanvasRef canvas, uint32_t& height)
{
    height = rasterOf(canvas).height;
}

VX_EXPORT void VxCanvasGetPixelDataOfCanvas(VxCanvasRef canvas, VxDataRef& pixels)
{
    // Holds what has been drawn so far. Changed parts need not be sent first, because they affect
    // later drawing only, and a pending path is not included until it is painted.
    VxCanvasCopyPixels(rasterOf(canvas), pixels);
}

VX_EXPORT void VxCanvasGetClipBounds(VxCanvasRef canvas, VxCanvasRectangleRef& bounds)
{
    // Asked of the context, since the clip is not in VxCanvasState. The answer is in the canvas's
    // current units, so a transform may change it.
    VxCustomValueMake(bounds, VxGContextGetClipBounds(canvas->payload.context()));
}

VX_EXPORT void VxCanvasGetPaint(VxCanvasRef canvas, VxCanvasPaintRef& paint)
{
    // The state keeps its reference and the caller gets one of its own, so the paint outlives a
    // later change or pop.
    paint = VxValueRetain(canvas->payload.state().paint.get());
}

VX_EXPORT void VxCanvasSetPaint(VxCanvasPaintRef paint, VxCanvasRef canvas)
{
    // The new paint is retained before the old one is released, so setting the paint that is
    // already there does no harm.
    canvas->payload.change(Part::Paint).paint = VxRetained(paint);
}

VX_EXPORT void VxCanvasGetFont(VxCanvasRef canvas, VxCanvasFontRef& font)
{
    font = VxValueRetain(canvas->payload.state().font.get());
}

VX_EXPORT void VxCanvasSetFont(VxCanvasFontRef font, VxCanvasRef canvas)
{
    // Nothing is marked, because the context is never told the font: text drawing and measuring
    // read it from the state each time. A new font therefore counts from the next call on.
    canvas->payload.change(Part::None).font = VxRetained(font);
}

VX_EXPORT void VxCanvasGetAntialias(VxCanvasRef canvas, bool& antialias)
{
    // Getters read the state and not the context, so a value that was just set comes back even
    // before anything has been drawn with it.
    antialias = canvas->payload.state().antialias;
}

VX_EXPORT void VxCanvasSetAntialias(bool antialias, VxCanvasRef canvas)
{
    // Shape covers six settings that go out together, so changing one of them sends the other five
    // again with their present values.
    canvas->payload.change(Part::Shape).antialias = antialias;
}

VX_EXPORT void VxCanvasGetOpacity(VxCanvasRef canvas, float& opacity)
{
    opacity = canvas->payload.state().opacity;
}

VX_EXPORT void VxCanvasSetOpacity(float opacity, VxCanvasRef canvas)
{
    // Opacity has a part of its own, so that a change of stroke width inside a layer does not also
    // send the outer opacity there. The number is stored as given, without clamping.
    canvas->payload.change(Part::Opacity).opacity = opacity;
}

VX_EXPORT void VxCanvasGetStippled(VxCanvasRef canvas, bool& stippled)
{
    stippled = canvas->payload.state().stippled;
}

VX_EXPORT void VxCanvasSetStippled(bool stippled, VxCanvasRef canvas)
{
    // Marks the paint because applyPaint sends the style together with a solid color. Under a
    // pattern or a gradient the flag is kept until a solid paint is set.
    canvas->payload.change(Part::Paint).stippled = stippled;
}

VX_EXPORT void VxCanvasGetStrokeWidth(VxCanvasRef canvas, float& strokeWidth)
{
    strokeWidth = canvas->payload.state().strokeWidth;
}

VX_EXPORT void VxCanvasSetStrokeWidth(float strokeWidth, VxCanvasRef canvas)
{
    // A width of 0 is what a new canvas starts with. The number is stored unchecked, and a pop
    // brings back the earlier one.
    canvas->payload.change(Part::Shape).strokeWidth = strokeWidth;
}

VX_EXPORT void VxCanvasGetMiterLimit(VxCanvasRef canvas, float& miterLimit)
{
    miterLimit = canvas->payload.state().miterLimit;
}

VX_EXPORT void VxCanvasSetMiterLimit(float miterLimit, VxCanvasRef canvas)
{
    canvas->payload.change(Part::Shape).miterLimit = miterLimit;
}

VX_EXPORT void VxCanvasGetDashPhase(VxCanvasRef canvas, float& dashPhase)
{
    dashPhase = canvas->payload.state().dashPhase;
}

VX_EXPORT void VxCanvasSetDashPhase(float dashPhase, VxCanvasRef canvas)
{
    // Shares a part with the dashes, since the context takes the phase and the lengths in one
    // call. Setting either sends both.
    canvas->payload.change(Part::Dashes).dashPhase = dashPhase;
}

VX_EXPORT void VxCanvasGetDashes(VxCanvasRef canvas, VxProperListRef& dashes)
{
    // The list handed out is the canvas's own copy, not the one that was passed to the setter.
    dashes = VxValueRetain(canvas->payload.state().dashes.get());
}

VX_EXPORT void VxCanvasSetDashes(VxProperListRef dashes, VxCanvasRef canvas)
{
    // Both steps come before change, so a refused list leaves the old dashes in place and marks
    // nothing. applyState relies on the check when it turns the list into floats. Thanks to the
    // copy, the caller may go on changing its list without affecting the canvas.
    if (VxOwnedProperList copy;
        VxProperListIsListOfType(dashes, VxValueTypeCode::Number) && VxProperListCopy(dashes, copy.out()))
        canvas->payload.change(Part::Dashes).dashes = std::move(copy);
}

VX_EXPORT void VxCanvasGetFillRuleAsString(VxCanvasRef canvas, VxStringRef& name)
{
    // take gives the new string's reference to the caller, instead of releasing it with the
    // temporary owner.
    name = VxCanvasCopyName(kVxCanvasFillRuleNames, canvas->payload.state().fillRule).take();
}

VX_EXPORT void VxCanvasSetFillRuleAsString(VxStringRef name, VxCanvasRef canvas)
{
    // The lookup writes straight into the state. As change runs before the name is known to be
    // good, an unknown one only sends the old shape settings again.
    VxCanvasLookUpName(kVxCanvasFillRuleNames, name, canvas->payload.change(Part::Shape).fillRule);
}

VX_EXPORT void VxCanvasGetBlendModeAsString(VxCanvasRef canvas, VxStringRef& name)
{
    name = VxCanvasCopyName(kVxCanvasBlendModeNames, canvas->payload.state().blendMode).take();
}

VX_EXPORT void VxCanvasSetBlendModeAsString(VxStringRef name, VxCanvasRef canvas)
{
    // The blend mode is separate from Shape for the same reason as opacity: inside a layer it must
    // not be sent along with other settings.
    VxCanvasLookUpName(kVxCanvasBlendModeNames, name, canvas->payload.change(Part::BlendMode).blendMode);
}

VX_EXPORT void VxCanvasGetImageResizeQualityAsString(VxCanvasRef canvas, VxStringRef& name)
{
    name = VxCanvasCopyName(kVxCanvasImageFilterNames, canvas->payload.state().imageFilter).take();
}

VX_EXPORT void VxCanvasSetImageResizeQualityAsString(VxStringRef name, VxCanvasRef canvas)
{
    // Counts as paint because a pattern is set together with its filter. Drawn images take the
    // filter from the state directly and would not need the mark.
    VxCanvasLookUpName(kVxCanvasImageFilterNames, name, canvas->payload.change(Part::Paint).imageFilter);
}

VX_EXPORT void VxCanvasGetJoinStyleAsString(VxCanvasRef canvas, VxStringRef& name)
{
    name = VxCanvasCopyName(kVxCanvasJoinStyleNames, canvas->payload.state().joinStyle).take();
}

VX_EXPORT void VxCanvasSetJoinStyleAsString(VxStringRef name, VxCanvasRef canvas)
{
    // Goes out with the stroke width and the miter limit, so the order in which a module sets them
    // does not matter.
    VxCanvasLookUpName(kVxCanvasJoinStyleNames, name, canvas->payload.change(Part::Shape).joinStyle);
}

VX_EXPORT void VxCanvasGetCapStyleAsString(VxCanvasRef canvas, VxStringRef& name)
{
    name = VxCanvasCopyName(kVxCanvasCapStyleNames, canvas->payload.state().capStyle).take();
}

VX_EXPORT void VxCanvasSetCapStyleAsString(VxStringRef name, VxCanvasRef canvas)
{
    // Takes effect for strokes painted afterwards; what is already in the pixels keeps its old
    // caps.
    VxCanvasLookUpName(kVxCanvasCapStyleNames, name, canvas->payload.change(Part::Shape).capStyle);
}

namespace {

// Getters and setters come in pairs: the getter's entry has a third string and takes the canvas
// first, while the setter's has none and takes the canvas last. The parameter names have to follow
// the C++ order in both.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasThisCanvas, "Canvas", "ThisCanvas"),
    VX_FOREIGN(VxCanvasPretendToAssignThisCanvas, "Canvas"),
    VX_FOREIGN(VxCanvasNewCanvasWithSize, "List, Canvas", "NewCanvasWithSize"),
    VX_FOREIGN(VxCanvasGetPixelWidthOfCanvas, "Canvas, Width", "GetPixelWidthOfCanvas"),
    VX_FOREIGN(VxCanvasGetPixelHeightOfCanvas, "Canvas, Height", "GetPixelHeightOfCanvas"),
    VX_FOREIGN(VxCanvasGetPixelDataOfCanvas, "Canvas, Pixels", "GetPixelDataOfCanvas"),
    VX_FOREIGN(VxCanvasGetClipBounds, "Canvas, Bounds", "CanvasPropertyClippingBounds"),
    VX_FOREIGN(VxCanvasGetPaint, "Canvas, Paint", "CanvasPropertyPaint"),
    VX_FOREIGN(VxCanvasSetPaint, "Paint, Canvas"),
    VX_FOREIGN(VxCanvasGetFont, "Canvas, Font", "CanvasPropertyFont"),
    VX_FOREIGN(VxCanvasSetFont, "Font, Canvas"),
    VX_FOREIGN(VxCanvasGetAntialias, "Canvas, Antialias", "CanvasPropertyAntialias"),
    VX_FOREIGN(VxCanvasSetAntialias, "Antialias, Canvas"),
    VX_FOREIGN(VxCanvasGetOpacity, "Canvas, Opacity", "CanvasPropertyOpacity"),
    VX_FOREIGN(VxCanvasSetOpacity, "Opacity, Canvas"),
    VX_FOREIGN(VxCanvasGetStippled, "Canvas, Stippled", "CanvasPropertyStippled"),
    VX_FOREIGN(VxCanvasSetStippled, "Stippled, Canvas"),
    VX_FOREIGN(VxCanvasGetStrokeWidth, "Canvas, StrokeWidth", "CanvasPropertyStrokeWidth"),
    VX_FOREIGN(VxCanvasSetStrokeWidth, "StrokeWidth, Canvas"),
    VX_FOREIGN(VxCanvasGetMiterLimit, "Canvas, MiterLimit", "CanvasPropertyMiterLimit"),
    VX_FOREIGN(VxCanvasSetMiterLimit, "MiterLimit, Canvas"),
    VX_FOREIGN(VxCanvasGetDashPhase, "Canvas, DashPhase", "CanvasPropertyDashPhase"),
    VX_FOREIGN(VxCanvasSetDashPhase, "DashPhase, Canvas"),
    VX_FOREIGN(VxCanvasGetDashes, "Canvas, Dashes", "CanvasPropertyDashes"),
    VX_FOREIGN(VxCanvasSetDashes, "Dashes, Canvas"),
    VX_FOREIGN(VxCanvasGetFillRuleAsString, "Canvas, Name", "CanvasPropertyFillRule"),
    VX_FOREIGN(VxCanvasSetFillRuleAsString, "Name, Canvas"),
    VX_FOREIGN(VxCanvasGetBlendModeAsString, "Canvas, Name", "CanvasPropertyBlendMode"),
    VX_FOREIGN(VxCanvasSetBlendModeAsString, "Name, Canvas"),
    VX_FOREIGN(VxCanvasGetImageResizeQualityAsString, "Canvas, Name", "CanvasPropertyImageResizeQuality"),
    VX_FOREIGN(VxCanvasSetImageResizeQualityAsString, "Name, Canvas"),
    VX_FOREIGN(VxCanvasGetJoinStyleAsString, "Canvas, Name", "CanvasPropertyJoinStyle"),
    VX_FOREIGN(VxCanvasSetJoinStyleAsString, "Name, Canvas"),
    VX_FOREIGN(VxCanvasGetCapStyleAsString, "Canvas, Name", "CanvasPropertyCapStyle"),
    VX_FOREIGN(VxCanvasSetCapStyleAsString, "Name, Canvas"),
};

} // namespace

// Points into the array above, which is static, so the span stays valid for the whole run of the
// program.
constinit const std::span<const VxBuiltinFunction> kVxCanvasStateFunctions = kFunctions;
