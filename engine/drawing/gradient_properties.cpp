// A gradient as the array that scripts get and set.

#include "engine/drawing/gradient_fill.h"
#include "engine/drawing/property_keys.h"

#include <utility>

namespace VxExecErrors {
constexpr VxExecError BadGradientRamp{661};
constexpr VxExecError BadGradientKey{664};
} // namespace VxExecErrors

namespace {

enum class Key : uint8_t { Type, Ramp, From, To, Via, Quality, Mirror, Repeat, Wrap };

// Ties the name that scripts use to its key. The table below serves single lookups as well as
// whole arrays.
struct NamedKey {
    const char* name;
    Key key;
};

// In the order in which a whole array is built and applied.
constexpr NamedKey kKeys[] = {{"wrap", Key::Wrap},       {"repeat", Key::Repeat}, {"mirror", Key::Mirror},
                              {"quality", Key::Quality}, {"via", Key::Via},       {"to", Key::To},
                              {"from", Key::From},       {"ramp", Key::Ramp},     {"type", Key::Type}};

using Kind = VxGradientFillKind;
// None can be written in two ways, as none or as 0.
constexpr VxExecEnumElement kKindNames[] = {
    {"linear", Kind::Linear},   {"radial", Kind::Radial}, {"conical", Kind::Conical},
    {"diamond", Kind::Diamond}, {"spiral", Kind::Spiral}, {"xy", Kind::XY},
    {"sqrtxy", Kind::SqrtXY},   {"none", Kind::None},     {"0", Kind::None}};
constexpr VxExecEnumTypeInfo kKindType{kKindNames};

constexpr VxExecEnumElement kQualityNames[] = {{"normal", VxGradientFillQuality::Normal},
                                               {"good", VxGradientFillQuality::Good}};
constexpr VxExecEnumTypeInfo kQualityType{kQualityNames};

// Reports an unknown name in the context itself, so callers have only to give up when there is no
// result.
std::optional<Key> findKey(VxValueContext& context, VxNameRef name)
{
    for (const NamedKey& named : kKeys) {
        if (VxPropertyKeyIs(name, named.name))
            return named.key;
    }
    VxPropertyKeyRefuse(context, VxExecErrors::BadGradientKey, name);
    return std::nullopt;
}

void getKey(const VxGradientFill& gradient, Key key, VxExecValue& value)
{
    switch (key) {
    case Key::Type: return VxExecFormatEnum(kKindType, static_cast<int32_t>(gradient.kind), value);
    case Key::Ramp: return value.setString(VxGradientFillFormatRamp(gradient.stops));
    // Scripts call the three points from, to and via. They are the origin, the primary and the
    // secondary point, and setKey has to pair them in the same way.
    case Key::From: return value.setPoint(gradient.origin);
    case Key::To: return value.setPoint(gradient.primary);
    case Key::Via: return value.setPoint(gradient.secondary);
    case Key::Quality: return VxExecFormatEnum(kQualityType, static_cast<int32_t>(gradient.quality), value);
    case Key::Mirror: return value.setBool(gradient.mirror);
    case Key::Repeat: return value.setUInt(gradient.repeat);
    case Key::Wrap: return value.setBool(gradient.wrap);
    }
}

// The value is set only once the array is complete, so a failure part of the way leaves it
// untouched. Reporting that failure is left to the caller.
bool getAllKeys(VxValueContext& context, const VxGradientFill& gradient, VxExecValue& value)
{
    VxOwnedArray array;
    if (!VxArrayCreateMutable(array.out()))
        return false;
    for (const auto [name, key] : kKeys) {
        VxExecValue element;
        getKey(gradient, key, element);
        if (!VxPropertyKeyStore(context, array, name, element))
            return false;
    }
    value.setArray(std::move(array));
    return true;
}

bool setRamp(VxValueContext& context, VxGradientFill& gradient, const VxExecValue& value)
{
    VxOwnedString text;
    if (!context.convertExecValue(value, text))
        return false;
    // Parsed in full before the gradient is touched, so a bad line leaves the old stops in place.
    // Empty text is accepted and leaves no stops, after which isDrawn answers false.
    std::optional<std::vector<VxGradientFillStop>> stops = VxGradientFillParseRamp(text);
    if (stops)
        gradient.stops = std::move(*stops);
    else
        context.throwError(VxExecErrors::BadGradientRamp);
    return stops.has_value();
}

// False, with no change, for a value that will not do.
bool setKey(VxValueContext& context, VxGradientFill& gradient, Key key, const VxExecValue& value)
{
    // Shared by the three points. The reference is dropped only after the value has parsed,
    // because it records where the points lay and would be stale once one of them moves.
    const auto setPoint = [&](VxPoint& point) {
        if (!VxPropertyKeyParse(context, value, point))
            return false;
        gradient.reference.reset();
        return true;
    };
    switch (key) {
    case Key::Type: return VxPropertyKeyParseEnum(context, value, kKindType, gradient.kind);
    case Key::Ramp: return setRamp(context, gradient, value);
    case Key::From: return setPoint(gradient.origin);
    case Key::To: return setPoint(gradient.primary);
    case Key::Via: return setPoint(gradient.secondary);
    case Key::Quality: return VxPropertyKeyParseEnum(context, value, kQualityType, gradient.quality);
    case Key::Mirror: return VxPropertyKeyParse(context, value, gradient.mirror);
    // Held to the range of the byte from 1 upwards: 0 becomes 1 and 300 becomes 255.
    case Key::Repeat: return VxPropertyKeyParseClamped(context, value, 1, UINT8_MAX, gradient.repeat);
    case Key::Wrap: return VxPropertyKeyParse(context, value, gradient.wrap);
    }
    // Each key returns from the switch, so this is reached only by a value outside the
    // enumeration.
    return false;
}

// Elements that will not do are passed over in silence.
void setAllKeys(VxValueContext& context, VxGradientFill& gradient, VxArrayRef array)
{
    // Lives until the function returns, so it covers the conversion of each element.
    const VxErrorLock quiet;
    // Walks the table, not the array. Names in the array that the table lacks are therefore never
    // noticed, and keys that the array lacks keep their present values.
    for (const auto [name, key] : kKeys) {
        if (VxExecValue element; VxPropertyKeyFetch(array, name, element) && !setKey(context, gradient, key, element))
            context.ignoreError();
    }
}

} // namespace

void VxGradientFillGetProperty(VxValueContext& context, const VxGradientFill* gradient, VxNameRef name,
                               VxExecValue& value)
{
    // A null gradient reads as an empty array, or as an empty string for a single key. The key is
    // looked up first even then, so an unknown one is refused whether or not there is a gradient.
    if (VxPropertyKeyIsAbsent(name)) {
        if (gradient == nullptr)
            value.setValueRef(kVxEmptyArray);
        else if (!getAllKeys(context, *gradient, value))
            context.setError();
    } else if (const std::optional<Key> key = findKey(context, name)) {
        if (gradient == nullptr)
            value.setValueRef(kVxEmptyString);
        else
            getKey(*gradient, *key, value);
    }
}

bool VxGradientFillSetProperty(VxValueContext& context, VxOwnedGradientFill& gradient, VxNameRef name,
                               const VxRectangle& rect, const VxExecValue& value)
{
    // Stays empty when the whole array is meant.
    std::optional<Key> key;
    if (VxPropertyKeyIsAbsent(name)) {
        // Anything but an array with elements removes the gradient. The old one is destroyed at
        // the end of this statement, and the answer is true only if there was one.
        if (!value.isArray() || value.isEmpty())
            return std::exchange(gradient, nullptr) != nullptr;
    } else if (key = findKey(context, name); !key) {
        return false;
    }

    // Noted before the gradient is made, since the answer after a failure depends on it. The key
    // has been checked by now, so a bad name creates nothing.
    const bool isNew = gradient == nullptr;
    if (isNew)
        gradient = VxGradientFillCreate(rect);
    if (!key) {
        // The value is known to be an array with elements, because the other cases returned above.
        // The answer is true even if no element was accepted.
        setAllKeys(context, *gradient, value.asArray());
        return true;
    }
    if (setKey(context, *gradient, *key, value))
        return true;
    // A new gradient outlives any bad value but a ramp.
    if (isNew && key == Key::Ramp)
        gradient.reset();
    // A bad value for an existing gradient answers false. For a new one, a bad type answers true,
    // as the default gradient now exists, while a bad ramp has just removed it and answers false.
    return isNew && gradient;
}
