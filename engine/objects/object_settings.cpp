// What scripts set on every object where more than the field that holds it changes: its rectangle, its colours, its
// switches and its font. The property rows that call these are in exec/properties/, as are the setters of the id and
// the name, which report to the execution context.

#include "engine/core/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <utility>

namespace {

VxControl* asOpenControl(VxObject& object)
{
    return object.isOpen() && object.isControl() ? static_cast<VxControl*>(&object) : nullptr;
}

void setFlagAndRedraw(VxObject& object, uint32_t flag, bool on)
{
    if (object.changeFlag(flag, on))
        object.redrawIfOpen();
}

// Whether the new rectangle brings the object under the mouse, or takes the control that is under it away.
bool changesHover(const VxObject& object, const VxRectangle& rect)
{
    if (!object.isOpen() || Vxmousestack == nullptr || object.getStack() != Vxmousestack)
        return false;
    const bool wasInside = VxUtilRectContainsPoint(object.getRect(), Vxmousex, Vxmousey);
    if (wasInside == VxUtilRectContainsPoint(rect, Vxmousex, Vxmousey))
        return false;
    const VxControl* hovered = VxCard::getMouseStackControl();
    return hovered && object.isSelfOrInside(*hovered);
}

// The absent value, or 0, leaves the attribute to the owners. True when that is a change.
template<typename Value>
bool storeAttribute(VxFontAttributes& font, uint8_t attribute, Value& field, Value value)
{
    const bool isOwn = static_cast<bool>(value);
    const bool changed = isOwn != ((font.flags & attribute) != 0) || (isOwn && field != value);
    font.flags = static_cast<uint8_t>(isOwn ? font.flags | attribute : font.flags & ~attribute);
    field = std::move(value);
    return changed;
}

} // namespace

// Where it is

void VxObject::SetRect(bool effective, const VxRectangle& wanted)
{
    // The effective rectangle is the object's own grown by its borders, which the wanted one is trimmed of.
    VxRectangle rect = wanted;
    if (effective) {
        const VxRectangle outer = getEffectiveRect(true);
        rect = VxUtilMakeRect(wanted.x + m_rect.x - outer.x, wanted.y + m_rect.y - outer.y,
                              std::max(wanted.width + m_rect.width - outer.width, 0),
                              std::max(wanted.height + m_rect.height - outer.height, 0));
    }
    if (rect == m_rect)
        return;

    const VxObjectPin pin(*this);
    const bool needsHoverUpdate = changesHover(*this, rect);
    if (isControl()) {
        static_cast<VxControl*>(this)->layerSetRect(rect, false);
        resizeParentGroup();
    } else {
        setRectAndUpdateLayer(rect);
    }
    if (needsHoverUpdate && Vxmousestack)
        Vxmousestack->ensureCurrentCard().mouseMove(Vxmousex, Vxmousey);
}

// How it looks

void VxObject::SetColor(VxColorSlot slot, const std::optional<VxNamedColor>& color)
{
    if (color)
        m_appearance.paints.setColor(slot, *color);
    else
        m_appearance.paints.removeColor(slot);
    appearanceChanged();
}

void VxObject::SetShowBorder(bool show)
{
    setFlagAndRedraw(*this, VxObjectFlags::ShowBorder, show);
}

void VxObject::SetShowFocusBorder(bool show)
{
    const uint16_t oldWidth = getFocusBorderWidth();
    setExtraFlag(VxExtraFlags::NoFocusBorder, !show);
    if (VxControl* control = asOpenControl(*this))
        control->layerRedrawOutset(oldWidth);
}

void VxObject::SetBorderWidth(uint16_t width)
{
    m_appearance.borderWidth = static_cast<uint8_t>(width);
    redrawIfOpen();
}

void VxObject::SetOpaque(bool opaque)
{
    setFlagAndRedraw(*this, VxObjectFlags::Opaque, opaque);
}

void VxObject::SetShadow(const VxShadowSetting& shadow)
{
    setFlagAndRedraw(*this, VxObjectFlags::Shadow, shadow.isOn);
    if (shadow.offset) {
        m_appearance.shadowOffset = static_cast<int8_t>(*shadow.offset);
        redrawIfOpen();
    }
}

void VxObject::SetThreeD(bool threeD)
{
    setFlagAndRedraw(*this, VxObjectFlags::ThreeD, threeD);
}

void VxObject::SetVisible(bool visible)
{
    if (!changeFlag(VxObjectFlags::Visible, visible))
        return;
    VxControl* control = asOpenControl(*this);
    const VxRectangle bounds = control ? control->getDrawBounds() : VxRectangle{};
    visibilityChanged(visible);
    if (control)
        control->layerVisibilityChanged(bounds);
    afterVisibilityChange();
}

void VxObject::SetDisabled(uint32_t part, bool disabled)
{
    const VxObjectPin pin(*this);
    const bool changed = changeFlag(VxObjectFlags::Disabled, disabled);
    if (VxCard* card = disabled && getState(VxObjectState::KeyboardFocus) ? getCard(part) : nullptr)
        card->focusOut();
    if (changed)
        redrawIfOpen();
}

void VxObject::SetInk(uint8_t ink)
{
    if (std::exchange(m_appearance.ink, ink) != ink)
        redrawIfOpen();
}

void VxObject::SetCantSelect(bool cantSelect)
{
    setExtraFlag(VxExtraFlags::CantSelect, cantSelect);
    redrawIfOpen();
}

void VxObject::SetBlendLevel(uint16_t level)
{
    const auto opacity = static_cast<uint8_t>(std::max(VxObjectAppearance::kFullOpacity - level, 0));
    if (std::exchange(m_appearance.opacity, opacity) == opacity)
        return;
    // A layer of its own is composited with the new opacity; its content stays good.
    if (VxControl* control = asOpenControl(*this); control && control->layer().isSprite())
        control->layerDirtyRect(control->getDrawBounds());
    else
        redrawIfOpen();
}

void VxObject::SetTextFont(VxNameRef name)
{
    VxFontAttributes& font = m_appearance.font;
    if (storeAttribute(font, VxFontFlags::OwnName, font.name, VxRetained(VxNameIsEmpty(name) ? nullptr : name)))
        fontChanged();
}

void VxObject::SetTextSize(uint16_t size)
{
    VxFontAttributes& font = m_appearance.font;
    const bool hadHeight = std::exchange(font.textHeight, 0) != 0;
    if (storeAttribute(font, VxFontFlags::OwnSize, font.size, size) || hadHeight)
        fontChanged();
}

void VxObject::SetTextStyle(uint16_t style)
{
    VxFontAttributes& font = m_appearance.font;
    if (storeAttribute(font, VxFontFlags::OwnStyle, font.style, style))
        fontChanged();
}

void VxObject::SetTextHeight(uint16_t height)
{
    m_appearance.font.textHeight = height;
    recompute();
    appearanceChanged();
}
