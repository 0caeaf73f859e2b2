/*
 * Makes, reads and changes the effect values of the canvas module, and turns one into the graphics
 * library's form. Which properties a type has is decided in hasProperty alone. Handlers for
 * properties that some types lack go through require, which throws for a type without the
 * property. Names, colours and the values of a property array go through store, which checks them
 * and writes to a copy, so a refused value leaves the caller's effect as it was. Numeric and
 * boolean setters get typed arguments and need just the require test.
 */
#include "modules/canvas/effects.h"

#include <cmath>

#include "foundation/foundation.h"
#include "modules/canvas/errors.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/names.h"

namespace {

using enum VxCanvasEffectType;

// In the order of kVxCanvasEffectPropertyNames.
enum class Property { Color, BlendMode, Size, Spread, Distance, Angle, Knockout, Source };

// Colour and blend mode fall to the default, as they belong to effects of whatever type. The range
// test for size and spread relies on the order of VxCanvasEffectType: a type added between
// InnerShadow and OuterGlow gains both properties, and one added outside has neither.
bool hasProperty(VxCanvasEffectType type, Property property)
{
    switch (property) {
    case Property::Size:
    case Property::Spread: return type >= InnerShadow && type <= OuterGlow;
    case Property::Distance:
    case Property::Angle: return type == InnerShadow || type == OuterShadow;
    case Property::Knockout: return type == OuterShadow;
    case Property::Source: return type == InnerGlow;
    default: return true;
    }
}

// Gives true when the type has the property. If not, the right side of the || throws and gives
// false, so callers can use the result as their condition. Angle on an InnerGlow, for instance,
// ends in EffectPropertyNotAvailable.
bool require(const VxCanvasEffect& effect, Property property)
{
    // The copied names are temporaries that live until the whole expression ends, which is long
    // enough for the throw to read them through get().
    return hasProperty(effect.type, property) ||
           VxCanvasThrow(VxCanvasError::EffectPropertyNotAvailable,
                         {{"property", VxCanvasCopyName(kVxCanvasEffectPropertyNames, property).get()},
                          {"type", VxCanvasCopyName(kVxCanvasEffectTypeNames, effect.type).get()}});
}

// The counterpart of require for a value of the wrong kind or an unknown name. It gives false, so
// it can stand at the end of a chain of conditions.
bool refuse(Property property, VxValueRef value)
{
    return VxCanvasThrow(
        VxCanvasError::EffectPropertyInvalidValue,
        {{"property", VxCanvasCopyName(kVxCanvasEffectPropertyNames, property).get()}, {"value", value}});
}

// The kind of the value is checked before whether the effect has the property.
bool store(VxCanvasEffect& effect, Property property, VxValueRef value)
{
    // A value of the wrong kind is refused before the type of the effect is looked at: a string
    // given as the size of a ColorOverlay is an invalid value, not an unavailable property.
    const auto accepts = [&](VxValueTypeCode kind) {
        return VxValueGetTypeCode(value) == kind ? require(effect, property) : refuse(property, value);
    };
    // The field is auto, so one lambda serves both the blend mode and the source, each with its
    // own table of names. The cast to a string is reached after accepts has confirmed the kind.
    const auto storeName = [&](VxCanvasNameTable names, auto& field) {
        return accepts(VxValueTypeCode::String) &&
               (VxCanvasLookUpName(names, static_cast<VxStringRef>(value), field) || refuse(property, value));
    };
    // The number is kept as a float without a range check. A spread outside 0 to 1 is therefore
    // stored, and limited when the effect is converted for drawing.
    const auto storeNumber = [&](float& field) {
        if (!accepts(VxValueTypeCode::Number))
            return false;
        field = static_cast<float>(VxNumberFetchAsReal(static_cast<VxNumberRef>(value)));
        return true;
    };
    switch (property) {
    case Property::BlendMode: return storeName(kVxCanvasBlendModeNames, effect.blendMode);
    case Property::Source: return storeName(kVxCanvasEffectSourceNames, effect.source);
    case Property::Size: return storeNumber(effect.size);
    case Property::Spread: return storeNumber(effect.spread);
    case Property::Distance: return storeNumber(effect.distance);
    case Property::Angle: return storeNumber(effect.angle);
    // The field is written before the kind is checked. That does no harm because both callers pass
    // a copy and drop it when store gives false. A value other than kVxTrue gives false here, and
    // accepts then refuses it unless it is a boolean.
    case Property::Knockout: effect.knockout = value == kVxTrue; return accepts(VxValueTypeCode::Boolean);
    case Property::Color:
        // The cast gives null for a value that is not a colour, and control then leaves the switch
        // and reaches the refuse at the end. No require is needed, since hasProperty is true for
        // Color whatever the type.
        if (const auto color = VxCustomValueCast<VxCanvasColorRef>(value)) {
            effect.color = color->payload;
            return true;
        }
    }
    return refuse(property, value);
}

// Changes a copy and puts it in place of the effect when store succeeds. After an error the effect
// still has its former value.
void setValue(VxCanvasEffectRef& effect, Property property, VxValueRef value)
{
    if (VxCanvasEffect changed = effect->payload; store(changed, property, value))
        VxCustomValueReplace(effect, changed);
}

} // namespace

// Builds both a glow and a shadow from the same fields, then uses at most one of them, chosen by
// the type. Fields the type does not have are simply not carried into the result.
VxGBitmapEffects VxCanvasEffectToBitmapEffects(const VxCanvasEffect& effect)
{
    const VxGColor color = effect.color.packed();
    // The setters and the property array take a spread as given, so it is brought into 0 to 1
    // here: 1.5 becomes 1 and -0.2 becomes 0.
    const float spread = std::clamp(effect.spread, 0.0f, 1.0f);
    const double radians = VxGDegreesToRadians(effect.angle);
    const VxGGlowEffect glow{color, effect.blendMode, effect.size, spread,
                             effect.source == VxCanvasEffectSource::Edge ? VxGGlowSource::Edge : VxGGlowSource::Center};
    // The graphics library takes a shadow's offset as x and y, so distance and angle are converted
    // from polar form. A distance of 10 at 0 degrees gives (10, 0), and at 60 degrees about (5,
    // 8.66).
    const VxGShadowEffect shadow{color,
                                 effect.blendMode,
                                 effect.size,
                                 spread,
                                 static_cast<float>(effect.distance * std::cos(radians)),
                                 static_cast<float>(effect.distance * std::sin(radians)),
                                 effect.knockout};
    VxGBitmapEffects effects;
    switch (effect.type) {
    case ColorOverlay: effects.colorOverlay = VxGLayerEffect{color, effect.blendMode}; break;
    case InnerShadow: effects.innerShadow = shadow; break;
    case OuterShadow: effects.dropShadow = shadow; break;
    case InnerGlow: effects.innerGlow = glow; break;
    case OuterGlow: effects.outerGlow = glow; break;
    }
    return effects;
}

// The type constants reach scripts as plain integers. The make handlers cast the same integer back
// to VxCanvasEffectType.
VX_EXPORT void VxCanvasEffectEvaluateType(int32_t type, int32_t& value)
{
    value = type;
}

VX_EXPORT void VxCanvasEffectMake(int32_t type, VxCanvasEffectRef& effect)
{
    VxCustomValueMake(effect, {static_cast<VxCanvasEffectType>(type)});
}

// Makes an effect from a type and an array of properties. The first bad key or value throws and
// ends the work before the effect is assigned, so no half-filled effect comes out.
VX_EXPORT void VxCanvasEffectMakeWithPropertyArray(int32_t type, VxArrayRef properties, VxCanvasEffectRef& effect)
{
    // Properties the array does not mention keep the values this initialisation gives them.
    VxCanvasEffect made{static_cast<VxCanvasEffectType>(type)};
    for (const auto [key, value] : VxArrayEntries(properties)) {
        // Left without a value on purpose: it is read after the lookup has succeeded, and the
        // failing branch returns first.
        Property property;
        if (!VxCanvasLookUpName(kVxCanvasEffectPropertyNames, VxNameGetString(key), property)) {
            VxCanvasThrow(VxCanvasError::EffectInvalidProperty, {{"property", VxNameGetString(key)}});
            return;
        }
        // The type is already set in made, so store can test each property against it. An angle in
        // the array of an OuterGlow throws here.
        if (!store(made, property, value))
            return;
    }
    VxCustomValueMake(effect, made);
}

VX_EXPORT void VxCanvasEffectGetTypeAsString(VxCanvasEffectRef effect, VxStringRef& type)
{
    type = VxCanvasCopyName(kVxCanvasEffectTypeNames, effect->payload.type).take();
}

VX_EXPORT void VxCanvasEffectGetColor(VxCanvasEffectRef effect, VxCanvasColorRef& color)
{
    VxCustomValueMake(color, effect->payload.color);
}

// Colour, blend mode and source share the checks of the property array by way of setValue, so both
// routes report a bad value with the same error.
VX_EXPORT void VxCanvasEffectSetColor(VxCanvasColorRef color, VxCanvasEffectRef& effect)
{
    setValue(effect, Property::Color, color);
}

VX_EXPORT void VxCanvasEffectGetBlendModeAsString(VxCanvasEffectRef effect, VxStringRef& mode)
{
    mode = VxCanvasCopyName(kVxCanvasBlendModeNames, effect->payload.blendMode).take();
}

VX_EXPORT void VxCanvasEffectSetBlendModeAsString(VxStringRef mode, VxCanvasEffectRef& effect)
{
    setValue(effect, Property::BlendMode, mode);
}

// When the type has no source, the output is left untouched and the error is already thrown. The
// getters of size, spread, distance, angle and knockout follow the same pattern.
VX_EXPORT void VxCanvasEffectGetSourceAsString(VxCanvasEffectRef effect, VxStringRef& source)
{
    if (require(effect->payload, Property::Source))
        source = VxCanvasCopyName(kVxCanvasEffectSourceNames, effect->payload.source).take();
}

VX_EXPORT void VxCanvasEffectSetSourceAsString(VxStringRef source, VxCanvasEffectRef& effect)
{
    setValue(effect, Property::Source, source);
}

VX_EXPORT void VxCanvasEffectGetSize(VxCanvasEffectRef effect, float& size)
{
    if (require(effect->payload, Property::Size))
        size = effect->payload.size;
}

// The argument is already a float, so there is no kind to check and store is not needed. What
// remains is whether the type has a size.
VX_EXPORT void VxCanvasEffectSetSize(float size, VxCanvasEffectRef& effect)
{
    if (require(effect->payload, Property::Size))
        VxCustomValueSet(effect, &VxCanvasEffect::size, size);
}

VX_EXPORT void VxCanvasEffectGetSpread(VxCanvasEffectRef effect, float& spread)
{
    if (require(effect->payload, Property::Spread))
        spread = effect->payload.spread;
}

VX_EXPORT void VxCanvasEffectSetSpread(float spread, VxCanvasEffectRef& effect)
{
    if (require(effect->payload, Property::Spread))
        VxCustomValueSet(effect, &VxCanvasEffect::spread, spread);
}

VX_EXPORT void VxCanvasEffectGetDistance(VxCanvasEffectRef effect, float& distance)
{
    if (require(effect->payload, Property::Distance))
        distance = effect->payload.distance;
}

VX_EXPORT void VxCanvasEffectSetDistance(float distance, VxCanvasEffectRef& effect)
{
    if (require(effect->payload, Property::Distance))
        VxCustomValueSet(effect, &VxCanvasEffect::distance, distance);
}

VX_EXPORT void VxCanvasEffectGetAngle(VxCanvasEffectRef effect, float& angle)
{
    if (require(effect->payload, Property::Angle))
        angle = effect->payload.angle;
}

VX_EXPORT void VxCanvasEffectSetAngle(float angle, VxCanvasEffectRef& effect)
{
    if (require(effect->payload, Property::Angle))
        VxCustomValueSet(effect, &VxCanvasEffect::angle, angle);
}

VX_EXPORT void VxCanvasEffectGetKnockOut(VxCanvasEffectRef effect, bool& knockout)
{
    if (require(effect->payload, Property::Knockout))
        knockout = effect->payload.knockout;
}

VX_EXPORT void VxCanvasEffectSetKnockOut(bool knockout, VxCanvasEffectRef& effect)
{
    if (require(effect->payload, Property::Knockout))
        VxCustomValueSet(effect, &VxCanvasEffect::knockout, knockout);
}

namespace {

// The names in each string follow the order of the C++ parameters, so a changed signature needs
// its string changed too. The setters are marked inout because they take the effect by reference
// and replace it.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasEffectEvaluateType, "Type, Value", "EffectType"),
    VX_FOREIGN(VxCanvasEffectMake, "Type, Effect", "EffectMake"),
    VX_FOREIGN(VxCanvasEffectMakeWithPropertyArray, "Type, Properties, Effect", "EffectMakeWithProperties"),
    VX_FOREIGN(VxCanvasEffectGetTypeAsString, "Effect, Type", "EffectPropertyType"),
    VX_FOREIGN(VxCanvasEffectGetColor, "Effect, Color", "EffectPropertyColor"),
    VX_FOREIGN(VxCanvasEffectSetColor, "Color, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetBlendModeAsString, "Effect, Mode", "EffectPropertyBlendMode"),
    VX_FOREIGN(VxCanvasEffectSetBlendModeAsString, "Mode, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetSourceAsString, "Effect, Source", "EffectPropertySource"),
    VX_FOREIGN(VxCanvasEffectSetSourceAsString, "Source, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetSize, "Effect, Size", "EffectPropertySize"),
    VX_FOREIGN(VxCanvasEffectSetSize, "Size, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetSpread, "Effect, Spread", "EffectPropertySpread"),
    VX_FOREIGN(VxCanvasEffectSetSpread, "Spread, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetDistance, "Effect, Distance", "EffectPropertyDistance"),
    VX_FOREIGN(VxCanvasEffectSetDistance, "Distance, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetAngle, "Effect, Angle", "EffectPropertyAngle"),
    VX_FOREIGN(VxCanvasEffectSetAngle, "Angle, inout Effect"),
    VX_FOREIGN(VxCanvasEffectGetKnockOut, "Effect, Knockout", "EffectPropertyKnockOut"),
    VX_FOREIGN(VxCanvasEffectSetKnockOut, "Knockout, inout Effect"),
};

} // namespace

// The array is private to this file, and the span is how others reach it. With constinit it is set
// at compile time, so it can be read during the start-up of other files.
constinit const std::span<const VxBuiltinFunction> kVxCanvasEffectFunctions = kFunctions;
