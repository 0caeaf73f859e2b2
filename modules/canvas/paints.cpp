// Solid paints, patterns and gradients.

#include "foundation/foundation.h"
#include "modules/canvas/errors.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"
#include "modules/canvas/names.h"

namespace {

// For patterns and gradients. The operand acts first.
template<typename Paint>
void concat(Paint*& paint, const VxGAffineTransform& operand)
{
    // Works for any paint whose payload has a transform field. The change goes through
    // VxCustomValueSet, as in the other setters here, and not straight into the payload.
    VxCustomValueSet(paint, &Paint::PayloadType::transform,
                     VxGAffineTransformConcat(paint->payload.transform, operand));
}

// The cast is unchecked, so the value must already be known to be a gradient stop.
// VxCanvasGradientValidateRamp tests the type before it calls this.
float offsetOf(VxValueRef stop)
{
    return static_cast<VxCanvasGradientStopRef>(stop)->payload.offset;
}

// Both ends belong to the range: 0 and 1 pass, while 1.5 throws. Callers stop on a false result
// and throw nothing more themselves.
bool checkOffset(float offset)
{
    return !(offset < 0 || offset > 1) || VxCanvasThrow(VxCanvasError::GradientStopRange);
}

// Takes the stops in turn and throws at the first one that breaks a rule. Offsets 0, 0.5, 0.5, 1
// pass, since equal neighbours are allowed, while 0, 0.6, 0.4 fail at the third stop.
bool VxCanvasGradientValidateRamp(VxProperListRef ramp)
{
    // The lowest offset allowed, so the first stop can't be out of order.
    float previous = 0;
    for (const VxValueRef stop : VxProperListGetElements(ramp)) {
        // Must come before offsetOf, which takes the type for granted.
        if (VxCustomValueCast<VxCanvasGradientStopRef>(stop) == nullptr)
            return VxCanvasThrow(VxCanvasError::GradientInvalidRamp);
        if (!checkOffset(offsetOf(stop)))
            return false;
        // The exchange yields the offset before this one and stores the current one for the next
        // round.
        if (offsetOf(stop) < std::exchange(previous, offsetOf(stop)))
            return VxCanvasThrow(VxCanvasError::GradientStopOrder);
    }
    // An empty ramp gets through the loop without a test, so it is refused here, with the same
    // error as a list that holds something other than stops.
    return !VxProperListIsEmpty(ramp) || VxCanvasThrow(VxCanvasError::GradientInvalidRamp);
}

// A refused ramp is never copied. Callers test the result and leave their gradient alone when it
// is false.
bool copyRamp(VxProperListRef ramp, VxOwnedProperList& copy)
{
    return VxCanvasGradientValidateRamp(ramp) && VxProperListCopy(ramp, copy.out());
}

// A gradient's transform, told by three points.
struct Handles {
    // The points are where the transform takes the origin, the end of the x axis and the end of
    // the y axis. The identity gives from 0, 0, to 1, 0 and via 0, 1.
    explicit Handles(VxCanvasGradientRef gradient)
        : from(VxGPointApplyAffineTransform({0, 0}, gradient->payload.transform)),
          to(VxGPointApplyAffineTransform({1, 0}, gradient->payload.transform)),
          via(VxGPointApplyAffineTransform({0, 1}, gradient->payload.transform))
    {}

    // Undoes the constructor: the axes are the differences from the from point, which is itself
    // the translation. From 10, 10, to 30, 10 and via 10, 50 give 20, 0, 0, 40, 10, 10. Three
    // points on one line give a transform that has no inverse.
    VxGAffineTransform transform() const
    {
        return {to.x - from.x, to.y - from.y, via.x - from.x, via.y - from.y, from.x, from.y};
    }

    VxGPoint from, to, via;
};

// Takes the transform apart, replaces one point and puts it together again, so the other two
// points stay where they are. Moving from to 0.5, 0 on an identity transform gives 0.5, 0, -0.5,
// 1, 0.5, 0, which still takes 1, 0 to 1, 0 and 0, 1 to 0, 1.
void moveHandle(VxCanvasGradientRef& gradient, VxGPoint Handles::*handle, VxCanvasPointRef point)
{
    Handles handles(gradient);
    handles.*handle = point->payload;
    // Only the transform is stored. The handles are a temporary view of it and are worked out anew
    // on each call.
    VxCustomValueSet(gradient, &VxCanvasGradient::transform, handles.transform());
}

} // namespace

VX_EXPORT void VxCanvasSolidPaintMakeWithColor(VxCanvasColorRef color, VxCanvasSolidPaintRef& paint)
{
    VxCustomValueMake(paint, {color->payload});
}

VX_EXPORT void VxCanvasSolidPaintGetColor(VxCanvasSolidPaintRef paint, VxCanvasColorRef& color)
{
    VxCustomValueMake(color, paint->payload.color);
}

VX_EXPORT void VxCanvasSolidPaintSetColor(VxCanvasColorRef color, VxCanvasSolidPaintRef& paint)
{
    VxCustomValueSet(paint, &VxCanvasSolidPaint::color, color->payload);
}

VX_EXPORT void VxCanvasPatternMakeWithImage(VxCanvasImageRef image, VxCanvasPatternRef& pattern)
{
    // Only the image is given, so the pattern's transform starts at its default.
    VxCustomValueMake(pattern, {image->payload});
}

VX_EXPORT void VxCanvasPatternMakeWithRotatedImage(VxCanvasImageRef image, float degrees, VxCanvasPatternRef& pattern)
{
    VxCustomValueMake(pattern, {image->payload, VxGAffineTransformMakeRotation(degrees)});
}

VX_EXPORT void VxCanvasPatternMakeWithScaledImage(VxCanvasImageRef image, float x, float y, VxCanvasPatternRef& pattern)
{
    VxCustomValueMake(pattern, {image->payload, VxGAffineTransformMakeScale(x, y)});
}

VX_EXPORT void VxCanvasPatternMakeWithImageScaledWithList(VxCanvasImageRef image, VxProperListRef list,
                                                          VxCanvasPatternRef& pattern)
{
    // A bad list has already thrown inside the reader, so there is no else, and the pattern is not
    // written. A list of one number scales both axes alike.
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasPatternMakeWithScaledImage(image, scale->x, scale->y, pattern);
}

VX_EXPORT void VxCanvasPatternMakeWithTranslatedImage(VxCanvasImageRef image, float x, float y,
                                                      VxCanvasPatternRef& pattern)
{
    VxCustomValueMake(pattern, {image->payload, VxGAffineTransformMakeTranslation(x, y)});
}

VX_EXPORT void VxCanvasPatternMakeWithImageTranslatedWithList(VxCanvasImageRef image, VxProperListRef list,
                                                              VxCanvasPatternRef& pattern)
{
    // Unlike a scale, a translation needs exactly two numbers. A single one throws.
    if (const auto translation = VxCanvasTranslationFromList(list))
        VxCanvasPatternMakeWithTranslatedImage(image, translation->x, translation->y, pattern);
}

VX_EXPORT void VxCanvasPatternGetImage(VxCanvasPatternRef pattern, VxCanvasImageRef& image)
{
    VxCustomValueMake(image, pattern->payload.image);
}

VX_EXPORT void VxCanvasPatternSetImage(VxCanvasImageRef image, VxCanvasPatternRef& pattern)
{
    // Replaces the image alone. The pattern keeps the transform it had.
    VxCustomValueSet(pattern, &VxCanvasPattern::image, image->payload);
}

VX_EXPORT void VxCanvasPatternGetTransform(VxCanvasPatternRef pattern, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, pattern->payload.transform);
}

// Replaces the whole transform, whereas VxCanvasPatternTransform and its relatives build on the
// one already there.
VX_EXPORT void VxCanvasPatternSetTransform(VxCanvasTransformRef transform, VxCanvasPatternRef& pattern)
{
    VxCustomValueSet(pattern, &VxCanvasPattern::transform, transform->payload);
}

VX_EXPORT void VxCanvasPatternTransform(VxCanvasPatternRef& pattern, VxCanvasTransformRef operand)
{
    concat(pattern, operand->payload);
}

// Factors add up over calls by multiplication: scaling by 2 and then by 3 leaves the pattern
// scaled by 6.
VX_EXPORT void VxCanvasPatternScale(VxCanvasPatternRef& pattern, float xScale, float yScale)
{
    concat(pattern, VxGAffineTransformMakeScale(xScale, yScale));
}

VX_EXPORT void VxCanvasPatternScaleWithList(VxCanvasPatternRef& pattern, VxProperListRef list)
{
    // The list is read in full before the pattern is touched, so a bad list leaves the pattern as
    // it was.
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasPatternScale(pattern, scale->x, scale->y);
}

VX_EXPORT void VxCanvasPatternRotate(VxCanvasPatternRef& pattern, float degrees)
{
    concat(pattern, VxGAffineTransformMakeRotation(degrees));
}

// The result depends on what came before, as translating and scaling do not give the same
// transform in either order.
VX_EXPORT void VxCanvasPatternTranslate(VxCanvasPatternRef& pattern, float x, float y)
{
    concat(pattern, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasPatternTranslateWithList(VxCanvasPatternRef& pattern, VxProperListRef list)
{
    if (const auto offset = VxCanvasTranslationFromList(list))
        VxCanvasPatternTranslate(pattern, offset->x, offset->y);
}

// Any offset will do until the stop joins a ramp.
VX_EXPORT void VxCanvasGradientStopMake(float offset, VxCanvasColorRef color, VxCanvasGradientStopRef& stop)
{
    VxCustomValueMake(stop, {offset, color->payload});
}

VX_EXPORT void VxCanvasGradientStopGetOffset(VxCanvasGradientStopRef stop, float& offset)
{
    offset = stop->payload.offset;
}

// Stores the number without a range test, like VxCanvasGradientStopMake. The test comes when the
// stop is handed over in a ramp or to VxCanvasGradientAddStop.
VX_EXPORT void VxCanvasGradientStopSetOffset(float offset, VxCanvasGradientStopRef& stop)
{
    VxCustomValueSet(stop, &VxCanvasGradientStop::offset, offset);
}

VX_EXPORT void VxCanvasGradientStopGetColor(VxCanvasGradientStopRef stop, VxCanvasColorRef& color)
{
    VxCustomValueMake(color, stop->payload.color);
}

VX_EXPORT void VxCanvasGradientStopSetColor(VxCanvasColorRef color, VxCanvasGradientStopRef& stop)
{
    VxCustomValueSet(stop, &VxCanvasGradientStop::color, color->payload);
}

// Hands the number back unchanged, in the same form that VxCanvasGradientMakeWithRamp takes as its
// type.
VX_EXPORT void VxCanvasGradientEvaluateType(int32_t type, int32_t& value)
{
    value = type;
}

VX_EXPORT void VxCanvasGradientMakeWithRamp(int32_t type, VxProperListRef ramp, VxCanvasGradientRef& gradient)
{
    // The gradient is made only from a ramp that passed validation. The copy is moved in, and the
    // remaining fields start at their defaults.
    if (VxOwnedProperList copy; copyRamp(ramp, copy))
        VxCustomValueMake(gradient, {static_cast<VxGGradientFunction>(type), std::move(copy)});
}

VX_EXPORT void VxCanvasGradientGetRamp(VxCanvasGradientRef gradient, VxProperListRef& ramp)
{
    // The caller gets a reference of its own to the gradient's list, not a new list, and has to
    // release it.
    ramp = VxValueRetain(gradient->payload.ramp.get());
}

VX_EXPORT void VxCanvasGradientSetRamp(VxProperListRef ramp, VxCanvasGradientRef& gradient)
{
    // If validation or the copy fails, the gradient keeps its old ramp.
    if (VxOwnedProperList copy; copyRamp(ramp, copy))
        VxCustomValueSet(gradient, &VxCanvasGradient::ramp, std::move(copy));
}

// Finds the stop's place by offset, so the caller need not care about order, and the ramp stays
// sorted without a second validation.
VX_EXPORT void VxCanvasGradientAddStop(VxCanvasGradientStopRef stop, VxCanvasGradientRef& gradient)
{
    const std::span stops = VxProperListGetElements(gradient->payload.ramp);
    // Looks for the first stop that is strictly later, so a new stop goes behind those with an
    // equal offset. Adding 0.5 to 0, 0.5, 1 inserts at index 2. When no stop is later, the index
    // is the length and the stop goes to the end.
    const auto later = std::ranges::find_if(stops, [&](VxValueRef other) { return offsetOf(other) > offsetOf(stop); });
    // The first list is a mutable working copy and the second is the one that the gradient will
    // hold. The gradient's present ramp is not edited in place.
    VxOwnedProperList longer, ramp;
    // The range is tested before any copying, and the gradient changes only if every step
    // succeeds. The index found in the old ramp still holds, because the working copy has the same
    // stops.
    if (checkOffset(offsetOf(stop)) && VxProperListMutableCopy(gradient->payload.ramp, longer.out()) &&
        VxProperListInsertElement(longer, stop, static_cast<uint32_t>(later - stops.begin())) &&
        VxProperListCopy(longer, ramp.out()))
        VxCustomValueSet(gradient, &VxCanvasGradient::ramp, std::move(ramp));
}

VX_EXPORT void VxCanvasGradientGetTypeAsString(VxCanvasGradientRef gradient, VxStringRef& type)
{
    // A function beyond the end of the name table gives a null string and no error.
    type = VxCanvasCopyName(kVxCanvasGradientTypeNames, gradient->payload.function).take();
}

VX_EXPORT void VxCanvasGradientSetTypeAsString(VxStringRef type, VxCanvasGradientRef& gradient)
{
    // The variable has no value until the lookup succeeds, so it is read only in this branch. An
    // unknown name throws and leaves the gradient unchanged.
    if (VxGGradientFunction function; VxCanvasLookUpName(kVxCanvasGradientTypeNames, type, function))
        VxCustomValueSet(gradient, &VxCanvasGradient::function, function);
    else
        VxCanvasThrow(VxCanvasError::GradientType);
}

VX_EXPORT void VxCanvasGradientGetRepeat(VxCanvasGradientRef gradient, int32_t& repeat)
{
    repeat = gradient->payload.repeat;
}

VX_EXPORT void VxCanvasGradientSetRepeat(int32_t repeat, VxCanvasGradientRef& gradient)
{
    VxCustomValueSet(gradient, &VxCanvasGradient::repeat, repeat);
}

VX_EXPORT void VxCanvasGradientGetWrap(VxCanvasGradientRef gradient, bool& wrap)
{
    wrap = gradient->payload.wrap;
}

VX_EXPORT void VxCanvasGradientSetWrap(bool wrap, VxCanvasGradientRef& gradient)
{
    VxCustomValueSet(gradient, &VxCanvasGradient::wrap, wrap);
}

VX_EXPORT void VxCanvasGradientGetMirror(VxCanvasGradientRef gradient, bool& mirror)
{
    mirror = gradient->payload.mirror;
}

VX_EXPORT void VxCanvasGradientSetMirror(bool mirror, VxCanvasGradientRef& gradient)
{
    VxCustomValueSet(gradient, &VxCanvasGradient::mirror, mirror);
}

VX_EXPORT void VxCanvasGradientGetTransform(VxCanvasGradientRef gradient, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, gradient->payload.transform);
}

// Moves all three handles at once, as from, to and via are derived from this transform.
VX_EXPORT void VxCanvasGradientSetTransform(VxCanvasTransformRef transform, VxCanvasGradientRef& gradient)
{
    VxCustomValueSet(gradient, &VxCanvasGradient::transform, transform->payload);
}

VX_EXPORT void VxCanvasGradientGetFrom(VxCanvasGradientRef gradient, VxCanvasPointRef& point)
{
    // Worked out from the transform, so it also reflects any scaling, rotation or translation done
    // since the handle was last set.
    VxCustomValueMake(point, Handles(gradient).from);
}

// The to and via points stay put, so moving from alone changes the direction and length of both
// axes. To shift the gradient as a whole, use VxCanvasGradientTranslate.
VX_EXPORT void VxCanvasGradientSetFrom(VxCanvasPointRef point, VxCanvasGradientRef& gradient)
{
    moveHandle(gradient, &Handles::from, point);
}

VX_EXPORT void VxCanvasGradientGetTo(VxCanvasGradientRef gradient, VxCanvasPointRef& point)
{
    VxCustomValueMake(point, Handles(gradient).to);
}

// Changes the x axis only. The from point and the y axis stay as they are.
VX_EXPORT void VxCanvasGradientSetTo(VxCanvasPointRef point, VxCanvasGradientRef& gradient)
{
    moveHandle(gradient, &Handles::to, point);
}

VX_EXPORT void VxCanvasGradientGetVia(VxCanvasGradientRef gradient, VxCanvasPointRef& point)
{
    VxCustomValueMake(point, Handles(gradient).via);
}

// Changes the y axis only, the counterpart of VxCanvasGradientSetTo.
VX_EXPORT void VxCanvasGradientSetVia(VxCanvasPointRef point, VxCanvasGradientRef& gradient)
{
    moveHandle(gradient, &Handles::via, point);
}

// Carries the handles along, since they have no storage apart from the transform.
VX_EXPORT void VxCanvasGradientTransform(VxCanvasGradientRef& gradient, VxCanvasTransformRef operand)
{
    concat(gradient, operand->payload);
}

VX_EXPORT void VxCanvasGradientScale(VxCanvasGradientRef& gradient, float xScale, float yScale)
{
    concat(gradient, VxGAffineTransformMakeScale(xScale, yScale));
}

VX_EXPORT void VxCanvasGradientScaleWithList(VxCanvasGradientRef& gradient, VxProperListRef list)
{
    // Reads the list as the pattern version does: one number for both axes, or two.
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasGradientScale(gradient, scale->x, scale->y);
}

VX_EXPORT void VxCanvasGradientRotate(VxCanvasGradientRef& gradient, float degrees)
{
    concat(gradient, VxGAffineTransformMakeRotation(degrees));
}

VX_EXPORT void VxCanvasGradientTranslate(VxCanvasGradientRef& gradient, float x, float y)
{
    concat(gradient, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasGradientTranslateWithList(VxCanvasGradientRef& gradient, VxProperListRef list)
{
    // Without exactly two numbers the reader throws and the gradient is left alone.
    if (const auto offset = VxCanvasTranslationFromList(list))
        VxCanvasGradientTranslate(gradient, offset->x, offset->y);
}

namespace {

// Each string names the parameters in the order of the function's signature, and inout marks a
// value that the function both reads and changes. A change to a signature therefore needs a
// matching change here.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasSolidPaintMakeWithColor, "Color, Paint"),
    VX_FOREIGN(VxCanvasSolidPaintGetColor, "Paint, Color"),
    VX_FOREIGN(VxCanvasSolidPaintSetColor, "Color, inout Paint"),
    VX_FOREIGN(VxCanvasPatternMakeWithImage, "Image, Pattern"),
    VX_ABSENT(VxCanvasPatternMakeWithTransformedImage,
              void(VxCanvasImageRef, VxCanvasTransformRef, VxCanvasPatternRef&), "Image, Transform, Pattern",
              "PatternMakeTransformed"),
    VX_FOREIGN(VxCanvasPatternMakeWithRotatedImage, "Image, Degrees, Pattern"),
    VX_FOREIGN(VxCanvasPatternMakeWithScaledImage, "Image, X, Y, Pattern"),
    VX_FOREIGN(VxCanvasPatternMakeWithImageScaledWithList, "Image, List, Pattern"),
    VX_FOREIGN(VxCanvasPatternMakeWithTranslatedImage, "Image, X, Y, Pattern"),
    VX_FOREIGN(VxCanvasPatternMakeWithImageTranslatedWithList, "Image, List, Pattern"),
    VX_FOREIGN(VxCanvasPatternGetImage, "Pattern, Image"),
    VX_FOREIGN(VxCanvasPatternSetImage, "Image, inout Pattern"),
    VX_FOREIGN(VxCanvasPatternGetTransform, "Pattern, Transform"),
    VX_FOREIGN(VxCanvasPatternSetTransform, "Transform, inout Pattern"),
    VX_FOREIGN(VxCanvasPatternTransform, "inout Pattern, Operand"),
    VX_FOREIGN(VxCanvasPatternScale, "inout Pattern, XScale, YScale"),
    VX_FOREIGN(VxCanvasPatternScaleWithList, "inout Pattern, List"),
    VX_FOREIGN(VxCanvasPatternRotate, "inout Pattern, Degrees"),
    VX_FOREIGN(VxCanvasPatternTranslate, "inout Pattern, X, Y"),
    VX_FOREIGN(VxCanvasPatternTranslateWithList, "inout Pattern, List"),
    VX_FOREIGN(VxCanvasGradientStopMake, "Offset, Color, Stop"),
    VX_FOREIGN(VxCanvasGradientStopGetOffset, "Stop, Offset"),
    VX_FOREIGN(VxCanvasGradientStopSetOffset, "Offset, inout Stop"),
    VX_FOREIGN(VxCanvasGradientStopGetColor, "Stop, Color"),
    VX_FOREIGN(VxCanvasGradientStopSetColor, "Color, inout Stop"),
    VX_FOREIGN(VxCanvasGradientEvaluateType, "Type, Value"),
    VX_FOREIGN(VxCanvasGradientMakeWithRamp, "Type, Ramp, Gradient"),
    VX_FOREIGN(VxCanvasGradientGetRamp, "Gradient, Ramp"),
    VX_FOREIGN(VxCanvasGradientSetRamp, "Ramp, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientAddStop, "Stop, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetTypeAsString, "Gradient, Type"),
    VX_FOREIGN(VxCanvasGradientSetTypeAsString, "Type, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetRepeat, "Gradient, Repeat"),
    VX_FOREIGN(VxCanvasGradientSetRepeat, "Repeat, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetWrap, "Gradient, Wrap"),
    VX_FOREIGN(VxCanvasGradientSetWrap, "Wrap, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetMirror, "Gradient, Mirror"),
    VX_FOREIGN(VxCanvasGradientSetMirror, "Mirror, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetTransform, "Gradient, Transform"),
    VX_FOREIGN(VxCanvasGradientSetTransform, "Transform, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetFrom, "Gradient, Point"),
    VX_FOREIGN(VxCanvasGradientSetFrom, "Point, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetTo, "Gradient, Point"),
    VX_FOREIGN(VxCanvasGradientSetTo, "Point, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientGetVia, "Gradient, Point"),
    VX_FOREIGN(VxCanvasGradientSetVia, "Point, inout Gradient"),
    VX_FOREIGN(VxCanvasGradientTransform, "inout Gradient, Operand"),
    VX_FOREIGN(VxCanvasGradientScale, "inout Gradient, XScale, YScale"),
    VX_FOREIGN(VxCanvasGradientScaleWithList, "inout Gradient, List"),
    VX_FOREIGN(VxCanvasGradientRotate, "inout Gradient, Degrees"),
    VX_FOREIGN(VxCanvasGradientTranslate, "inout Gradient, X, Y"),
    VX_FOREIGN(VxCanvasGradientTranslateWithList, "inout Gradient, List"),
};

} // namespace

// Being constinit, the span is ready before any dynamic initialization, so the module's
// registration can use it whatever order the source files are initialized in.
constinit const std::span<const VxBuiltinFunction> kVxCanvasPaintFunctions = kFunctions;
