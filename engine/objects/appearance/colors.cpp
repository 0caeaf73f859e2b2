// What each colour slot of an object is drawn with: its own colour or pattern, an owner's, the theme's or the engine's.

#include "engine/core/defined_above/control_theme.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/context.h"
#include "engine/drawing/pattern.h"
#include "engine/objects/appearance/shared_patterns.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"

namespace {

using enum VxColorSlot;
using Role = VxThemeColorRole;

constexpr uint32_t kLastBuiltInPatternNumber = 135;

struct SlotMeaning {
    VxColorSlot own; // Where objects keep the colour.
    Role role;
    bool selected = false;
};

constexpr SlotMeaning meaningOf(VxColorSlot slot)
{
    switch (slot) {
    case Foreground:
    case Text:
    case ButtonText: break;
    case Background:
    case TextBackground: return {Background, Role::Background};
    case Hilite:
    case SelectionBackground: return {Hilite, Role::Background, true};
    case Border: return {Border, Role::Border};
    case Top: return {Top, Role::TopEdge};
    case Bottom: return {Bottom, Role::BottomEdge};
    case Shadow: return {Shadow, Role::Shadow};
    case Focus: return {Focus, Role::Focus};
    case SelectedText: return {Foreground, Role::Text, true};
    case SelectedTextOnHilite:
    case HilitedButtonText: return {Background, Role::Text, true};
    }
    return {Foreground, Role::Text};
}

constexpr VxColorSlot reverseOf(VxColorSlot slot)
{
    switch (slot) {
    case Background:
    case HilitedButtonText: return Hilite;
    case Top: return Bottom;
    case Bottom: return Top;
    default: return slot;
    }
}

VxColor engineColor(const VxObject& object, VxColorSlot slot, bool inverted)
{
    switch (slot) {
    case Foreground:
    case Bottom: return inverted ? kVxWhite : kVxBlack;
    case Top: return inverted ? kVxBlack : kVxWhite;
    case Background: return Vxscreen->background();
    case Hilite: return (object.getType() == VxObjectType::Button ? Vxaccentcolor : Vxhilitecolor).color;
    case Focus: return Vxaccentcolor.color;
    default: return kVxBlack;
    }
}

// Stored colours may have come without their pixel.
VxColor withPixel(const VxColor& color)
{
    return VxColorFromComponents(color.red, color.green, color.blue);
}

bool hidesOwnersBackground(const VxObject& object)
{
    return Vxlook != VxLook::Motif && object.getFlag(VxObjectFlags::Opaque) && !object.isDisabled();
}

bool isInLayeredGroup(const VxObject& object)
{
    VxObject* owner = object.getOwner();
    return owner && owner->isGroup() && static_cast<VxControl*>(owner)->layer().mode != VxLayerMode::Static;
}

} // namespace

VxPaint VxObject::getEffectiveColor(VxColorSlot slot, VxPaintOptions options) const
{
    const VxColorSlot own = meaningOf(slot).own;
    for (const VxObject* holder = this; holder; holder = holder->m_owner) {
        if (const VxNamedColor* color = holder->m_appearance.paints.color(own))
            return {withPixel(color->color)};
        if (const VxObjectPattern* pattern = holder->m_appearance.paints.pattern(own)) {
            const VxPoint topLeft{holder->m_rect.x, holder->m_rect.y};
            return {.pattern = pattern->loaded, .origin = holder->isStack() ? VxPoint{} : topLeft};
        }
        if (own == Foreground && holder->isDisabled())
            return {Vxscreen->gray()};
        if (own == Background && options.useTheme && hidesOwnersBackground(*holder))
            return {getThemeColor(slot, options.selected).value_or(kVxWhite)};
    }
    return {getThemeColor(slot, options.selected).value_or(withPixel(engineColor(*this, own, options.inverted)))};
}

uint32_t VxObject::getPixel(VxColorSlot slot) const
{
    const VxColorSlot own = meaningOf(slot).own;
    for (const VxObject* holder = this; holder; holder = holder->m_owner) {
        if (const VxNamedColor* color = holder->m_appearance.paints.color(own))
            return withPixel(color->color).pixel;
    }
    switch (own) {
    case Background: return Vxscreen->background().pixel;
    case Hilite: return Vxhilitecolor.color.pixel;
    case Focus: return Vxaccentcolor.color.pixel;
    default: return 0;
    }
}

void VxObject::setForeground(VxDrawingContext& context, VxColorSlot slot, bool reversed, bool useTheme,
                             bool selected) const
{
    VxPaint paint = getEffectiveColor(reversed ? reverseOf(slot) : slot, {.useTheme = useTheme, .selected = selected});
    if (paint.color) {
        context.setForeground(*paint.color);
        context.setFillStyle({});
    } else if (paint.pattern) {
        // What a layer holds moves as one piece, so its tiles must not depend on where it is.
        const VxPoint origin = isInLayeredGroup(*this) ? VxPoint{m_rect.x, m_rect.y} : paint.origin;
        context.setFillStyle({VxFillStyle::Tiled, std::move(paint.pattern), origin});
    } else {
        context.setFillStyle({VxFillStyle::Stippled, nullptr});
    }
}

void VxObject::setPattern(VxColorSlot slot, std::optional<uint32_t> number)
{
    if (!number)
        return m_appearance.paints.removePattern(slot);
    const uint32_t imageId = *number <= kLastBuiltInPatternNumber ? *number + kVxPatternImageOffset : *number;
    const bool isInUse = isOpen() || (isStack() && getStack()->getStackFlag(VxStackTraits::PreOpened));
    m_appearance.paints.setPattern(slot, {imageId, isInUse ? VxPatternListAcquire(imageId, *this) : nullptr});
}

void VxObject::loadPatterns()
{
    for (size_t slot = 0; slot < kVxColorSlotCount; ++slot) {
        if (VxObjectPattern* pattern = m_appearance.paints.pattern(static_cast<VxColorSlot>(slot)))
            pattern->loaded = VxPatternListAcquire(pattern->imageId, *this);
    }
}

void VxObject::redrawIfOpen()
{
    if (isOpen() && isControl())
        static_cast<VxControl*>(this)->layerRedrawAll();
}

void VxObject::appearanceChanged()
{
    if (isStack())
        VxRedrawDirtyAllStacks();
    else if (isCard() && isOpen())
        getStack()->redrawAll();
    else
        redrawIfOpen();
}

// The theme

VxObjectTheme VxObject::getEffectiveTheme() const
{
    for (const VxObject* holder = this; holder; holder = holder->m_owner) {
        if (holder->m_appearance.theme != VxObjectTheme::Inherit)
            return holder->m_appearance.theme;
    }
    return VxObjectTheme::Native;
}

uint32_t VxObject::getThemeState() const
{
    const VxStack* stack = getStack();
    uint32_t state = isDisabled() ? VxThemeState::Disabled : 0;
    if (stack && stack == Vxmousestack) {
        changeBits(state, VxThemeState::MouseOver, VxUtilRectContainsPoint(m_rect, Vxmousex, Vxmousey));
        changeBits(state, VxThemeState::MouseFocus, VxCard::getMouseStackControl() == this);
    }
    changeBits(state, VxThemeState::WindowActive, stack && stack == Vxfocusedstack);
    changeBits(state, VxThemeState::Legacy, getEffectiveTheme() == VxObjectTheme::Legacy);
    return state;
}

std::optional<VxColor> VxObject::getThemeColor(VxColorSlot slot, bool selected) const
{
    const SlotMeaning meaning = meaningOf(slot);
    const uint32_t state = getThemeState() | (selected || meaning.selected ? VxThemeState::Selected : 0);
    return VxPlatformGetControlThemeColor(getThemeClass(), state, meaning.role);
}
