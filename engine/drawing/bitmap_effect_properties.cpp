// An effect as the array that scripts get and set.

#include "engine/core/util/color.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/property_keys.h"
#include "graphics/pixel_math.h"

namespace VxExecErrors {
// Refused by findKey for a name that has no row in kKeys.
constexpr VxExecError BadEffectKey{686};
// Refused for a name that has a row in kKeys whose mask leaves out the effect at hand, such as
// "range" on a drop shadow.
constexpr VxExecError KeyNotOfThisEffect{687};
} // namespace VxExecErrors

namespace {

using enum VxBitmapEffectType;

constexpr uint32_t kFullTurn = 360;

// A new key needs a case in both getKey and setKey, and a row in kKeys, since scripts reach a key
// only through that table.
enum class Key : uint8_t { Color, Opacity, BlendMode, Filter, Size, Spread, Range, Knockout, Distance, Angle, Source };

// One bit for each type, so that a row of kKeys can hold a set of types: InnerGlow is 3 and gives
// 8.
constexpr uint32_t bitOf(VxBitmapEffectType type)
{
    return 1u << static_cast<uint32_t>(type);
}

constexpr uint32_t kShadows = bitOf(DropShadow) | bitOf(InnerShadow);
constexpr uint32_t kGlows = bitOf(OuterGlow) | bitOf(InnerGlow);
constexpr uint32_t kAll = kShadows | kGlows | bitOf(ColorOverlay);

struct NamedKey {
    const char* name;
    Key key;
    // The effects that have this key, as bits from bitOf. The shadows make 3, the glows 12 and all
    // five types 31.
    uint32_t types;

    bool belongsTo(VxBitmapEffectType type) const { return (types & bitOf(type)) != 0; }
};

// Both the lookup of a single key and the loops over a whole array run on this table, so a row is
// enough to put a key in all of them. The order of the rows does not affect the result of a set,
// because color and opacity share a field but each keeps the other's bits.
constexpr NamedKey kKeys[] = {
    {"color", Key::Color, kAll},
    {"opacity", Key::Opacity, kAll},
    {"blendmode", Key::BlendMode, kAll},
    {"filter", Key::Filter, kShadows | kGlows},
    {"size", Key::Size, kShadows | kGlows},
    {"spread", Key::Spread, kShadows | kGlows},
    {"range", Key::Range, kGlows},
    {"knockout", Key::Knockout, bitOf(DropShadow)},
    {"distance", Key::Distance, kShadows},
    {"angle", Key::Angle, kShadows},
    {"source", Key::Source, bitOf(InnerGlow)},
};

// Each name carries its enum number, and the position of a row means nothing: "colordodge" is
// third here but stands for 6.
constexpr VxExecEnumElement kBlendModeNames[] = {{"normal", VxBitmapEffectBlendMode::Normal},
                                                 {"multiply", VxBitmapEffectBlendMode::Multiply},
                                                 {"colordodge", VxBitmapEffectBlendMode::ColorDodge}};
constexpr VxExecEnumElement kFilterNames[] = {{"gaussian", VxBitmapEffectFilter::Gaussian},
                                              {"box1pass", VxBitmapEffectFilter::Box1Pass},
                                              {"box2pass", VxBitmapEffectFilter::Box2Pass},
                                              {"box3pass", VxBitmapEffectFilter::Box3Pass}};
constexpr VxExecEnumElement kSourceNames[] = {{"edge", VxBitmapEffectSource::Edge},
                                              {"center", VxBitmapEffectSource::Center}};
constexpr VxExecEnumTypeInfo kBlendModeType{kBlendModeNames};
constexpr VxExecEnumTypeInfo kFilterType{kFilterNames};
constexpr VxExecEnumTypeInfo kSourceType{kSourceNames};

// Leaves an error in the context when it returns nothing, so callers need not report one
// themselves.
std::optional<Key> findKey(VxValueContext& context, VxNameRef name, VxBitmapEffectType type)
{
    const auto named =
        std::ranges::find_if(kKeys, [&](const NamedKey& key) { return VxPropertyKeyIs(name, key.name); });
    const bool isKnown = named != std::end(kKeys);
    // The test for a match has to come first: without one, named is the end of the table and must
    // not be read.
    if (isKnown && named->belongsTo(type))
        return named->key;
    VxPropertyKeyRefuse(context, isKnown ? VxExecErrors::KeyNotOfThisEffect : VxExecErrors::BadEffectKey, name);
    return std::nullopt;
}

// Does not check that the effect's type has the key. Every field exists in every effect, so the
// read is valid and callers do the filtering.
void getKey(const VxBitmapEffect& effect, Key key, VxExecValue& value)
{
    switch (key) {
    case Key::Color: return value.setColor(VxColorFromPixel(effect.color));
    // The opacity has no field of its own but is the top byte of the color: the default 0xBF000000
    // reads as 191.
    case Key::Opacity: return value.setUInt(VxGPixelAlpha(effect.color));
    case Key::BlendMode: return VxExecFormatEnum(kBlendModeType, static_cast<int32_t>(effect.blendMode), value);
    case Key::Filter: return VxExecFormatEnum(kFilterType, static_cast<int32_t>(effect.filter), value);
    case Key::Size: return value.setUInt(effect.size);
    case Key::Spread: return value.setUInt(effect.spread);
    case Key::Range: return value.setUInt(effect.range);
    case Key::Knockout: return value.setBool(effect.knockout);
    case Key::Distance: return value.setUInt(effect.distance);
    case Key::Angle: return value.setUInt(effect.angle);
    case Key::Source: return VxExecFormatEnum(kSourceType, static_cast<int32_t>(effect.source), value);
    }
}

// Builds the array apart and hands it over only when complete, so a failure leaves value as the
// caller set it. A color overlay gives three elements: color, opacity and blendmode.
bool getAllKeys(VxValueContext& context, const VxBitmapEffect& effect, VxBitmapEffectType type, VxExecValue& value)
{
    VxOwnedArray array;
    if (!VxArrayCreateMutable(array.out()))
        return false;
    for (const NamedKey& named : kKeys) {
        VxExecValue element;
        getKey(effect, named.key, element);
        // The type is tested before the store, so the value of a key foreign to this effect is
        // read but dropped.
        if (named.belongsTo(type) && !VxPropertyKeyStore(context, array, named.name, element))
            return false;
    }
    value.setArray(std::move(array));
    return true;
}

bool setColor(VxValueContext& context, VxBitmapEffect& effect, const VxExecValue& value)
{
    VxColor color{};
    if (!context.convertExecValue(value, color))
        return false;
    const uint32_t pixel = VxColorFromComponents(color.red, color.green, color.blue).pixel;
    // Only the color bits are replaced, so the opacity survives: pure red turns 0xBF000000 into
    // 0xBFFF0000.
    effect.color = (effect.color & kVxGAlphaMask) | (pixel & kVxGColorMask);
    return true;
}

bool setOpacity(VxValueContext& context, VxBitmapEffect& effect, const VxExecValue& value)
{
    uint32_t opacity = 0;
    if (!VxPropertyKeyParseClamped(context, value, 0, UINT8_MAX, opacity))
        return false;
    // The limit of 255 lets the shifted value fit the top byte. An opacity of 128 turns 0xBFFF0000
    // into 0x80FF0000.
    effect.color = opacity << 24 | (effect.color & kVxGColorMask);
    return true;
}

bool setAngle(VxValueContext& context, VxBitmapEffect& effect, const VxExecValue& value)
{
    uint32_t degrees = 0;
    if (!context.convertExecValue(value, degrees))
        return false;
    // Angles wrap where other numbers are clamped: 450 becomes 90 and 360 becomes 0. The remainder
    // is taken before the cast, as 65536 would otherwise be cut to 0 instead of giving 16.
    effect.angle = static_cast<uint16_t>(degrees % kFullTurn);
    return true;
}

// False, with no change, for a value that will not do.
bool setKey(VxValueContext& context, VxBitmapEffect& effect, Key key, const VxExecValue& value)
{
    switch (key) {
    case Key::Color: return setColor(context, effect, value);
    case Key::Opacity: return setOpacity(context, effect, value);
    case Key::BlendMode: return VxPropertyKeyParseEnum(context, value, kBlendModeType, effect.blendMode);
    case Key::Filter: return VxPropertyKeyParseEnum(context, value, kFilterType, effect.filter);
    case Key::Size: return VxPropertyKeyParseClamped(context, value, 0, UINT8_MAX, effect.size);
    case Key::Spread: return VxPropertyKeyParseClamped(context, value, 0, UINT8_MAX, effect.spread);
    case Key::Range: return VxPropertyKeyParseClamped(context, value, 0, UINT8_MAX, effect.range);
    case Key::Knockout: return VxPropertyKeyParse(context, value, effect.knockout);
    case Key::Distance: return VxPropertyKeyParseClamped(context, value, 0, INT16_MAX, effect.distance);
    case Key::Angle: return setAngle(context, effect, value);
    case Key::Source: return VxPropertyKeyParseEnum(context, value, kSourceType, effect.source);
    }
    return false;
}

// An element that will not do fails the context, and the others are set all the same.
void setAllKeys(VxValueContext& context, VxBitmapEffect& effect, VxBitmapEffectType type, VxArrayRef array)
{
    // The loop follows the table and not the array, so elements with unknown names, or names of
    // other effects, are passed over without an error. Keys that the array lacks keep their
    // present values.
    for (const NamedKey& named : kKeys) {
        if (VxExecValue element; named.belongsTo(type) && VxPropertyKeyFetch(array, named.name, element))
            setKey(context, effect, named.key, element);
    }
}

} // namespace

void VxBitmapEffectsGetProperty(VxValueContext& context, const VxBitmapEffects* effects, VxBitmapEffectType type,
                                VxNameRef name, VxExecValue& value)
{
    const std::optional<VxBitmapEffect> effect = effects ? (*effects)[type] : std::nullopt;
    // Set before anything can fail, so that an absent effect, a refused key or a failed array all
    // leave this value.
    value.setValueRef(kVxEmptyString);
    // A key is looked up even where there is no effect, so a bad name is still refused. Asking for
    // the whole array of an absent effect is no error.
    if (VxPropertyKeyIsAbsent(name)) {
        if (effect && !getAllKeys(context, *effect, type, value))
            context.setError();
    } else if (const std::optional<Key> key = findKey(context, name, type); key && effect) {
        getKey(*effect, *key, value);
    }
}

bool VxBitmapEffectsSetProperty(VxValueContext& context, VxSharedBitmapEffects& effects, VxBitmapEffectType type,
                                VxNameRef name, const VxExecValue& value)
{
    // The shared record is const and other holders may have it too, so the change is made on a
    // copy.
    VxBitmapEffects updated = effects ? *effects : VxBitmapEffects{};
    // An absent effect starts from the defaults: setting only "size" to 10 creates a whole effect
    // with that size. It also means that effect holds a value in both branches that dereference
    // it.
    std::optional<VxBitmapEffect> effect = updated[type].value_or(VxBitmapEffect{});
    if (!VxPropertyKeyIsAbsent(name)) {
        const std::optional<Key> key = findKey(context, name, type);
        // False here means a failure and further down no change. The context tells the two apart.
        if (!key || !setKey(context, *effect, *key, value))
            return false;
    } else if (value.isArray() && !value.isEmpty()) {
        setAllKeys(context, *effect, type, value.asArray());
    } else {
        // Anything but an array with elements removes the effect, an empty array included.
        effect.reset();
    }

    // Compares presence as well as fields. Giving an absent effect a key at its default value is
    // therefore a change, while removing an absent effect is not.
    if (effect == updated[type])
        return false;
    updated[type] = effect;
    // Removing the last effect drops the record, which keeps the rule that a control without
    // effects holds null.
    effects = updated.isEmpty() ? nullptr : std::make_shared<const VxBitmapEffects>(updated);
    return true;
}
