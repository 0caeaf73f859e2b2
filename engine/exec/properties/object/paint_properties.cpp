// The colours, pixels and patterns of an object's eight slots.

#include "engine/core/properties/property_table.h"
#include "engine/core/util/color_text.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/joined_text.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/properties/value_types.h"

namespace {

using Context = VxExecutionContext;
using enum VxColorSlot;

// Keeps the lowest 24 bits of a pixel, so that nothing above the three colour components shows up
// in the number a script reads.
constexpr uint32_t kColorBitsOfPixel = 0xFFFFFF;

// The properties of one kind lie in the order of the slots.
constexpr VxPropertyId propertyOf(VxPropertyId first, VxColorSlot slot)
{
    // The sum is not checked. An id put into the middle of such a run, or a slot moved in its
    // enum, would give a slot the property of its neighbour.
    return static_cast<VxPropertyId>(static_cast<uint16_t>(first) + static_cast<uint16_t>(slot));
}

// Only what the object itself holds counts here; an empty result means that the slot is not set,
// and the owners are not asked.
std::optional<VxNamedColor> ownColor(const VxObject& object, VxColorSlot slot)
{
    const VxNamedColor* color = object.appearance().paints.color(slot);
    return color ? std::optional(*color) : std::nullopt;
}

// Always finds a colour. The nearest one wins, starting with the object and going up through its
// owners; after that come the theme, the default colour and finally black. The theme is asked
// about the object itself, not about the last owner reached.
std::optional<VxNamedColor> effectiveColor(const VxObject& object, VxColorSlot slot)
{
    for (const VxObject* holder = &object; holder; holder = holder->getOwner()) {
        if (const VxNamedColor* color = holder->appearance().paints.color(slot))
            return *color;
    }
    if (const std::optional<VxColor> themed = object.getThemeColor(slot))
        return VxNamedColor{*themed};

    // The default is a name, looked up by the id of the slot's colour property. If the name cannot
    // be read as a colour, black is used but the name is still kept with it.
    const VxStringRef name = VxStackDispatcher::getDefaultColor(propertyOf(VxPropertyId::ForeColor, slot));
    VxColor color{};
    return VxNamedColor{VxColorParse(name, color) ? color : kVxBlack, VxRetained(name)};
}

// The object stores the id of an image, while scripts see a pattern number, so the id is
// translated on the way out.
std::optional<uint32_t> ownPattern(const VxObject& object, VxColorSlot slot)
{
    const VxObjectPattern* pattern = object.appearance().paints.pattern(slot);
    return pattern ? std::optional(VxPatternNumberOfImage(pattern->imageId)) : std::nullopt;
}

// Searches the owners as effectiveColor does, but has no theme or default to fall back on, so the
// result can be empty.
std::optional<uint32_t> effectivePattern(const VxObject& object, VxColorSlot slot)
{
    std::optional<uint32_t> number;
    // The test of number ends the loop as soon as one holder has a pattern, so an owner further up
    // cannot replace it.
    for (const VxObject* holder = &object; holder && !number; holder = holder->getOwner())
        number = ownPattern(*holder, slot);
    return number;
}

// One slot

template<auto find, VxColorSlot slot>
auto get(const VxObject& object)
{
    return find(object, slot);
}

// Black stands in for a slot without a colour. That can only happen with ownColor, since
// effectiveColor always returns one.
template<auto find, VxColorSlot slot>
uint32_t getPixel(const VxObject& object)
{
    const VxColor color = find(object, slot).value_or(VxNamedColor{kVxBlack}).color;
    return VxColorFromComponents(color.red, color.green, color.blue).pixel & kColorBitsOfPixel;
}

template<VxColorSlot slot>
void setPixel(VxObject& object, std::optional<uint32_t> pixel)
{
    // The qualified call goes to SetColor of VxObject itself, past any override in a derived
    // class, whereas setColor below uses the ordinary call. Without a value nothing happens, so a
    // pixel property cannot take a colour away.
    if (pixel)
        object.VxObject::SetColor(slot, VxNamedColor{VxColorFromPixel(*pixel)});
}

// An empty value is passed on too, so the object's own SetColor decides what becomes of the slot.
template<VxColorSlot slot>
void setColor(VxObject& object, const std::optional<VxNamedColor>& color)
{
    object.SetColor(slot, color);
}

template<VxColorSlot slot>
void setPattern(VxObject& object, std::optional<uint32_t> number)
{
    object.setPattern(slot, number);
    object.appearanceChanged();
}

// The getter for rows whose value can be set but not read back.
VxStringRef getNothing()
{
    return kVxEmptyString;
}

void ignoreValue(VxValueRef) {}

// All slots, one to a line

template<auto find>
void getColors(Context& context, const VxObject& object, VxOwnedString& text)
{
    VxJoinedText lines('\n');
    for (size_t slot = 0; slot < kVxColorSlotCount; ++slot) {
        // A slot without a colour still adds its empty line. The position of a line is the only
        // thing that says which slot it belongs to, so none may be left out.
        VxOwnedString line = VxRetained(kVxEmptyString);
        if (const std::optional<VxNamedColor> color = find(object, static_cast<VxColorSlot>(slot)))
            kVxNamedColorType.format(context, *color, line);
        lines.add(line);
    }
    lines.finish(context, text);
}

// Keeps one line for each slot as getColors does, and leaves it empty where find has no pattern.
template<auto find>
void getPatterns(Context& context, const VxObject& object, VxOwnedString& text)
{
    VxJoinedText lines('\n');
    for (size_t slot = 0; slot < kVxColorSlotCount; ++slot) {
        const std::optional<uint32_t> number = find(object, static_cast<VxColorSlot>(slot));
        lines.add(number ? VxStringFormatted("%d", *number) : VxRetained(kVxEmptyString));
    }
    lines.finish(context, text);
}

template<typename Apply>
void applyLines(Context& context, VxObject& object, VxStringRef text, Apply apply)
{
    std::vector<VxOwnedString> lines;
    // If the split fails, no slot has been touched yet.
    if (!VxStringsSplitAtChar(text, '\n', lines))
        return context.setError();
    for (size_t slot = 0; slot < std::min(lines.size(), kVxColorSlotCount); ++slot)
        apply(static_cast<VxColorSlot>(slot), lines[slot]);
    object.appearanceChanged();
}

// After a line that is no colour, only the empty lines still act.
void setColors(Context& context, VxObject& object, VxStringRef text)
{
    VxObjectPaints& paints = object.appearance().paints;
    applyLines(context, object, text, [&](VxColorSlot slot, VxStringRef line) {
        if (VxStringIsEmpty(line))
            return paints.removeColor(slot);
        VxNamedColor color{};
        // The error stays set once a line fails, and that is what shuts out the lines after it.
        // With red, a word that is no colour, an empty line and blue, slot 0 turns red, slot 1
        // keeps its colour, slot 2 loses its own, and slot 3 is left as it was. An error that was
        // set before the call has the same effect from the first line on.
        if (!context.hasError())
            kVxNamedColorType.parse(context, line, color);
        if (!context.hasError())
            paints.setColor(slot, std::move(color));
    });
}

// A line that is no integer is passed over, and fails the store only when it is the last that is not empty.
void setPatterns(Context& context, VxObject& object, VxStringRef text)
{
    bool lastWasInteger = true;
    applyLines(context, object, text, [&](VxColorSlot slot, VxStringRef line) {
        // Unlike in setColors, an empty line keeps the slot's pattern instead of removing it.
        if (VxStringIsEmpty(line))
            return;
        int32_t number = 0;
        lastWasInteger = VxUtilStringToInt32(line, number);
        if (lastWasInteger)
            object.setPattern(slot, static_cast<uint32_t>(number));
    });
    // The error comes after the work: patterns from the lines that were integers stay set.
    if (!lastWasInteger)
        context.setError();
}

// Works out the three property ids of a slot at compile time from the first id of each kind, so
// the eight slots need no lists of their own.
template<VxColorSlot slot>
struct SlotRows {
    static constexpr VxPropertyId kPixel = propertyOf(VxPropertyId::ForePixel, slot);
    static constexpr VxPropertyId kColor = propertyOf(VxPropertyId::ForeColor, slot);
    static constexpr VxPropertyId kPattern = propertyOf(VxPropertyId::ForePattern, slot);

    // The plain rows read and write what the object itself holds. The effective rows may take
    // their value from an owner, and so they have no setter.
    static constexpr VxPropertyInfo kRows[] = {
        property<&getPixel<ownColor, slot>, &setPixel<slot>>(kPixel).plain(),
        property<&getPixel<effectiveColor, slot>>(kPixel).effective(),
        property<&get<ownColor, slot>, &setColor<slot>>(kColor, kVxNamedColorType).plain(),
        property<&get<effectiveColor, slot>>(kColor, kVxNamedColorType).effective(),
        property<&get<ownPattern, slot>, &setPattern<slot>>(kPattern).plain(),
        property<&get<effectivePattern, slot>>(kPattern).effective(),
    };
};

// The pen and brush colours are second names for the foreground and background slots: setting one
// changes the same stored colour as the slot's own property.
constexpr VxPropertyInfo kRows[] = {
    property<&getColors<ownColor>, &setColors>(VxPropertyId::Colors).plain(),
    property<&getColors<effectiveColor>>(VxPropertyId::Colors).effective(),
    property<&getPatterns<ownPattern>, &setPatterns>(VxPropertyId::Patterns).plain(),
    property<&getPatterns<effectivePattern>>(VxPropertyId::Patterns).effective(),

    // The names that the paint tools' settings have.
    property<&get<ownColor, Foreground>, &setColor<Foreground>>(VxPropertyId::PenColor, kVxNamedColorType).plain(),
    property<&get<effectiveColor, Foreground>>(VxPropertyId::PenColor, kVxNamedColorType).effective(),
    property<&get<ownColor, Background>, &setColor<Background>>(VxPropertyId::BrushColor, kVxNamedColorType).plain(),
    property<&get<effectiveColor, Background>>(VxPropertyId::BrushColor, kVxNamedColorType).effective(),
    property<&getNothing, &setPattern<Foreground>>(VxPropertyId::PenPattern),
    property<&getNothing, &setPattern<Foreground>>(VxPropertyId::BrushPattern),
};

// Objects and the engine alike accept these and keep nothing.
constexpr VxPropertyInfo kIgnoredRows[] = {
    property<&getNothing, &ignoreValue>(VxPropertyId::PenBack),
    property<&getNothing, &ignoreValue>(VxPropertyId::FillBack),
};

// A slot's rows take effect only if they are listed here, so a new slot needs an entry both here
// and in the list at the end. The ignored rows go into the object table and the global table.
const VxPropertyRegistration kRegistrations[] = {
    {Vxobjectproperties, kRows},
    {Vxobjectproperties, SlotRows<Foreground>::kRows},
    {Vxobjectproperties, SlotRows<Background>::kRows},
    {Vxobjectproperties, SlotRows<Hilite>::kRows},
    {Vxobjectproperties, SlotRows<Border>::kRows},
    {Vxobjectproperties, SlotRows<Top>::kRows},
    {Vxobjectproperties, SlotRows<Bottom>::kRows},
    {Vxobjectproperties, SlotRows<Shadow>::kRows},
    {Vxobjectproperties, SlotRows<Focus>::kRows},
    {Vxobjectproperties, kIgnoredRows},
    {Vxglobalproperties, kIgnoredRows},
};

} // namespace

VX_PROPERTY_HOME_ROWS(Colors, kRows, SlotRows<Foreground>::kRows, SlotRows<Background>::kRows, SlotRows<Hilite>::kRows,
                      SlotRows<Border>::kRows, SlotRows<Top>::kRows, SlotRows<Bottom>::kRows, SlotRows<Shadow>::kRows,
                      SlotRows<Focus>::kRows, kIgnoredRows);
