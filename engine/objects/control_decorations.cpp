// What controls of several classes draw alike: the layer that a drawing opens, the focus border and the arrows of
// scrollbars and combo boxes.

#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/objects/control.h"

#include <algorithm>
#include <array>

namespace {

// The tip, and then the ends of the base: first the one at the top or the left.
using Triangle = std::array<VxPoint, 3>;

// The tip sits at the middle of its side, with the half rounded down: between 0 and 9 it falls on
// 4. A direction other than Up, Down or Left is drawn as Right.
Triangle triangleIn(int32_t left, int32_t top, int32_t right, int32_t bottom, VxArrowDirection direction)
{
    const auto at = VxUtilMakePoint;
    const int32_t x = left + (right - left) / 2;
    const int32_t y = top + (bottom - top) / 2;
    switch (direction) {
    case VxArrowDirection::Up: return {at(x, top), at(left, bottom), at(right, bottom)};
    case VxArrowDirection::Down: return {at(x, bottom), at(left, top), at(right, top)};
    case VxArrowDirection::Left: return {at(left, y), at(right, top), at(right, bottom)};
    default: return {at(right, y), at(left, top), at(left, bottom)};
    }
}

// Fills the triangle, then draws two nested outlines over it. The far corners are pulled in by one
// so that the lines stay inside the square: a side of 16 starting at 0 gives corners 0 and 15,
// then 1 and 14.
void drawMotifArrow(const VxControl& control, VxDrawingContext& context, const VxRectangle& square,
                    VxArrowDirection direction, bool pressed)
{
    const auto triangleAt = [&](int32_t inset) {
        return triangleIn(square.x + inset, square.y + inset, square.right() - 1 - inset, square.bottom() - 1 - inset,
                          direction);
    };
    // Without the ThreeD flag both shades become the border colour, which leaves a flat outline.
    const auto drawEdge = [&](VxPoint from, VxPoint to, bool isLit) {
        const VxColorSlot shade = isLit ? VxColorSlot::Top : VxColorSlot::Bottom;
        control.setForeground(context, control.getFlag(VxObjectFlags::ThreeD) ? shade : VxColorSlot::Border, pressed);
        context.drawLine(from.x, from.y, to.x, to.y);
    };

    control.setForeground(context, VxColorSlot::Background);
    context.fillPolygon(triangleAt(0));
    for (const int32_t inset : {0, 1}) {
        const auto [tip, near, far] = triangleAt(inset);
        drawEdge(tip, near, true);
        drawEdge(tip, far, false);
        // The light comes from the top left. The base is the top or left side when the arrow
        // points down or right, so it is lit then and shaded otherwise.
        drawEdge(near, far, direction == VxArrowDirection::Down || direction == VxArrowDirection::Right);
    }
}

// A field's scrollbar has the colours of what surrounds the field.
const VxObject& colorSourceOf(const VxControl& control)
{
    const VxObject* owner = control.getOwner();
    // The field's own owner is checked too, because it is what gets dereferenced below; without
    // one the scrollbar keeps its own colours.
    const bool isInField = control.getType() == VxObjectType::Scrollbar && owner &&
                           owner->getType() == VxObjectType::Field && owner->getOwner();
    return *(isInField ? owner->getOwner() : static_cast<const VxObject*>(&control));
}

void fillSmallTriangle(VxDrawingContext& context, const VxRectangle& square, int32_t base, VxArrowDirection direction)
{
    const bool isUpright = direction == VxArrowDirection::Up || direction == VxArrowDirection::Down;
    // Half the base, rounded up: a base of 7 gives a depth of 4.
    const int32_t depth = (base + 1) / 2;
    const VxRectangle area = VxUtilRectCenterIn(square, isUpright ? base : depth, isUpright ? depth : base);
    context.fillPolygon(triangleIn(area.x, area.y, area.right(), area.bottom(), direction));
}

} // namespace

// Disabled goes before pressed. A held control stops looking pressed while the pointer is outside
// its rectangle, and a selected one does not look pressed at all.
VxThemeWidgetInfo VxControl::getThemeInfo(VxThemeWidgetType type) const
{
    if (isDisabled())
        return {type, VxThemeWidgetState::Disabled};
    const bool isPressed = getState(VxObjectState::MousePressed) && !getState(VxObjectState::Selected) &&
                           VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    return {type, isPressed ? VxThemeWidgetState::Pressed : 0};
}

// A sprite leaves the ink and opacity of the context alone. With bitmap effects the result is that
// of beginWithEffects and forced has no influence; without them it is true.
bool VxControl::beginLayer(VxDrawingContext& context, bool sprite, const VxRectangle& effectArea, bool forced)
{
    if (!sprite) {
        context.setInk(VxInkMode{appearance().ink});
        context.setOpacity(appearance().getAlpha());
    }
    if (!getBitmapEffects()) {
        context.begin(forced);
        return true;
    }
    return context.beginWithEffects(*getBitmapEffects(), effectArea);
}

void VxControl::drawFocusBorder(VxDrawingContext& context, const VxRectangle& rect) const
{
    if (Vxlook == VxLook::Windows95 || getExtraFlag(VxExtraFlags::NoFocusBorder))
        return;
    // The negative inset grows the rectangle, so the border lies around the control. Code that
    // redraws for a focus change has to cover this extra width.
    const VxRectangle outer = VxUtilRectInset(rect, -Vxfocuswidth);
    if (Vxcurtheme && Vxcurtheme->drawFocusBorder(context, outer))
        return;
    setForeground(context, VxColorSlot::Focus);
    drawBorder(context, VxLookIsClassicMac() ? VxUtilRectInset(outer, 1) : outer, Vxfocuswidth);
}

void VxControl::drawScrollArrow(VxDrawingContext& context, int16_t x, int16_t y, uint16_t size,
                                VxArrowDirection direction, bool withBox, bool pressed) const
{
    const VxRectangle square{x, y, size, size};
    // A theme may decline by returning false, and the arrow is then drawn by hand below.
    if (square.isEmpty() || (VxThemeSupports(VxThemeWidgetType::Arrow) &&
                             Vxcurtheme->drawWidget(context, getThemeInfo(VxThemeWidgetType::Arrow), square)))
        return;
    if (Vxlook == VxLook::Motif)
        return drawMotifArrow(*this, context, square, direction, pressed);

    const bool isMac = Vxlook == VxLook::Macintosh;
    if (withBox) {
        if (isMac && pressed && getFlag(VxObjectFlags::Opaque))
            setForeground(context, VxColorSlot::Hilite);
        else
            colorSourceOf(*this).setForeground(context, VxColorSlot::Background);
        context.fillRect(square);
    }
    colorSourceOf(*this).setForeground(context, VxColorSlot::Foreground);
    // A size of 16 gives a base of 8 on the Macintosh look and 6 on the others. Very small sizes
    // would go below zero (2 / 2 - 2 is -1), hence the floor of 0.
    fillSmallTriangle(context, square, std::max(isMac ? (size + 2) / 2 - 1 : size / 2 - 2, 0), direction);
    if (!withBox)
        return;
    // The Macintosh box keeps a one-pixel bevel and turns it inwards when pressed; the other looks
    // swap a two-pixel bevel for a flat line.
    if (isMac)
        draw3DBorder(context, square, pressed ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 1);
    else if (pressed)
        drawBorder(context, square, 1);
    else
        draw3DBorder(context, square, VxBevelStyle::Raised, 2);
}
