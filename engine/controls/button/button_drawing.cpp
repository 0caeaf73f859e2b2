// Draws a button: through the theme where it draws such a widget, or else in the look that is in use; its frame
// and its label here, the marks of check boxes and radio buttons and the tabs of a tabbed button beside.

#include "engine/controls/button/button_painter.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/drawing/fonts/visual_order.h"
#include "engine/objects/card.h"
#include "engine/objects/object_shape.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using enum VxColorSlot;
using Shape = VxButtonShape;
using Mode = VxButtonMenuMode;
namespace Flags = VxButtonFlags;
namespace State = VxButtonState;

// The label of a check box or radio button starts this far in, plus the left margin, through
// getCheckMarkWidth(). Changing it moves the text in lineStart().
constexpr uint16_t kCheckMarkSize = 13;
// Shared by fill() and frame(), so the filled area and the stroke around it have the same corners.
constexpr uint16_t kRoundRectRadius = 15;
// The width of the indicator that drawOptionMenuFrame() paints in the looks other than Windows 95
// and classic Macintosh. lineStart() also moves some centred labels left by it, so the two change
// together.
constexpr int32_t kOptionArrowWidth = 12;
constexpr int32_t kOptionIndicatorHeight = 8;

} // namespace

// lineStart() uses this for items with m_leavesRoomForMark too, so that their labels line up with
// those of real check boxes.
uint16_t VxButton::getCheckMarkWidth()
{
    return kCheckMarkSize;
}

void VxButton::draw(VxDrawingContext& context, const VxRectangle&, bool isolated, bool sprite)
{
    // A negative inset grows the rectangle, so the layer has room for the focus border around the
    // button. An isolated button draws straight into the context it is given, so it neither begins
    // nor ends a layer; when beginLayer() fails, end() is not called either.
    if (!isolated && !beginLayer(context, sprite, VxUtilRectInset(m_rect, -getFocusBorderWidth())))
        return;
    // The painter lives for this one draw. What it changes in itself on the way, such as the
    // narrowed m_clip and m_accented, is gone at the next draw.
    VxButtonPainter(*this, context).draw();
    if (!isolated)
        context.end();
}

// Tells whether the theme may draw the button as a push button or a bevel button. Each widget goes
// with one shape, Standard or Rectangle, and drawThemed() relies on that pairing when it picks the
// type from the shape alone.
bool VxButtonPainter::isNative() const
{
    const bool candidate = has(VxObjectFlags::ThreeD) && has(VxObjectFlags::ShowBorder) && !has(Flags::AutoArm) &&
                           !has(VxObjectFlags::Shadow) && has(VxObjectFlags::Opaque);
    const Shape shape = m_button.getShape();
    const bool supported = (VxThemeSupports(VxThemeWidgetType::PushButton) && shape == Shape::Standard) ||
                           (VxThemeSupports(VxThemeWidgetType::BevelButton) && shape == Shape::Rectangle);
    const VxObjectPaints& paints = m_button.appearance().paints;
    // A background colour or pattern set on the button itself rules the theme's widget out, and
    // the button is then painted by fill() and frame(), which can show it.
    return candidate && supported && !paints.color(Background) && !paints.pattern(Background);
}

// Paints from back to front: focus border, body, frame, label, mark. The label has to follow
// drawThemed() and frame(), because these narrow m_clip for an option menu and set m_accented,
// both of which drawLabel() depends on.
void VxButtonPainter::draw()
{
    m_context.setLineAttributes({});
    // Not for the items of a menu, which show the keys' place by their arming.
    if (Vxlook == VxLook::Motif && is(VxObjectState::KeyboardFocus) && !m_button.isTabbed() &&
        !m_button.getExtraFlag(VxExtraFlags::NoFocusBorder) &&
        !(has(Flags::AutoArm) && !has(VxObjectFlags::ShowBorder)))
        m_button.drawFocusBorder(m_context, m_rect);

    // A button with an entry field is a combo box: its field shows the text, so the label and
    // marks are skipped. This returns before changeOpaque(), so there is nothing to put back.
    if (VxField* field = m_button.getEntryField()) {
        drawComboBoxFrame();
        field->draw(m_context, m_rect, false, false);
        return;
    }

    const bool opaque = has(VxObjectFlags::Opaque);
    // changeOpaque() hands back the earlier setting, which the end of draw() restores. A button
    // that is not opaque leaves the context's setting alone in both places.
    const bool wasOpaqueText = opaque && m_context.changeOpaque(true);
    // False means that the theme drew nothing, and the look in use paints the body instead. The
    // fill goes first, since the ring and the frame lie on top of it or around it.
    if (!drawThemed()) {
        if (opaque)
            fill();
        ringDefaultButton();
        frame();
    }
    drawLabel();
    // With ShowHilite the mark appears only while the button is hilited; without that flag it is
    // drawn in either state. ShowIcon puts an icon in the place of the mark.
    if (m_button.isCheckOrRadio() && !has(Flags::ShowIcon) && (!has(Flags::ShowHilite) || m_button.isHilitedShown())) {
        if (m_button.getShape() == Shape::CheckBox)
            drawCheckBox();
        else
            drawRadioButton();
    }
    if (opaque)
        m_context.changeOpaque(wasOpaqueText);
}

// The theme draws the whole widget of some kinds.
bool VxButtonPainter::drawThemed()
{
    // The type is picked in order: a native push or bevel button first, then an option menu, then
    // a pulldown with a border. Whatever matches none of them stays None and is left to the look.
    if (!Vxcurtheme)
        return false;
    VxThemeWidgetType type = VxThemeWidgetType::None;
    VxRectangle area = m_body;
    if (isNative())
        type = m_button.getShape() == Shape::Standard ? VxThemeWidgetType::PushButton : VxThemeWidgetType::BevelButton;
    else if (m_button.isMenuStyle() && m_button.getMenuMode() == Mode::Option)
        type = VxThemeWidgetType::OptionMenu;
    else if (m_button.isMenuStyle() && m_button.getMenuMode() == Mode::Pulldown && has(VxObjectFlags::ShowBorder))
        type = VxThemeWidgetType::PulldownMenu;
    // An option menu's widget covers m_rect rather than m_body, and the label loses the room of
    // the arrow. With an arrow of 20, a clip of 100 becomes 80. A clip of 15 becomes 0, where the
    // cast of -5 to an unsigned width would give 65531.
    if (type == VxThemeWidgetType::OptionMenu) {
        area = m_rect;
        m_clip.width =
            uint16_t(std::max<int32_t>(m_clip.width - Vxcurtheme->getMetric(VxThemeMetric::OptionMenuArrowWidth), 0));
    }
    if (type == VxThemeWidgetType::None || !VxThemeSupports(type))
        return false;
    // getThemeInfo() starts the state from zero and does not set Default, so it is added here
    // before the widget is drawn.
    VxThemeWidgetInfo info = m_button.getThemeInfo(type);
    if (is(State::ShownAsDefault))
        info.state |= VxThemeWidgetState::Default;
    // The theme here draws a default button the same at every moment, so it needs no ticks to animate it.
    Vxcurtheme->drawWidget(m_context, info, area);
    // Asked with the same info and area that were drawn, so the answer fits what is on screen.
    // useLabelColor() then takes the hilited text colour for an accented widget.
    m_accented = Vxcurtheme->isWidgetAccented(info, area);
    return true;
}

// Fills the body inside the border with the hilite or background colour. The border's full width
// is left out, except for a round rectangle, which loses half of it so that the fill reaches under
// the stroke. A border of 2 takes 2 pixels from each side of a rectangle and 1 from a round one.
void VxButtonPainter::fill()
{
    const Shape shape = m_button.getShape();
    VxRectangle area = m_body;
    if (shape == Shape::RoundRect && has(VxObjectFlags::ShowBorder))
        area = VxUtilRectInset(area, border() / 2);
    else if (has(VxObjectFlags::ShowBorder) && shape != Shape::RoundRect)
        area = VxUtilRectInset(area, border());

    const bool armed = is(State::Armed);
    // A classic option menu lights up while its menu is shown. An item with the menu look lights
    // up while it has the keyboard focus, unless its own menu is shown. The rest follow hiliting
    // or arming, but not a check box or radio button with a mark, nor a button whose pressOffset()
    // is 1, which shows the press by moving its label.
    bool hilite = false;
    if (isClassicOption())
        hilite = is(State::MenuShown);
    else if (isMenuArmedLook() && is(VxObjectState::KeyboardFocus) && !is(State::MenuShown))
        hilite = true;
    else if (!(m_button.isCheckOrRadio() && !has(Flags::ShowIcon)) && pressOffset() == 0)
        hilite = (m_button.isHilitedShown() && has(Flags::HiliteFill)) || (armed && has(Flags::ArmFill)) ||
                 (armed && !has(VxObjectFlags::ShowBorder) && Vxlook != VxLook::Motif);
    // useLabelColor() passes the same last argument as true with HilitedButtonText, so a lit
    // item's fill and its text are looked up the same way. Change one together with the other.
    const bool themed = isMenuArmedLook() || (!isClassicOption() && armed && !has(VxObjectFlags::ShowBorder));
    m_button.setForeground(m_context, hilite ? Hilite : Background, false, themed);

    // Where the theme has a tab pane, no body is filled here. Otherwise the fill starts below the
    // row of tabs.
    if (m_button.isTabbed() && VxThemeSupports(VxThemeWidgetType::TabPane))
        return;
    if (m_button.isTabbed()) {
        // The tabs take the font's ascent, rounded up, and 7 pixels. An ascent of 11.3 gives a row
        // of 19: a body 100 high is filled from 19 down, over 81. A body lower than the row gets a
        // height of 0.
        const int32_t row = int32_t(std::ceil(VxFontGetAscent(m_font.get()))) + 7;
        area.y = int16_t(area.y + row);
        area.height = uint16_t(std::max<int32_t>(area.height - row, 0));
    }
    // Replaces both the area and the colour chosen above. The inset is 1 whatever the border,
    // because drawMacPushFrame() covers the outermost pixel and draws its shading over the fill.
    if (isClassicMacPush()) {
        // A pressed classic push button goes gray, unless it has a hilite colour of its own.
        area = VxUtilRectInset(m_body, 1);
        if (m_button.isHilitedShown())
            hasOwnPaint(Hilite) ? use(Hilite) : m_context.setForeground(m_context.getGray());
        else
            use(Background);
    }
    // Smoothing is switched on just for the curved shapes. It is then set to false outright, not
    // to its earlier value, so what follows is drawn without it.
    switch (shape) {
    case Shape::RoundRect:
        m_context.setQuality(true);
        m_context.fillRoundRect(area, kRoundRectRadius);
        m_context.setQuality(false);
        break;
    case Shape::Oval:
        m_context.setQuality(true);
        m_context.fillArc(area, 0, 360);
        m_context.setQuality(false);
        break;
    case Shape::Unused: break;
    default: m_context.fillRect(area); break;
    }
}

// A theme shows the default button its own way; the looks without one draw a ring around it.
void VxButtonPainter::ringDefaultButton()
{
    // The rings lie outside m_body, as the negative insets show: 1 pixel out in the Windows 95
    // look, 3 in the classic Macintosh look, 4 in Motif. ShownAsDefault is needed as well as being
    // the card's default button. A current theme that declined to draw the button still suppresses
    // the ring.
    if (Vxcurtheme == nullptr && m_button.getCard() && m_button.getCard()->getDefaultButton() == &m_button &&
        is(State::ShownAsDefault)) {
        if (Vxlook == VxLook::Windows95) {
            use(Border);
            m_context.drawRect(VxUtilRectInset(m_body, -1));
        } else if (VxLookIsClassicMac()) {
            drawDefaultRing(VxUtilRectInset(m_body, -3));
        } else {
            const VxRectangle ring = VxUtilRectInset(m_body, Vxlook == VxLook::Motif ? -4 : -3);
            // Half the border, but at least 1: a border of 4 gives a ring 2 thick, and a border of
            // 1, whose half rounds down to 0, still gives 1.
            m_button.draw3DBorder(m_context, ring, VxBevelStyle::Sunken, std::max<uint16_t>(border() / 2, 1));
        }
    }
}

// Round rectangles, ovals and most kinds of menu are finished inside the switch. Rectangular
// shapes, and a cascade with AutoArm, which is an item inside a menu, go on to the shared shadow
// and border code below it.
void VxButtonPainter::frame()
{
    const Shape shape = m_button.getShape();
    const bool hilited = m_button.isHilitedShown();
    const bool armed = is(State::Armed);
    switch (shape) {
    case Shape::RoundRect:
        // The stroke is one less than the border, so a border of 3 gives a width of 2. Without
        // this test a border of 0 would wrap to 65535 in the cast.
        if (border() != 0) {
            m_context.setLineAttributes(
                {uint16_t(border() - 1), VxLineStyle::Solid, VxCapStyle::Butt, VxJoinStyle::Bevel});
            use(Foreground);
            // A stroke centred on the edge would put the right and bottom sides outside the button. The curves are
            // smoothed, as those of graphics are.
            m_context.setQuality(true);
            m_context.drawRoundRect(m_body, kRoundRectRadius, true);
            m_context.setQuality(false);
            // draw() sets plain line attributes once, at its start, and the lines of the label and
            // the marks count on them, so the wide stroke must not outlast this shape.
            m_context.setLineAttributes({});
        }
        return;
    case Shape::Unused: return;
    case Shape::Menu:
        if (m_button.isTabbed())
            return drawTabs();
        if (m_button.getMenuMode() == Mode::Option)
            return drawOptionMenuFrame();
        if (m_button.getMenuMode() == Mode::Pulldown) {
            if (has(VxObjectFlags::ShowBorder) && border() != 0)
                m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
            return;
        }
        // A cascade without AutoArm gets no frame here; drawCascadeArrow() gives it its bevel if
        // it has a border.
        if (m_button.getMenuMode() != Mode::Cascade || !has(Flags::AutoArm))
            return;
        break;
    case Shape::Oval:
        // Any one of three reasons is enough: hilited with HiliteBorder, a border of its own, or
        // armed or focused with ArmBorder. The width of the border plays no part in the outline.
        if ((has(Flags::HiliteBorder) && hilited) || has(VxObjectFlags::ShowBorder) ||
            (has(Flags::ArmBorder) && (armed || is(VxObjectState::KeyboardFocus)))) {
            use(Foreground);
            m_context.setQuality(true);
            m_context.drawArc(m_body, 0, 360, true);
            m_context.setQuality(false);
        }
        return;
    default: break;
    }

    // Cast from m_rect rather than m_body, and drawn first so that the border lies over it.
    if (has(VxObjectFlags::Shadow))
        m_button.drawShadow(m_context, m_rect, m_button.appearance().shadowOffset);
    // The mark of a check box or radio button is drawn later by draw(), so without a border there
    // is nothing left to frame.
    if (m_button.isCheckOrRadio() && !has(VxObjectFlags::ShowBorder))
        return;
    if (isClassicMacPush())
        return drawMacPushFrame();
    // The second case is a Motif menu item that the pointer has armed. Having no border of its
    // own, such an item is given a raised bevel below, while a button with a border is drawn
    // sunken.
    const bool pressed = (has(Flags::HiliteBorder) && hilited) ||
                         (has(Flags::AutoArm) && armed && Vxlook == VxLook::Motif && has(Flags::ArmBorder));
    // Only Motif bevels an armed item of a menu; the other looks light it up without a frame.
    const bool armBorder = has(Flags::ArmBorder) && (armed || is(VxObjectState::KeyboardFocus));
    // With ThreeD, ArmBorder by itself adds a bevel in Motif alone. Without ThreeD, any of the
    // three conditions draws the same flat border in every look, so a flat button with ArmBorder
    // gains one on keyboard focus in Windows 95 too.
    if (has(VxObjectFlags::ThreeD)) {
        if (pressed)
            m_button.draw3DBorder(m_context, m_body,
                                  has(VxObjectFlags::ShowBorder) ? VxBevelStyle::SunkenButton : VxBevelStyle::Raised,
                                  border());
        else if (has(VxObjectFlags::ShowBorder) || (armBorder && Vxlook == VxLook::Motif))
            m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
    } else if (has(VxObjectFlags::ShowBorder) || pressed || armBorder) {
        m_button.drawBorder(m_context, m_body, border());
    }
}

// Without a theme, the Macintosh look draws its own push buttons.
bool VxButtonPainter::isClassicMacPush() const
{
    // fill() and frame() both ask this and must get the same answer: the fill leaves exactly the
    // pixel that the rounded frame covers. Unlike isNative(), it does not look at the theme or at
    // the button's own background.
    return VxLookIsClassicMac() && m_button.getShape() == Shape::Standard && has(VxObjectFlags::ThreeD) &&
           has(VxObjectFlags::ShowBorder) && !has(Flags::AutoArm) && !has(VxObjectFlags::Shadow) &&
           has(VxObjectFlags::Opaque);
}

// Draws a one-pixel outline with corners cut by 2. right() and bottom() lie just past the
// rectangle, hence the -1 for its last pixel. For 20 by 10 at the origin the top runs from (2, 0)
// to (17, 0) and then slants to (19, 2). The last point repeats the first to close the outline.
void VxButtonPainter::drawRoundedFrame(const VxRectangle& rect)
{
    const int32_t x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    m_context.setForeground(m_button.isDisabled() ? m_context.getGray() : kVxBlack);
    const VxPoint outline[] = {at(x0 + 2, y0),     at(x1 - 3, y0),     at(x1 - 1, y0 + 2),
                               at(x1 - 1, y1 - 3), at(x1 - 3, y1 - 1), at(x0 + 2, y1 - 1),
                               at(x0, y1 - 3),     at(x0, y0 + 2),     at(x0 + 2, y0)};
    m_context.drawLines(outline);
}

// Adds shading inside the outline in up to three passes: an inner shade, a light edge and a deeper
// shade one pixel further out. Hiliting swaps the two shades and leaves out the light edge, which
// makes the button look pushed in. A disabled button keeps the bare gray outline.
void VxButtonPainter::drawMacPushFrame()
{
    drawRoundedFrame(m_body);
    if (m_button.isDisabled())
        return;
    const int32_t x0 = m_body.x, y0 = m_body.y, x1 = m_body.right(), y1 = m_body.bottom();
    const bool hilited = m_button.isHilitedShown();
    const VxColor darkGray = VxColorFromComponents(0x7070, 0x7070, 0x7070);
    hilited ? m_context.setForeground(darkGray) : use(Bottom);
    // In a body of 20 by 10 at the origin this runs along row 7 and up column 17, with a step at
    // the corner through (16, 6) to follow the rounding.
    const VxPoint shade[] = {at(x0 + 1, y1 - 3), at(x1 - 4, y1 - 3), at(x1 - 4, y1 - 4), at(x1 - 3, y1 - 4),
                             at(x1 - 3, y0 + 1)};
    m_context.drawLines(shade);
    if (!hilited) {
        use(Top);
        // Goes to the inner corner pixel and back to thicken the corner. It must come after the
        // shade: in a body of 20 by 10 both pass through (2, 7) and (17, 2), and there the later
        // colour stays.
        const VxPoint light[] = {at(x0 + 2, y1 - 3), at(x0 + 2, y0 + 2), at(x0 + 3, y0 + 3), at(x0 + 2, y0 + 2),
                                 at(x1 - 3, y0 + 2)};
        m_context.drawLines(light);
    }
    hilited ? use(Bottom) : m_context.setForeground(darkGray);
    const VxPoint deep[] = {at(x0 + 2, y1 - 2), at(x1 - 3, y1 - 2), at(x1 - 3, y1 - 3), at(x1 - 2, y1 - 3),
                            at(x1 - 2, y0 + 2)};
    m_context.drawLines(deep);
}

// The rectangle is the body grown by 3, so the ring fills the band around the button: the black
// outline outermost, gray along the bottom and right inside it, and a line in the Bottom colour
// against the body. When the button is disabled, the gray outline is all there is.
void VxButtonPainter::drawDefaultRing(const VxRectangle& rect)
{
    const int32_t x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    m_context.setForeground(m_button.isDisabled() ? m_context.getGray() : kVxBlack);
    const VxPoint outer[] = {at(x0 + 3, y0),     at(x1 - 4, y0),     at(x1 - 1, y0 + 3),
                             at(x1 - 1, y1 - 4), at(x1 - 4, y1 - 1), at(x0 + 3, y1 - 1),
                             at(x0, y1 - 4),     at(x0, y0 + 3),     at(x0 + 3, y0)};
    m_context.drawLines(outer);
    if (m_button.isDisabled())
        return;
    use(Bottom);
    // The line doubles back at the corners to fill the pixels that the button's cut corners leave
    // open. For a ring of 26 by 16 at the origin the body starts at (3, 3) and its frame at (5,
    // 3), so the points (4, 3), (3, 3) and (3, 4) cover the gap at the top left.
    const VxPoint inner[] = {at(x0 + 4, y0 + 2), at(x1 - 5, y0 + 2), at(x1 - 5, y0 + 3), at(x1 - 4, y0 + 3),
                             at(x1 - 4, y0 + 4), at(x1 - 3, y0 + 3), at(x1 - 3, y1 - 4), at(x1 - 4, y1 - 5),
                             at(x1 - 4, y1 - 4), at(x1 - 5, y1 - 4), at(x1 - 4, y1 - 3), at(x0 + 2, y1 - 3),
                             at(x0 + 4, y1 - 4), at(x0 + 3, y1 - 4), at(x0 + 3, y1 - 5), at(x0 + 2, y1 - 4),
                             at(x0 + 2, y0 + 4), at(x0 + 3, y0 + 4), at(x0 + 3, y0 + 3), at(x0 + 4, y0 + 3)};
    m_context.drawLines(inner);
    m_context.setForeground(VxColorFromComponents(0x7070, 0x7070, 0x7070));
    const VxPoint shade[] = {at(x0 + 3, y1 - 2), at(x1 - 4, y1 - 2), at(x1 - 2, y1 - 4), at(x1 - 2, y0 + 3)};
    m_context.drawLines(shade);
}

// The coordinates are the icon's centre, not its corner. With no icon to show, nothing is drawn.
void VxButtonPainter::drawIcon(int32_t x, int32_t y)
{
    if (VxImage* icon = m_button.getShownIcon())
        icon->drawCentered(m_context, x, y);
}

// Pressed buttons of the Windows 95 look push their label a pixel down and to the right.
int32_t VxButtonPainter::pressOffset() const
{
    // fill() uses this too: an offset of 1 keeps the hilite colour out of the body, since the
    // moved label already shows the press.
    const bool pushes = m_button.getShape() == Shape::Standard || (m_button.isCheckOrRadio() && has(Flags::ShowIcon));
    return Vxlook == VxLook::Windows95 && has(VxObjectFlags::ThreeD) && m_button.isHilitedShown() && pushes ? 1 : 0;
}

// An icon with a gravity is placed in the inner rectangle on its own; the one returned goes with the label.
VxImage* VxButtonPainter::drawPlacedIcon()
{
    // Null tells drawLabel() that no icon is left to draw, either because there is none or because
    // it was placed here. With a gravity of 0 the icon comes back undrawn, to be centred alone or
    // set beside the label.
    VxImage* icon = has(Flags::ShowIcon) ? m_button.getShownIcon() : nullptr;
    if (icon == nullptr || m_button.m_iconGravity == 0)
        return icon;
    const VxMargins& margins = m_button.getMargins();
    // The room is m_rect less the border and the margins. A width of 100 with a border of 2 and
    // margins of 4 leaves 88; margins wider than the button leave 0 rather than a wrapped width.
    VxRectangle box = VxUtilRectInset(m_rect, border());
    box.x = int16_t(box.x + margins.left);
    box.y = int16_t(box.y + margins.top);
    box.width = uint16_t(std::max<int32_t>(box.width - margins.left - margins.right, 0));
    box.height = uint16_t(std::max<int32_t>(box.height - margins.top - margins.bottom, 0));
    icon->drawInRect(m_context, box, VxImagePlacement(m_button.m_iconGravity));
    return nullptr;
}

// Sets the colour in which the label is drawn and which the things drawn after it may inherit. For
// a disabled Motif button it also sets a stippled fill, which drawLabel() has to clear when it is
// done.
void VxButtonPainter::useLabelColor()
{
    if (m_button.isDisabled()) {
        if (Vxlook == VxLook::Motif) {
            use(Foreground);
            m_context.setFillStyle({VxFillStyle::Stippled, nullptr});
        } else if (VxLookIsClassicMac() || Vxcurtheme) {
            m_context.setForeground(m_context.getGray());
        } else {
            use(Top);
        }
    } else if (m_accented || (isMenuArmedLook() && is(VxObjectState::KeyboardFocus) && !is(State::MenuShown)) ||
               (m_button.isMenuStyle() && has(VxObjectFlags::Opaque) && !has(VxObjectFlags::ShowBorder) &&
                is(State::Armed) && Vxlook != VxLook::Motif)) {
        // The counterpart of the hilite fill: for menu items and borderless armed menu buttons the
        // text changes colour along with the background that fill() painted.
        m_button.setForeground(m_context, HilitedButtonText, false, true);
    } else {
        use(Foreground);
    }
}

namespace {

// Splits at each line feed and keeps empty pieces, so the result holds at least one line: an empty
// label gives one empty line, and a label that ends in a line feed gives an empty last one. For
// "ab\ncd" the first find stops at 2, the piece is units 0 to 1, and the next starts at 3.
std::vector<VxOwnedString> splitLines(VxStringRef label)
{
    std::vector<VxOwnedString> lines;
    const std::u16string units = VxStringConvertToUnicode(label);
    size_t start = 0;
    for (;;) {
        const size_t end = units.find(u'\n', start);
        lines.push_back(VxStringFromUTF16(units.substr(start, end == units.npos ? units.npos : end - start)));
        if (end == units.npos)
            return lines;
        start = end + 1;
    }
}

} // namespace

// Where a line of the label starts, by the alignment; the first line of a left-aligned label keeps clear of a mark.
float VxButtonPainter::lineStart(float x, float width, bool first, float& baseline) const
{
    const VxMargins& margins = m_button.getMargins();
    // An alignment of 0 is left, 0x400 is right, and 0x200 and 0x600 both centre. The x passed in
    // is that of the line before, so the later lines of a left-aligned label keep the first line's
    // start, with its indent.
    uint32_t align = m_button.getFlags() & Flags::AlignMask;
    // The ellipse would cut a label at its left edge, where the oval style puts it.
    if (m_button.getShape() == Shape::Oval && align == 0)
        align = 0x200;
    const Mode mode = m_button.getMenuMode();
    if (align == 0x200 || align == 0x600) {
        const int32_t centreX = m_body.x + margins.left + (m_body.width - margins.left - margins.right) / 2;
        x = std::floor(centreX - width * 0.5f);
        // An option menu centres its choice in the room that its indicator leaves.
        if (mode == Mode::Option && (Vxlook == VxLook::Macintosh || Vxlook == VxLook::Windows95))
            x = float(m_clip.x) + float(m_clip.width - margins.left) / 2 - width * 0.5f;
        else if (mode == Mode::Option || mode == Mode::ComboBox)
            x -= float(kOptionArrowWidth);
        else if (mode == Mode::Cascade) {
            const int32_t arrowRoom = m_rect.height / 2; // In whole pixels.
            x -= float(arrowRoom);
        }
    } else if (align == 0x400) {
        // The last term mirrors the start of a left-aligned label in drawLabel(): a border of 2
        // changes nothing, a wider one pushes the text further in. Cascades and option menus then
        // give up room for their arrow or indicator.
        x = float(m_body.right() - margins.right) - width - float(border() - 2);
        if (mode == Mode::Cascade)
            x -= float(m_rect.height);
        else if (mode == Mode::Option)
            x -= 24;
    } else if (first) {
        // A submenu's item in a menu of check boxes keeps its label in line with theirs.
        if ((m_button.isCheckOrRadio() || m_button.m_leavesRoomForMark) && !has(Flags::ShowIcon)) {
            // With a left margin of 4 the label moves 13 + 4 = 17 pixels in, or 16 beside a
            // Windows 95 mark.
            x += float(VxButton::getCheckMarkWidth() + margins.left);
            // Beside the Windows 95 mark the text sits a pixel lower and nearer.
            if (Vxlook == VxLook::Windows95 && m_button.isCheckOrRadio()) {
                x -= 1;
                // The caller's baseline is changed through the reference. As the later lines are
                // counted on from it, the whole label moves down, not just its first line.
                baseline += 1;
            }
        }
    }
    return x;
}

void VxButtonPainter::drawAccelerator(int16_t y)
{
    if (VxStringIsEmpty(m_button.m_acceleratorText))
        return;
    const VxMargins& margins = m_button.getMargins();
    const float width = VxFontMeasureTextFloat(m_font.get(), m_button.m_acceleratorText);
    // Menu items and buttons with the default right margin end the accelerator at the margin.
    // Otherwise it starts there and uses the margin as its column: with the body ending at 200, a
    // margin of 50 and a text 30 wide, it starts at 150 instead of 120.
    const bool rightAligned =
        margins.right == VxMargins::kDefault || m_button.getMenuItemKind() != VxMenuItemKind::None;
    const float x =
        rightAligned ? float(m_body.right() - margins.right) - width : float(m_body.right() - margins.right);
    m_context.drawText(x, y, m_button.m_acceleratorText, m_font.get());
}

// The mnemonic is underlined while the option key is held, and always under the legacy theme, except in the Macintosh
// looks.
void VxButtonPainter::drawMnemonic(VxStringRef line, uint32_t charsBefore, float x, int16_t y)
{
    // The mnemonic is a position in the whole label, counted from 1 and without the line breaks,
    // so 0 fails the first test and underlines nothing. For the lines "Save" and "As" a mnemonic
    // of 5 is past the first line's 4 characters; on the second, charsBefore is 4, k is 1 and the
    // "A" is underlined.
    const uint32_t length = VxStringGetLength(line);
    const uint32_t mnemonic = m_button.m_mnemonic;
    const bool shown = (Vxmodifierstate & VxModifiers::Option) || m_button.getEffectiveTheme() == VxObjectTheme::Legacy;
    if (mnemonic <= charsBefore || mnemonic > charsBefore + length || VxLookIsClassicMac() ||
        (Vxcurtheme && Vxcurtheme->getThemeFamily() == VxLook::Macintosh) || !shown)
        return;
    const uint32_t k = mnemonic - charsBefore;
    const std::u16string units = VxStringConvertToUnicode(line);
    // The underline runs between the widths of the text before the character and the text up to
    // and including it. Measuring whole beginnings rather than the single character keeps it under
    // the glyph as the line is laid out. Widths of 7 and 15 give a line from x + 7 to x + 14.
    const float before = VxFontMeasureTextFloat(m_font.get(), VxStringFromUTF16(units.substr(0, k - 1)));
    const float after = VxFontMeasureTextFloat(m_font.get(), VxStringFromUTF16(units.substr(0, k)));
    m_context.drawLine(int16_t(x + before), int16_t(y + 1), int16_t(x + after - 1), int16_t(y + 1));
}

// The font draws no lines of its own: the label's underline and strikeout are drawn over each line of it.
void VxButtonPainter::drawStyleLines(float x, int16_t y, float width, float ascent)
{
    const uint16_t style = m_button.getFontAttributes().style;
    // Saturating holds the ends of a very long or far scrolled line at the limits of 16 bits,
    // where a plain cast could wrap to the other side. Inside the lambda the parameter hides the
    // at() that makes points.
    const auto line = [&](int32_t at) {
        m_context.drawLine(VxSaturate<int16_t>(x), VxSaturate<int16_t>(at), VxSaturate<int16_t>(x + width),
                           VxSaturate<int16_t>(at));
    };
    if (style & VxTextStyles::Underline)
        line(y + 1);
    // Half the ascent above the baseline, in whole pixels: 11.6 is cut to 11, and half of that is
    // 5.
    if (style & VxTextStyles::Strikeout)
        line(y - int32_t(ascent) / 2);
}

// Places the icon, then lays out the lines from a first baseline, letting lineStart() settle each
// line's x and drawLabelLine() draw it. It needs m_clip as the frame or the theme left it.
void VxButtonPainter::drawLabel()
{
    const VxMargins& margins = m_button.getMargins();
    const int32_t centreX = m_body.x + margins.left + (m_body.width - margins.left - margins.right) / 2;
    const int32_t centreY = m_body.y + margins.top + (m_body.height - margins.top - margins.bottom) / 2;
    const int32_t pushed = pressOffset();
    // Done before the test for a label, so that an icon with a gravity is drawn on a button
    // without a name as well.
    VxImage* icon = drawPlacedIcon();

    const VxStringRef label = m_button.computeShownLabel();
    const bool drawsName = has(Flags::ShowName) && !VxStringIsEmpty(label) &&
                           m_button.getMenuItemKind() != VxMenuItemKind::Separator && !m_button.isTabbed();
    if (!drawsName) {
        // An icon without a label sits in the middle of the body within the margins, and moves
        // with the press as a label would.
        if (icon)
            drawIcon(centreX + pushed, centreY + pushed);
        return;
    }
    useLabelColor();

    const std::vector<VxOwnedString> lines = splitLines(label);
    const float ascent = VxFontGetAscent(m_font.get());
    const float descent = VxFontGetDescent(m_font.get());
    const float leading = VxFontGetLeading(m_font.get());
    const float lineHeight = ascent + descent + leading;
    float baseline;
    float textHeight;
    if (lines.size() == 1) {
        // Centres the span from ascent to descent: with the centre at 20, an ascent of 12 and a
        // descent of 4, the baseline is 24. The text height is the ascent alone here, and
        // drawIconBesideLabel() counts on that.
        baseline = std::round(centreY + (ascent - descent) * 0.5f);
        textHeight = ascent;
    } else {
        // For two lines with an ascent of 12, a descent of 3 and a leading of 1, the line height
        // is 16 and the text 32. Around a centre of 20 the first baseline is 0.5 + 20 - 16 + 12 =
        // 16.5 and the second 32.5.
        textHeight = float(lines.size()) * lineHeight;
        baseline = leading * 0.5f + centreY - textHeight * 0.5f + ascent;
    }

    // Limits the clip to this method, so that the marks which draw() paints afterwards are not cut
    // to the label's room.
    const VxSavedDrawingState saved(m_context);
    m_context.clipToRect(m_clip);
    if (icon)
        baseline = drawIconBesideLabel(*icon, centreX, centreY, textHeight, baseline);

    float x = float(m_body.x + margins.left + border() - 2);
    uint32_t charsBefore = 0;
    // The first line's place is kept for the name and the focus ring, since x and baseline move on
    // in the loop. It is taken after lineStart(), which may have changed both. The ring uses
    // lastWidth for a single line, where the last is also the first.
    float firstBaseline = baseline, firstX = x, lastWidth = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const VxOwnedString& line = lines[index];
        const float width = VxFontMeasureTextFloat(m_font.get(), line);
        lastWidth = width;
        x = lineStart(x, width, index == 0, baseline);
        if (index == 0) {
            firstX = x;
            firstBaseline = baseline;
        }
        // Rounded just for drawing, while baseline keeps its fraction, so rounding errors do not
        // add up from line to line.
        drawLabelLine(line, x, VxSaturate<int16_t>(std::lround(baseline)), width, charsBefore);
        // The line feed is not counted, in keeping with how drawMnemonic() reads the position.
        charsBefore += VxStringGetLength(line);
        baseline += lineHeight;
    }
    // With a label width set, the button's name stands at the left edge, level with the first line
    // of the label, in the colour the label left behind.
    if (m_button.m_labelWidth != 0 && !m_button.isUnnamed())
        m_context.drawText(float(m_rect.x + margins.left), VxSaturate<int16_t>(std::lround(firstBaseline)),
                           VxNameGetString(m_button.getName()), m_font.get());
    // Ends the stipple that useLabelColor() sets for a disabled Motif button; later fills would
    // come out dotted otherwise.
    m_context.setFillStyle({});
    drawWindowsFocusRect(int32_t(firstX), int32_t(std::lround(firstBaseline)), int32_t(lastWidth) + 2, ascent, descent,
                         lines.size());
}

// The icon that goes with a label: above it when the label is aligned to the bottom, otherwise on the side away from
// the text. Gives the baseline of the label's first line.
float VxButtonPainter::drawIconBesideLabel(const VxImage& icon, int32_t centreX, int32_t centreY, float textHeight,
                                           float baseline)
{
    const VxMargins& margins = m_button.getMargins();
    const int32_t pushed = pressOffset();
    const uint32_t align = m_button.getFlags() & Flags::AlignMask;
    int32_t iconX = centreX, iconY = centreY;
    // The icon rises by half the text height and 1: with the centre at 40 and a text of 12 it is
    // centred at 33. The baseline passed in is replaced by one at the bottom. For a single line
    // the text height and ascent cancel out, so a body ending at 80, a margin of 4 and a descent
    // of 3 give 72.
    if (align == 0x200) {
        const float ascent = VxFontGetAscent(m_font.get());
        iconY = int32_t(centreY - (0.5f * textHeight + 1));
        baseline = float(m_body.bottom() - margins.bottom) - textHeight + ascent - VxFontGetDescent(m_font.get()) - 1;
    } else if (align == 0) {
        // Left-aligned text puts the icon at the right edge, other alignments at the left. Half
        // the icon's width is taken off because drawIcon() wants the centre: an icon 16 wide in a
        // body ending at 100 with a margin of 4 is centred at 88.
        iconX = m_body.right() - margins.right - icon.getRect().width / 2;
    } else {
        iconX = m_body.x + margins.left + icon.getRect().width / 2;
    }
    drawIcon(iconX + pushed, iconY + pushed);
    return baseline;
}

// One line of the label with what goes with it: the embossing of a disabled Windows 95 label, the underline or
// strikeout, the accelerator, the mnemonic and a cascade arrow.
void VxButtonPainter::drawLabelLine(VxStringRef line, float x, int16_t y, float width, uint32_t charsBefore)
{
    const int32_t pushed = pressOffset();
    // The copy in the Top colour goes first, a pixel down and to the right, and the text in the
    // Bottom colour is drawn over it. In the other order the light copy would cover parts of the
    // text.
    if (Vxlook == VxLook::Windows95 && m_button.isDisabled()) {
        use(Top);
        VxDrawTextInVisualOrder(m_context, x + 1 + pushed, int16_t(y + 1 + pushed), line, m_font.get());
        use(Bottom);
    }
    const float nudge =
        m_button.isMenuStyle() && m_button.getMenuMode() == Mode::Option && Vxlook != VxLook::Windows95 ? 2 : 0;
    VxDrawTextInVisualOrder(m_context, x + nudge + pushed, int16_t(y + pushed), line, m_font.get());
    drawStyleLines(x + nudge + pushed, int16_t(y + pushed), width, VxFontGetAscent(m_font.get()));
    drawAccelerator(y);
    drawMnemonic(line, charsBefore, x, y);
    // Drawn after the text, since outside Motif the arrow takes the colour that the label was
    // drawn in.
    if (m_button.getMenuMode() == Mode::Cascade && m_button.getMenuItemKind() == VxMenuItemKind::Item)
        drawCascadeArrow();
}

// The arrow of an item that leads to a submenu: in the Motif look a bevelled triangle, lit from the other side while
// the item is chosen.
void VxButtonPainter::drawCascadeArrow()
{
    const int32_t right = m_body.right(), middle = m_body.y + m_body.height / 2;
    if (Vxlook != VxLook::Motif) {
        // No colour is set here, so the arrow matches the label, lit or gray. It is 4 pixels wide
        // and reaches 4 above and below the middle, with its tip 9 from the right edge.
        const VxPoint arrow[] = {at(right - 9, middle), at(right - 13, middle + 4), at(right - 13, middle - 4)};
        m_context.fillPolygon(arrow);
    } else {
        // The triangle grows with the item. For a height of 24, q is 6: the tip lies 7 pixels from
        // the right edge, the other two corners 16 from it and 4 above and below the middle.
        const int32_t h = m_body.height, q = h / 4;
        const bool chosen = is(State::Armed) || is(VxObjectState::KeyboardFocus);
        VxPoint tip = at(right - q - 1, middle);
        VxPoint upper = at(right - h / 2 - q + 2, middle - q + 2);
        VxPoint lower = at(right - h / 2 - q + 2, middle + q - 2);
        if (chosen) {
            use(Hilite);
            const VxPoint arrow[] = {tip, upper, lower};
            m_context.fillPolygon(arrow);
        }
        // One outline for each pixel of the border, each a pixel larger than the last. The upper
        // and left sides take one colour and the lower side the other, and they trade places while
        // the item is chosen. The hilite fill came before, so the edges stay on top of it.
        for (uint16_t ring = 0; ring < border(); ++ring) {
            use(chosen ? Bottom : Top);
            const VxPoint lit[] = {tip, upper, lower};
            m_context.drawLines(lit);
            use(chosen ? Top : Bottom);
            m_context.drawLine(tip.x, tip.y, lower.x, lower.y);
            tip = at(tip.x + 1, tip.y);
            upper = at(upper.x - 1, upper.y - 1);
            lower = at(lower.x - 1, lower.y + 1);
        }
    }
    // For a cascade without AutoArm this is the one place that draws its border, as frame()
    // returns early for it.
    if (has(VxObjectFlags::ShowBorder) && border() != 0 && !VxThemeIsNative())
        m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
}

// The box of a combo box, with the button that drops its list at the right.
void VxButtonPainter::drawComboBoxFrame()
{
    // The theme's widget includes the drop button, so nothing else is drawn. In the Windows 95
    // look drawOptionMenuFrame() uses this method as well.
    if (VxThemeSupports(VxThemeWidgetType::ComboBox)) {
        Vxcurtheme->drawWidget(m_context, m_button.getThemeInfo(VxThemeWidgetType::ComboBox), m_body);
        return;
    }
    const int32_t bx = m_body.x, by = m_body.y, bw = m_body.width, bh = m_body.height;
    const bool hilited = m_button.isHilitedShown();
    if (Vxlook == VxLook::Windows95) {
        // The arrow button fits inside the border: a body of 100 by 20 with a border of 2 gives a
        // size of 16, placed 82 from the left and 2 from the top, which leaves the border's 2
        // pixels at the right. A body lower than its borders gives a size of 0.
        const int32_t size = bh - 2 * border();
        m_button.drawScrollArrow(m_context, VxSaturate<int16_t>(bx + bw + border() - bh),
                                 VxSaturate<int16_t>(by + border()), uint16_t(std::max(size, 0)),
                                 VxArrowDirection::Down, true, hilited);
        m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Sunken, border());
    } else if (VxLookIsClassicMac()) {
        // The text box stops 2 pixels short of the square button. For a body of 100 by 20 the box
        // is 78 wide and the square starts at 80.
        m_button.drawBorder(m_context, VxUtilMakeRect(bx, by, std::max(bw - bh - 2, 0), bh), 1);
        const VxRectangle square = VxUtilMakeRect(bx + bw - bh, by, bh, bh);
        use(is(State::MenuShown) ? Hilite : Background);
        m_context.fillRect(square);
        drawRoundedFrame(square);
        drawOptionArrows(VxUtilRectInset(square, 2));
    } else {
        use(Background);
        m_context.fillRect(VxUtilMakeRect(bx + bw - bh, by, bh, bh));
        // A smaller arrow than in Windows 95, set further down: a body 20 high with a border of 2
        // gives a size of 10 that starts 5 below the top, so 5 remain beneath it.
        const int32_t size = bh - 2 * border() - 6;
        m_button.drawScrollArrow(m_context, VxSaturate<int16_t>(bx + bw + border() - bh),
                                 VxSaturate<int16_t>(by + 2 * border() + 1), uint16_t(std::max(size, 0)),
                                 VxArrowDirection::Down, false, hilited);
        m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Sunken, border());
    }
}

// An option menu shows what it has chosen, and an indicator that it holds more; the label keeps clear of that.
void VxButtonPainter::drawOptionMenuFrame()
{
    // Each look narrows m_clip by the room of its own indicator. drawLabel() clips to what is
    // left, and lineStart() centres in it in some looks, so this has to run before the label is
    // drawn.
    const int32_t bx = m_body.x, by = m_body.y, bw = m_body.width, bh = m_body.height;
    const bool open = is(State::MenuShown);
    if (Vxlook == VxLook::Windows95) {
        drawComboBoxFrame();
        // The label's room moves in by 4 and ends before the drop button: a clip 100 wide on a
        // button 20 high keeps 76.
        m_clip.x = int16_t(m_clip.x + 4);
        m_clip.width = uint16_t(std::max<int32_t>(m_clip.width - m_rect.height - 4, 0));
    } else if (VxLookIsClassicMac()) {
        if (!m_button.isDisabled()) {
            // The bevel stops where the arrows' square begins: a body of 100 by 20 gives an inner
            // rectangle 98 wide and a bevel of 78. When the menu is open it is drawn sunken.
            const VxRectangle inner = VxUtilRectInset(m_body, 1);
            m_button.draw3DBorder(
                m_context, VxUtilMakeRect(inner.x, inner.y, std::max<int32_t>(inner.width - bh, 0), inner.height),
                open ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 1);
        }
        drawRoundedFrame(m_body);
        drawOptionArrows(VxUtilRectInset(VxUtilMakeRect(bx + bw - bh, by, bh, bh), 1));
        m_clip.width = uint16_t(std::max<int32_t>(m_clip.width - m_rect.height, 0));
    } else {
        // A body of 100 by 20 with a border of 2 puts the indicator 82 from the left and, centred
        // in the height, 6 from the top. The clip then gives up the border and 25 pixels, which
        // leaves 73 of 100 and keeps the text off it.
        const VxRectangle indicator =
            VxUtilMakeRect(bx + bw - kOptionArrowWidth - 6 - border() + 2, by + (bh - kOptionIndicatorHeight) / 2,
                           kOptionArrowWidth, kOptionIndicatorHeight);
        if (has(VxObjectFlags::ThreeD)) {
            m_button.draw3DBorder(m_context, indicator, VxBevelStyle::Raised, 2);
            m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
        } else {
            m_button.drawBorder(m_context, indicator, 2);
            m_button.drawBorder(m_context, m_body, border());
        }
        m_clip.width = uint16_t(std::max<int32_t>(m_clip.width - border() - 25, 0));
    }
}

// The pair of arrows of a classic option menu or combo box, in a box of their own.
void VxButtonPainter::drawOptionArrows(const VxRectangle& box)
{
    const int32_t x0 = box.x, y0 = box.y, x1 = box.right(), y1 = box.bottom();
    const bool open = is(State::MenuShown);
    // A disabled control shows a gray line at the left of the box instead of the bevel and shade.
    // The arrows below are drawn in either case.
    if (m_button.isDisabled()) {
        m_context.setForeground(m_context.getGray());
        m_context.drawLine(int16_t(x0), int16_t(y0), int16_t(x0), int16_t(y1 - 1));
    } else {
        m_button.draw3DBorder(m_context, box, open ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 1);
        m_context.setForeground(kDarkGray);
        const VxPoint shade[] = {at(x1 - 1, y0 + 1), at(x1 - 1, y1 - 1), at(x0 + 1, y1 - 1), at(x0 + 1, y1 - 2),
                                 at(x1 - 2, y1 - 2)};
        m_context.drawLines(shade);
    }
    const int32_t x = box.x + box.width / 8;
    // Each arrow gets three quarters of the box and they overlap in the middle. In a box of 16
    // both are 12 wide and start 2 from the left; the upper one starts 1 above the box, the lower
    // one 5 below its top.
    const int32_t quarter = box.width / 4;
    m_button.drawScrollArrow(m_context, VxSaturate<int16_t>(x), VxSaturate<int16_t>(box.y - 1),
                             uint16_t(std::max<int32_t>(box.width - quarter, 0)), VxArrowDirection::Up, false, open);
    m_button.drawScrollArrow(m_context, VxSaturate<int16_t>(x), VxSaturate<int16_t>(box.y + quarter + 1),
                             uint16_t(std::max<int32_t>(box.height - quarter, 0)), VxArrowDirection::Down, false, open);
}

// The dotted ring that shows which button the keys work, in the Windows 95 look.
void VxButtonPainter::drawWindowsFocusRect(int32_t x, int32_t baseline, int32_t width, float ascent, float descent,
                                           size_t lines)
{
    // Menu items and AutoArm buttons show the keyboard focus by lighting up instead, so they get
    // no ring.
    if (Vxlook != VxLook::Windows95 || !is(VxObjectState::KeyboardFocus) || isMenuArmedLook() || has(Flags::AutoArm))
        return;
    VxRectangle ring = VxUtilRectInset(m_body, 3);
    // A check box or radio button with one line has the ring close around its text: it starts 1
    // before the text, and the caller has added 2 to the width. With more lines the ring follows
    // the body, 3 pixels in.
    if (m_button.isCheckOrRadio() && lines == 1)
        ring = VxUtilMakeRect(x - 1, baseline - int32_t(ascent), width, int32_t(ascent + descent));
    if (ring.isEmpty())
        return;
    // Every other pixel in the back colour, the rest black: the black goes first, so that no context needs to
    // paint the gaps of a stipple itself.
    const auto fillEdges = [&] {
        m_context.fillRect(VxUtilMakeRect(ring.x, ring.y, ring.width, 1));
        m_context.fillRect(VxUtilMakeRect(ring.x, ring.bottom() - 1, ring.width, 1));
        m_context.fillRect(VxUtilMakeRect(ring.x, ring.y, 1, ring.height));
        m_context.fillRect(VxUtilMakeRect(ring.right() - 1, ring.y, 1, ring.height));
    };
    m_context.setForeground(kVxBlack);
    fillEdges();
    use(Background);
    m_context.setFillStyle({VxFillStyle::Stippled, nullptr});
    fillEdges();
    // Puts solid filling back, so that what is painted next does not come out dotted.
    m_context.setFillStyle({});
}

// The theme, the shape and redrawing

VxThemeWidgetInfo VxButton::getThemeInfo(VxThemeWidgetType type) const
{
    // Keeps what the base class fills in but builds the state anew, so any state bits from there
    // are dropped. The painter adds Default itself in drawThemed().
    VxThemeWidgetInfo info = VxControl::getThemeInfo(type);
    info.state = 0;
    const bool inside = VxUtilRectContainsPoint(m_rect, Vxmousex, Vxmousey);
    // A press counts while the pointer is inside and not over the entry field, so dragging off the
    // button releases its look. A push button must be hilited as well.
    if (isDisabled()) {
        info.state |= VxThemeWidgetState::Disabled;
    } else if (getState(VxObjectState::MousePressed) && inside && !isInsideEntryField() &&
               !(type == VxThemeWidgetType::PushButton && !isHilitedShown())) {
        info.state |= VxThemeWidgetState::Pressed;
    }
    if (isHilitedShown())
        info.state |= VxThemeWidgetState::Hilited;
    if (!getState(VxObjectState::Selected) && inside && m_hover)
        info.state |= VxThemeWidgetState::MouseOver;
    if (getState(VxObjectState::KeyboardFocus))
        info.state |= VxThemeWidgetState::Focused;
    // A hilited push button looks pressed wherever the pointer is, for example when it was hilited
    // without the mouse.
    if (type == VxThemeWidgetType::PushButton && isHilitedShown())
        info.state |= VxThemeWidgetState::Pressed;
    return info;
}

namespace {

// A button that shows nothing but its icon looks the same in every state.
bool isPlainIcon(const VxButton& button)
{
    // getShape() and redrawOnStateChange() both depend on this list. Anything newly drawn
    // according to the button's state has to be ruled out here, or the button would keep its old
    // picture when that state changes. Icons that change with the state are checked separately in
    // redrawOnStateChange().
    return button.getFlag(Flags::ShowIcon) && !button.getFlag(Flags::ShowName) &&
           !button.getFlag(VxObjectFlags::ShowBorder | VxObjectFlags::Opaque | VxObjectFlags::Shadow) &&
           !(button.getFlag(Flags::HiliteBorder) && button.isHilitedShown()) &&
           !(button.getFlag(Flags::ArmBorder) && button.getState(State::Armed)) &&
           !(button.getState(VxObjectState::KeyboardFocus) && !button.getExtraFlag(VxExtraFlags::NoFocusBorder)) &&
           button.getEntryField() == nullptr;
}

} // namespace

// Gives the icon's own outline where the icon is all there is to see, the whole rectangle as Drawn
// for other buttons, and Nothing for a plain icon button with no icon to show.
void VxButton::getShape(VxObjectShape& shape)
{
    if (!isPlainIcon(*this)) {
        shape.kind = VxShapeKind::Drawn;
        shape.rect = m_rect;
        return;
    }
    VxImage* icon = getShownIcon();
    if (icon == nullptr) {
        shape.kind = VxShapeKind::Nothing;
        return;
    }
    icon->getShape(shape);
    const VxRectangle& iconRect = icon->getRect();
    // The icon is centred between the margins: a button at 10 that is 100 wide, with margins of 4
    // and an icon of 32, puts it at 10 + 4 + 46 - 16 = 44.
    const int32_t x =
        m_rect.x + m_margins.left + (m_rect.width - m_margins.left - m_margins.right) / 2 - iconRect.width / 2;
    const int32_t y =
        m_rect.y + m_margins.top + (m_rect.height - m_margins.top - m_margins.bottom) / 2 - iconRect.height / 2;
    // Worked out before shape.rect is moved, since it is measured from the icon's own place. The
    // rectangle, the solid part and the mask's origin must all move by the same amount, or the
    // mask would no longer fit the picture.
    const int32_t dx = x - shape.rect.x, dy = y - shape.rect.y;
    shape.rect = VxUtilRectOffset(shape.rect, dx, dy);
    shape.solid = VxUtilRectOffset(shape.solid, dx, dy);
    shape.maskOrigin = VxUtilMakePoint(shape.maskOrigin.x + dx, shape.maskOrigin.y + dy);
}

void VxButton::releaseShape(VxObjectShape& shape)
{
    // getShape() gets a mask from the icon, so the mask goes back to the icon; the other kinds
    // hold nothing to return. The shown icon is looked up again, so a shape should be released
    // before the button changes its icon.
    if (shape.kind == VxShapeKind::Mask)
        if (VxImage* icon = getShownIcon())
            icon->releaseShape(shape);
}

void VxButton::redrawOnStateChange()
{
    // A plain icon still needs redrawing if hiliting or hovering can bring in another icon.
    // Without such an icon a change of state leaves the picture as it is, and the redraw is saved.
    const bool iconChanges = (getFlag(Flags::AutoHilite) && getIconId(VxButtonIconSlot::Hilite) != 0) ||
                             getIconId(VxButtonIconSlot::Hover) != 0;
    if (isPlainIcon(*this) && !iconChanges)
        return;
    redrawIfOpen();
}
