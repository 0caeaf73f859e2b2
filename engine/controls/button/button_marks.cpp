// The marks of check boxes and radio buttons, in each look: the box with its check or dash, and the round box or
// diamond with its dot.

#include "engine/controls/button/button_painter.h"
#include "engine/controls/button/radio_images.h"
#include "engine/controls/image/image.h"

#include <array>

namespace {

using enum VxColorSlot;
namespace Flags = VxButtonFlags;
namespace State = VxButtonState;

} // namespace

void VxButtonPainter::drawCheckBox()
{
    const VxMargins& margins = m_button.getMargins();
    const VxRectangle box{int16_t(m_body.x + margins.left - 2), int16_t(m_body.y + (m_body.height - 13) / 2 + 1), 13,
                          13};
    if (!has(Flags::AutoArm) && VxThemeSupports(VxThemeWidgetType::CheckBox)) {
        Vxcurtheme->drawWidget(m_context, m_button.getThemeInfo(VxThemeWidgetType::CheckBox), box);
        return;
    }
    const bool hilited = m_button.isHilitedShown();
    const bool mixed = m_button.getState(State::Mixed);
    if (Vxlook == VxLook::Motif) {
        const VxRectangle motif{int16_t(m_body.x + margins.left), int16_t(m_body.y + (m_body.height - 13) / 2), 13, 13};
        if (has(VxObjectFlags::ThreeD))
            m_button.draw3DBorder(m_context, motif, hilited ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 2);
        else
            m_button.drawBorder(m_context, motif, 2);
        use(hilited ? Hilite : Background);
        m_context.fillRect(VxUtilRectInset(motif, 2));
        return;
    }
    if (VxLookIsClassicMac() && !has(Flags::AutoArm)) {
        const VxRectangle outline{box.x, box.y, 12, 12};
        const VxRectangle inner = VxUtilRectInset(outline, 1);
        if (m_button.isDisabled()) {
            m_context.setForeground(m_context.getGray());
            m_context.drawRect(inner);
            return;
        }
        const bool pressed = isPressedInside();
        if (pressed)
            m_context.setForeground(kDarkGray);
        else
            use(Background);
        m_context.fillRect(inner);
        m_button.draw3DBorder(m_context, inner, pressed ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 1);
        const int32_t x = inner.x, y = inner.y;
        if (mixed) {
            m_context.setForeground(kVxBlack);
            m_context.fillRect({int16_t(x + 2), int16_t(y + inner.height / 2 - 1), uint16_t(inner.width - 4), 2});
        } else if (hilited) {
            m_context.setForeground(kVxBlack);
            const VxPoint stroke[] = {at(x + 1, y + 4),  at(x + 4, y + 7), at(x + 11, y + 0),
                                      at(x + 10, y + 0), at(x + 4, y + 6), at(x + 2, y + 4)};
            m_context.drawLines(stroke);
            use(Shadow);
            const VxPoint shade[] = {at(x + 2, y + 6), at(x + 4, y + 8), at(x + 5, y + 8), at(x + 12, y + 1)};
            m_context.drawLines(shade);
            m_context.setForeground(kDarkGray);
            const VxPoint deep[] = {at(x + 4, y + 8), at(x + 11, y + 1)};
            m_context.drawLines(deep);
        }
        m_context.setForeground(kVxBlack);
        m_context.drawRect(outline);
        return;
    }
    // Windows 95, and the items of a classic menu.
    const VxRectangle inner = VxUtilRectInset(box, 2);
    if (!has(Flags::AutoArm)) {
        m_button.draw3DBorder(m_context, box, VxBevelStyle::Sunken, 2);
        if (!m_button.isDisabled()) {
            if (hasOwnPaint(Background))
                use(Background);
            else
                m_context.setForeground(isPressedInside() ? m_context.getGray() : kVxWhite);
            m_context.fillRect(inner);
        }
    }
    const bool reversed = isMenuArmedLook() && is(State::Armed);
    if (mixed) {
        m_context.setForeground(reversed ? kVxWhite : kVxBlack);
        m_context.fillRect(
            {int16_t(inner.x + 2), int16_t(inner.y + inner.height / 2 - 1), uint16_t(inner.width - 4), 2});
    } else if (hilited) {
        m_context.setForeground(reversed ? kVxWhite : kVxBlack);
        const VxPoint check[] = {at(inner.x + 1, inner.y + 3), at(inner.x + 3, inner.y + 5),
                                 at(inner.x + 8, inner.y),     at(inner.x + 8, inner.y + 3),
                                 at(inner.x + 3, inner.y + 8), at(inner.x + 1, inner.y + 6)};
        m_context.fillPolygon(check);
    }
}

namespace {

// The round box of a radio button in the Windows 95 look, on a grid of 12 by 12 pixels: the outer ring is shaded
// from the upper left and lit from the lower right, with a dark inner ring at the upper left.
constexpr std::array<VxPoint, 12> kRadioOuterUpperLeft{
    {{0, 7}, {0, 4}, {1, 3}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {7, 0}, {8, 1}, {9, 1}, {10, 2}, {10, 3}}};
constexpr std::array<VxPoint, 12> kRadioOuterLowerRight{
    {{11, 4}, {11, 7}, {10, 8}, {10, 9}, {9, 10}, {8, 10}, {7, 11}, {4, 11}, {3, 10}, {2, 10}, {1, 9}, {1, 8}}};
constexpr std::array<VxPoint, 10> kRadioInnerUpperLeft{
    {{1, 7}, {1, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 1}, {7, 1}, {8, 2}, {9, 2}, {9, 3}}};

template<size_t N>
std::array<VxPoint, N> placed(const std::array<VxPoint, N>& points, int32_t x, int32_t y)
{
    std::array<VxPoint, N> moved{};
    for (size_t i = 0; i < N; ++i)
        moved[i] = VxButtonPainter::at(points[i].x + x, points[i].y + y);
    return moved;
}

} // namespace

void VxButtonPainter::drawRadioButton()
{
    const VxMargins& margins = m_button.getMargins();
    const int32_t bx = m_body.x + margins.left;
    const int32_t cy = m_body.y + m_body.height / 2;
    const VxRectangle box{int16_t(bx - 2), int16_t(m_body.y + (m_body.height - 13) / 2 + 1), 13, 13};
    if (!has(Flags::AutoArm) && VxThemeSupports(VxThemeWidgetType::RadioButton)) {
        Vxcurtheme->drawWidget(m_context, m_button.getThemeInfo(VxThemeWidgetType::RadioButton), box);
        return;
    }
    const bool hilited = m_button.isHilitedShown();
    const bool disabled = m_button.isDisabled();
    // The grid of the round box: its pixel (0, 0) lies left of the margin, so that the dot sits in the middle.
    const int32_t gx = bx - 1, gy = cy - 6;
    const auto drawOuterArcs = [&](bool shaded) {
        shaded ? use(Bottom) : m_context.setForeground(m_context.getGray());
        m_context.drawLines(placed(kRadioOuterUpperLeft, gx, gy));
        shaded ? use(Top) : m_context.setForeground(m_context.getGray());
        m_context.drawLines(placed(kRadioOuterLowerRight, gx, gy));
    };
    if (Vxlook == VxLook::Motif) {
        const VxPoint diamond[] = {at(bx, cy - 1), at(bx + 6, cy - 6), at(bx + 12, cy - 1), at(bx + 6, cy + 5)};
        use(hilited ? Hilite : Background);
        m_context.fillPolygon(diamond);
        const VxPoint upper[] = {at(bx, cy - 1),     at(bx + 6, cy - 6), at(bx + 12, cy - 1),
                                 at(bx + 9, cy - 1), at(bx + 6, cy - 3), at(bx + 3, cy - 1)};
        const VxPoint lower[] = {at(bx + 12, cy - 1), at(bx + 6, cy + 5), at(bx, cy - 1),
                                 at(bx + 3, cy - 1),  at(bx + 6, cy + 2), at(bx + 9, cy - 1)};
        const bool threeD = has(VxObjectFlags::ThreeD);
        use(threeD ? (hilited ? Bottom : Top) : Border);
        m_context.fillPolygon(upper);
        use(threeD ? (hilited ? Top : Bottom) : Border);
        m_context.fillPolygon(lower);
    } else if (VxLookIsClassicMac() && !has(Flags::AutoArm)) {
        if (!disabled)
            return VxButtonGetRadioImage(hilited, isPressedInside()).drawCentered(m_context, bx + 4, cy);
        drawOuterArcs(false);
    } else {
        drawOuterArcs(true);
        m_context.setForeground(kVxBlack);
        m_context.drawLines(placed(kRadioInnerUpperLeft, gx, gy));
        const VxPoint interior[] = {at(bx + 1, cy + 1), at(bx + 1, cy - 2), at(bx + 3, cy - 4),
                                    at(bx + 6, cy - 4), at(bx + 8, cy - 2), at(bx + 8, cy + 1),
                                    at(bx + 6, cy + 3), at(bx + 3, cy + 3), at(bx + 1, cy + 1)};
        if (hasOwnPaint(Background))
            use(Background);
        else
            m_context.setForeground(isPressedInside() ? m_context.getGray() : kVxWhite);
        m_context.fillPolygon(interior);
        m_context.drawLines(interior);
    }
    if (!hilited)
        return;
    if (hasOwnPaint(Hilite))
        use(Hilite);
    else if (disabled)
        use(Bottom);
    else
        m_context.setForeground(isMenuArmedLook() && is(State::Armed) ? kVxWhite : kVxBlack);
    m_context.fillRect({int16_t(bx + 3), int16_t(cy - 1), 4, 2});
    m_context.fillRect({int16_t(bx + 4), int16_t(cy - 2), 2, 4});
}
