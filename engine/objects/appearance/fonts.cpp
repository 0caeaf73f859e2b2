// The font of an object. Its name, size and style are each inherited on their own, and at last come from the theme.

#include "engine/core/defined_above/control_theme.h"
#include "engine/core/util/value_helpers.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

#include <algorithm>

namespace {

// Takes over what the source sets and the target does not.
void inherit(VxFontAttributes& target, const VxFontAttributes& source)
{
    const uint8_t taken = source.flags & ~target.flags & VxFontFlags::OwnAll;
    if (taken & VxFontFlags::OwnName)
        target.name = source.name;
    if (taken & VxFontFlags::OwnSize)
        target.size = source.size;
    if (taken & VxFontFlags::OwnStyle)
        target.style = source.style;
    target.flags |= taken;
}

std::shared_ptr<VxFont> themeFontOf(const VxObject& object)
{
    return VxPlatformGetControlThemeFont(object.getThemeClass(), object.getThemeState());
}

VxOwnedName defaultFontName()
{
    VxOwnedName name;
    return VxUtilNameCreateWithTextSpan(VxStackDispatcher::kDefaultTextFont, name) ? name : VxRetained(kVxEmptyName);
}

std::shared_ptr<VxFont> defaultFontOf(const VxObject& object)
{
    std::shared_ptr<VxFont> font = themeFontOf(object);
    return font ? font : VxFontCreate(defaultFontName(), 0, VxStackDispatcher::kDefaultTextSize);
}

bool isLaidOutForPrinting(const VxObject& object)
{
    return object.isStack() && object.getFlag(VxStackFlags::FormatForPrinting);
}

} // namespace

VxFontAttributes VxObject::getFontAttributes() const
{
    VxFontAttributes attributes;
    inherit(attributes, m_appearance.font);
    // A template stands in the default stack.
    const VxObject* owner = m_owner || this == Vxdispatcher ? m_owner : Vxdefaultstack;
    for (; owner && attributes.flags != VxFontFlags::OwnAll; owner = owner->m_owner)
        inherit(attributes, owner->m_appearance.font);

    const bool hasName = attributes.flags & VxFontFlags::OwnName;
    const bool hasSize = attributes.flags & VxFontFlags::OwnSize;
    const std::shared_ptr<VxFont> themed = hasName && hasSize ? nullptr : themeFontOf(*this);
    if (!hasName)
        attributes.name = themed ? VxRetained(themed->getName()) : defaultFontName();
    if (!hasSize)
        attributes.size = themed ? static_cast<uint16_t>(themed->getSize()) : VxStackDispatcher::kDefaultTextSize;
    return attributes;
}

// The size alone, which a field asks for whenever its text changes, is found without making the name.
uint16_t VxObject::getEffectiveTextSize() const
{
    if (m_appearance.font.flags & VxFontFlags::OwnSize)
        return m_appearance.font.size;
    // As for the whole font, a template stands in the default stack. The theme is the object's own and its owners',
    // gathered on the same walk where the walk is over its owners.
    const bool isHeld = m_owner || this == Vxdispatcher;
    VxObjectTheme theme = m_appearance.theme;
    for (const VxObject* owner = isHeld ? m_owner : Vxdefaultstack; owner; owner = owner->m_owner) {
        if (owner->m_appearance.font.flags & VxFontFlags::OwnSize)
            return owner->m_appearance.font.size;
        if (theme == VxObjectTheme::Inherit && isHeld)
            theme = owner->m_appearance.theme;
    }
    const bool legacy = theme == VxObjectTheme::Legacy;
    return VxPlatformGetControlThemeTextSize(getThemeClass(), legacy).value_or(VxStackDispatcher::kDefaultTextSize);
}

uint16_t VxObject::getEffectiveTextHeight() const
{
    const uint16_t own = m_appearance.font.textHeight;
    return own != 0 ? own : static_cast<uint16_t>(std::min(getEffectiveTextSize() * 4 / 3, UINT16_MAX));
}

// Under the legacy theme, the class of an object plays no part in its font.
bool VxObject::sharesOwnersFont() const
{
    return (m_appearance.font.flags & VxFontFlags::OwnAll) == 0 && m_appearance.theme == VxObjectTheme::Inherit &&
           !isLaidOutForPrinting(*this) && getEffectiveTheme() == VxObjectTheme::Legacy;
}

// Null where the object has no font to hand down, and each takes the theme's font for its own class.
std::shared_ptr<VxFont> VxObject::findInheritableFont() const
{
    const VxObject* source = this;
    while (source->sharesOwnersFont())
        source = source->m_owner;

    const VxFontAttributes attributes = source->getFontAttributes();
    if (VxNameIsEqualToCaseless(attributes.name, VxNAME("(Default)")))
        return nullptr;
    VxFontStyle style = attributes.style != 0 ? VxFontStyleFromTextStyle(attributes.style) : 0;
    for (; source; source = source->m_owner)
        style |= isLaidOutForPrinting(*source) ? kVxFontStyleForPrinting : 0;
    return VxFontCreate(attributes.name, style, attributes.size);
}

void VxObject::mapFont()
{
    m_font = m_type == VxObjectType::Image ? nullptr : resolveFont();
}

std::shared_ptr<VxFont> VxObject::resolveFont() const
{
    const std::shared_ptr<VxFont> font = findInheritableFont();
    return font ? font : defaultFontOf(*this);
}

bool VxObject::recomputeFonts(const std::shared_ptr<VxFont>&, bool force)
{
    const std::shared_ptr<VxFont> before = m_font;
    if (before)
        mapFont();
    return force || m_font != before;
}

// Forced, since what the object owns may get another font even where the object itself keeps its own.
void VxObject::fontChanged()
{
    if (isOpen() || (isStack() && m_owner)) {
        recomputeFonts(m_owner ? m_owner->m_font : nullptr, true);
        if (isStack()) {
            getStack()->visitStackAndSubstacks([](VxStack& stack) {
                if (stack.isOpen())
                    stack.recompute();
                return true;
            });
        } else {
            recompute();
        }
    }
    appearanceChanged();
}
