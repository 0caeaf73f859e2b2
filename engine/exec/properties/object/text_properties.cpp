// The font, the line height and the alignment of an object's text.

#include "engine/core/properties/property_table.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/exec/context.h"
#include "engine/objects/object.h"
#include "engine/objects/properties/value_types.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

using Context = VxExecutionContext;

// The flag, not the field, says whether a font setting is the object's own. The plain getters ask
// here first and report nothing of a field whose bit is clear.
bool owns(const VxObject& object, uint8_t attribute)
{
    return (object.appearance().font.flags & attribute) != 0;
}

// Turns the stored convention, where zero means not set, into an absent value: 0 becomes nothing
// and 12 stays 12. The style getters use it too, to put Plain in place of an empty style.
std::optional<uint16_t> unlessZero(uint16_t number)
{
    return number != 0 ? std::optional(number) : std::nullopt;
}

// A null name says that the object sets no font of its own. The name is borrowed from the object,
// not retained for the caller.
VxNameRef getFont(const VxObject& object)
{
    return owns(object, VxFontFlags::OwnName) ? object.appearance().font.name.get() : nullptr;
}

// After a comma once came the font's encoding.
void setFont(Context& context, VxObject& object, VxStringRef text)
{
    // The text is cut at the comma and just the first piece is used: "Times,Japanese" sets Times.
    // The second piece is received because the division yields it, and is then dropped.
    VxOwnedString font, encoding;
    VxOwnedName name;
    // If either the division or the making of the name fails, the error is set and the object
    // keeps the font it had.
    if (!VxStringDivideAtChar(text, ',', VxStringOptions::Exact, font.out(), encoding.out()) ||
        !VxNameCreate(font, name.out()))
        return context.setError();
    object.SetTextFont(name);
}

std::optional<uint16_t> getSize(const VxObject& object)
{
    return unlessZero(owns(object, VxFontFlags::OwnSize) ? object.appearance().font.size : 0);
}

// Line height has no ownership flag, unlike font, size and style: here zero alone marks it as not
// set.
std::optional<uint16_t> getHeight(const VxObject& object)
{
    return unlessZero(object.appearance().font.textHeight);
}

// The counterpart of unlessZero: an absent number is handed to the setter as 0, so an empty value
// read from an object can be stored again with the same meaning.
template<auto Setter>
void setNumber(VxObject& object, std::optional<uint16_t> number)
{
    (object.*Setter)(number.value_or(0));
}

VxTextStyle getStyle(const VxObject& object)
{
    return owns(object, VxFontFlags::OwnStyle) ? object.appearance().font.style : 0;
}

// Used for access by key, where a single style is tested or switched and a real style value is
// needed to start from.
VxTextStyle ownStyleOrPlain(const VxObject& object)
{
    return unlessZero(getStyle(object)).value_or(VxTextStyles::Plain);
}

// Where neither the object nor an owner sets a style, the default one holds.
VxTextStyle getEffectiveStyle(const VxObject& object)
{
    return unlessZero(object.getEffectiveTextStyle()).value_or(VxTextStyles::Plain);
}

// An unknown style name sets the error and answers false. Both callers then stop before they use
// `which`.
bool parseStyleKey(Context& context, VxNameRef key, VxSingleTextStyle& which)
{
    const bool isStyle = VxTextStyleParseStyleName(VxNameGetString(key), which);
    if (!isStyle)
        context.setError();
    return isStyle;
}

bool getStyleElement(Context& context, const VxObject& object, VxNameRef key)
{
    VxSingleTextStyle which{};
    // An unknown key also ends as false, and the context's error tells it apart from a style that
    // is off. The test looks at the object's own style, not at an inherited one.
    return parseStyleKey(context, key, which) && VxTextStyleHasStyle(ownStyleOrPlain(object), which);
}

void setStyleElement(Context& context, VxObject& object, VxNameRef key, bool on)
{
    VxSingleTextStyle which{};
    if (!parseStyleKey(context, key, which))
        return;
    // The whole style is read, one part of it switched, and the whole stored again. An object
    // without its own style starts from Plain, so switching on bold gives it a style of its own
    // and does not copy what it inherited.
    VxTextStyle style = ownStyleOrPlain(object);
    VxTextStyleSetStyle(style, which, on);
    object.SetTextStyle(style);
}

// Not inherited.
VxTextAlign getAlignment(const VxObject& object)
{
    // The alignment lies within the flag word, and the enum's values are already in their place
    // under the mask, so no shift is needed.
    return static_cast<VxTextAlign>(object.getFlags() & kVxTextAlignMask);
}

void setAlignment(VxObject& object, VxTextAlign alignment)
{
    // Clears the masked bits before putting in the new ones; without that, the old and new
    // alignment would be mixed. The other flags are kept.
    object.setFlags((object.getFlags() & ~kVxTextAlignMask) | static_cast<uint32_t>(alignment));
    object.redrawIfOpen();
}

VxTextEncodingKind getEncoding(const VxObject& object)
{
    return owns(object, VxFontFlags::UnicodeText) ? VxTextEncodingKind::Unicode : VxTextEncodingKind::Native;
}

using enum VxPropertyId;

// TextStyle has three rows: plain and effective for the whole style, and a third whose accessors
// take a key, for one style by name. TextAlign uses one getter for both forms, because there is no
// inherited value to look up. The effective rows and Encoding have no setter.
constexpr VxPropertyInfo kRows[] = {
    property<&getFont, &setFont>(TextFont).plain(),
    property<&VxObject::getEffectiveTextFont>(TextFont).effective(),
    property<&getSize, &setNumber<&VxObject::SetTextSize>>(TextSize).plain(),
    property<&VxObject::getEffectiveTextSize>(TextSize).effective(),
    property<&getHeight, &setNumber<&VxObject::SetTextHeight>>(TextHeight).plain(),
    property<&VxObject::getEffectiveTextHeight>(TextHeight).effective(),
    property<&getStyle, &VxObject::SetTextStyle>(TextStyle, kVxTextStyleType).plain(),
    property<&getEffectiveStyle>(TextStyle, kVxTextStyleType).effective(),
    property<&getStyleElement, &setStyleElement>(TextStyle),
    property<&getAlignment, &setAlignment>(TextAlign, kVxTextAlignType).plain(),
    property<&getAlignment>(TextAlign, kVxTextAlignType).effective(),
    property<&getEncoding>(Encoding, kVxEncodingType),
};

const VxPropertyRegistration kRegistration(Vxobjectproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Text, kRows);
