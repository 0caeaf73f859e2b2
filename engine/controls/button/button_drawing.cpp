// Draws a button: through the theme where it draws such a widget, or else in the look that is in use.

#include "engine/controls/button/button.h"
#include "engine/controls/button/radio_images.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/object_shape.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "platform/screen_device.h"
#include "platform/theme/theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using enum VxColorSlot;
using Shape = VxButtonShape;
using Mode = VxButtonMenuMode;
namespace Flags = VxButtonFlags;
namespace State = VxButtonState;

constexpr uint16_t kCheckMarkSize = 13;
constexpr uint16_t kRoundRectRadius = 15;
constexpr int32_t kOptionArrowWidth = 12;
constexpr int32_t kOptionIndicatorHeight = 8;
const VxColor kDarkGray = VxColorFromComponents(0x7070, 0x7070, 0x7070);

VxPoint at(int32_t x, int32_t y)
{
    return VxUtilMakePoint(x, y);
}

} // namespace

// What one drawing of a button needs to know.
class VxButtonPainter {
public:
    VxButtonPainter(VxButton& button, VxDrawingContext& context)
        : m_button(button), m_context(context), m_rect(button.getRect()), m_body(button.getRect())
    {
        m_body.x = int16_t(m_body.x + button.m_labelWidth);
        m_body.width = uint16_t(std::max<int32_t>(m_body.width - button.m_labelWidth, 0));
        if (button.getFlag(VxObjectFlags::Shadow)) {
            const int32_t offset = button.appearance().shadowOffset;
            const int32_t size = std::abs(offset);
            if (offset < 0) {
                m_body.x = int16_t(m_body.x + size);
                m_body.y = int16_t(m_body.y + size);
            }
            m_body.width = uint16_t(std::max<int32_t>(m_body.width - size, 0));
            m_body.height = uint16_t(std::max<int32_t>(m_body.height - size, 0));
        }
        m_clip = m_rect;
        m_font = button.m_font ? button.m_font : button.copyFont();
    }

    void draw();

private:
    bool has(uint32_t flag) const { return m_button.getFlag(flag); }
    bool is(uint32_t state) const { return m_button.getState(state); }
    uint16_t border() const { return m_button.appearance().borderWidth; }
    void use(VxColorSlot slot, bool reversed = false) const { m_button.setForeground(m_context, slot, reversed); }
    bool isNative() const;
    bool drawThemed();
    void fill();
    void frame();
    void drawLabel();
    void drawTabs();
    void drawThemedTabs();
    void drawCheckBox();
    void drawRadioButton();
    void drawIcon(int32_t x, int32_t y);
    bool isClassicMacPush() const;
    // An option menu or a combo box drawn in the classic Macintosh way.
    bool isClassicOption() const
    {
        const Mode mode = m_button.getMenuMode();
        return m_button.isMenuStyle() && VxLookIsClassicMac() && (mode == Mode::Option || mode == Mode::ComboBox);
    }
    // Shown as the item of a menu that the pointer or the keys are on.
    bool isMenuArmedLook() const
    {
        if (Vxlook == VxLook::Motif || isClassicOption())
            return false;
        const Mode mode = m_button.getMenuMode();
        if (m_button.isMenuStyle() && (mode == Mode::Option || mode == Mode::ComboBox))
            return !(mode == Mode::Option && Vxcurtheme);
        return has(Flags::AutoArm) && is(State::Armed) && !has(VxObjectFlags::ShowBorder);
    }
    void drawCascadeArrow();
    void drawComboBoxFrame();
    void drawOptionMenuFrame();
    void drawOptionArrows(const VxRectangle& box);
    void drawWindowsFocusRect(int32_t x, int32_t baseline, int32_t width, float ascent, float descent, size_t lines);
    bool hasOwnPaint(VxColorSlot slot) const
    {
        const VxObjectPaints& paints = m_button.appearance().paints;
        return paints.color(slot) || paints.pattern(slot);
    }
    bool isPressedInside() const { return is(VxObjectState::MousePressed) && m_button.isMouseInside(); }
    void drawMacPushFrame();
    void drawRoundedFrame(const VxRectangle& rect);
    void drawDefaultRing(const VxRectangle& rect);

    VxButton& m_button;
    VxDrawingContext& m_context;
    VxRectangle m_rect;
    VxRectangle m_body;
    VxRectangle m_clip;
    std::shared_ptr<VxFont> m_font;
};

uint16_t VxButton::getCheckMarkWidth()
{
    return kCheckMarkSize;
}

void VxButton::draw(VxDrawingContext& context, const VxRectangle&, bool isolated, bool sprite)
{
    if (!isolated) {
        if (!sprite) {
            context.setOpacity(appearance().getAlpha());
            context.setInk(VxInkMode(appearance().ink));
        }
        if (!getBitmapEffects())
            context.begin(false);
        else if (!context.beginWithEffects(*getBitmapEffects(), VxUtilRectInset(m_rect, -getFocusBorderWidth())))
            return;
    }
    VxButtonPainter(*this, context).draw();
    if (!isolated)
        context.end();
}

bool VxButtonPainter::isNative() const
{
    const bool candidate = has(VxObjectFlags::ThreeD) && has(VxObjectFlags::ShowBorder) && !has(Flags::AutoArm) &&
                           !has(VxObjectFlags::Shadow) && has(VxObjectFlags::Opaque);
    const Shape shape = m_button.getShape();
    const bool supported = (VxThemeSupports(VxThemeWidgetType::PushButton) && shape == Shape::Standard) ||
                           (VxThemeSupports(VxThemeWidgetType::BevelButton) && shape == Shape::Rectangle);
    const VxObjectPaints& paints = m_button.appearance().paints;
    return candidate && supported && !paints.color(Background) && !paints.pattern(Background);
}

void VxButtonPainter::draw()
{
    m_context.setLineAttributes({});
    // Not for the items of a menu, which show the keys' place by their arming.
    if (Vxlook == VxLook::Motif && is(VxObjectState::KeyboardFocus) && !m_button.isTabbed() &&
        !m_button.getExtraFlag(VxExtraFlags::NoFocusBorder) &&
        !(has(Flags::AutoArm) && !has(VxObjectFlags::ShowBorder)))
        m_button.drawFocusBorder(m_context, m_rect);

    if (VxField* field = m_button.getEntryField()) {
        drawComboBoxFrame();
        field->draw(m_context, m_rect, false, false);
        return;
    }

    const bool opaque = has(VxObjectFlags::Opaque);
    const bool wasOpaqueText = opaque && m_context.changeOpaque(true);
    if (!drawThemed()) {
        if (opaque)
            fill();
        frame();
    }
    drawLabel();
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
    if (type == VxThemeWidgetType::OptionMenu) {
        area = m_rect;
        m_clip.width =
            uint16_t(std::max<int32_t>(m_clip.width - Vxcurtheme->getMetric(VxThemeMetric::OptionMenuArrowWidth), 0));
    }
    if (type == VxThemeWidgetType::None || !VxThemeSupports(type))
        return false;
    VxThemeWidgetInfo info = m_button.getThemeInfo(type);
    if (is(State::ShownAsDefault))
        info.state |= VxThemeWidgetState::Default;
    // The theme here draws a default button the same at every moment, so it needs no ticks to animate it.
    Vxcurtheme->drawWidget(m_context, info, area);
    return true;
}

void VxButtonPainter::fill()
{
    const Shape shape = m_button.getShape();
    VxRectangle area = m_body;
    if (shape == Shape::RoundRect && has(VxObjectFlags::ShowBorder))
        area = VxUtilRectInset(area, border() / 2);
    else if (has(VxObjectFlags::ShowBorder) && shape != Shape::RoundRect)
        area = VxUtilRectInset(area, border());

    const bool armed = is(State::Armed);
    bool hilite = false;
    if (isClassicOption())
        hilite = is(State::MenuShown);
    else if (isMenuArmedLook() && is(VxObjectState::KeyboardFocus) && !is(State::MenuShown))
        hilite = true;
    else if (!(m_button.isCheckOrRadio() && !has(Flags::ShowIcon)))
        hilite = (m_button.isHilitedShown() && has(Flags::HiliteFill)) || (armed && has(Flags::ArmFill)) ||
                 (armed && !has(VxObjectFlags::ShowBorder) && Vxlook != VxLook::Motif);
    m_button.setForeground(m_context, hilite ? Hilite : Background, false, armed && !has(VxObjectFlags::ShowBorder));

    if (m_button.isTabbed() && VxThemeSupports(VxThemeWidgetType::TabPane))
        return;
    if (m_button.isTabbed()) {
        const int32_t row = int32_t(std::ceil(VxFontGetAscent(m_font.get()))) + 7;
        area.y = int16_t(area.y + row);
        area.height = uint16_t(std::max<int32_t>(area.height - row, 0));
    }
    if (isClassicMacPush()) {
        // A pressed classic push button goes gray, unless it has a hilite colour of its own.
        area = VxUtilRectInset(m_body, 1);
        if (m_button.isHilitedShown())
            hasOwnPaint(Hilite) ? use(Hilite) : m_context.setForeground(m_context.getGray());
        else
            use(Background);
    }
    switch (shape) {
    case Shape::RoundRect: m_context.fillRoundRect(area, kRoundRectRadius); break;
    case Shape::Oval: m_context.fillArc(area, 0, 360); break;
    case Shape::Unused: break;
    default: m_context.fillRect(area); break;
    }

    if (m_button.getCard() && m_button.getCard()->getDefaultButton() == &m_button && is(State::ShownAsDefault)) {
        if (Vxlook == VxLook::Windows95) {
            use(Border);
            m_context.drawRect(VxUtilRectInset(m_body, -1));
        } else if (VxLookIsClassicMac()) {
            drawDefaultRing(VxUtilRectInset(m_body, -3));
        } else {
            const VxRectangle ring = VxUtilRectInset(m_body, Vxlook == VxLook::Motif ? -4 : -3);
            m_button.draw3DBorder(m_context, ring, VxBevelStyle::Sunken, std::max<uint16_t>(border() / 2, 1));
        }
    }
}

void VxButtonPainter::frame()
{
    const Shape shape = m_button.getShape();
    const bool hilited = m_button.isHilitedShown();
    const bool armed = is(State::Armed);
    switch (shape) {
    case Shape::RoundRect:
        if (border() != 0) {
            m_context.setLineAttributes(
                {uint16_t(border() - 1), VxLineStyle::Solid, VxCapStyle::Butt, VxJoinStyle::Bevel});
            use(Foreground);
            // A stroke centred on the edge would put the right and bottom sides outside the button.
            m_context.drawRoundRect(m_body, kRoundRectRadius, true);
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
        if (m_button.getMenuMode() != Mode::Cascade || !has(Flags::AutoArm))
            return;
        break;
    case Shape::Oval:
        if ((has(Flags::HiliteBorder) && hilited) || has(VxObjectFlags::ShowBorder) ||
            (has(Flags::ArmBorder) && (armed || is(VxObjectState::KeyboardFocus)))) {
            use(Foreground);
            m_context.drawArc(m_body, 0, 360);
        }
        return;
    default: break;
    }

    if (has(VxObjectFlags::Shadow))
        m_button.drawShadow(m_context, m_rect, m_button.appearance().shadowOffset);
    if (m_button.isCheckOrRadio() && !has(VxObjectFlags::ShowBorder))
        return;
    if (isClassicMacPush())
        return drawMacPushFrame();
    const bool pressed = (has(Flags::HiliteBorder) && hilited) ||
                         (has(Flags::AutoArm) && armed && Vxlook == VxLook::Motif && has(Flags::ArmBorder));
    const bool shown =
        has(VxObjectFlags::ShowBorder) || (has(Flags::ArmBorder) && (armed || is(VxObjectState::KeyboardFocus)) &&
                                           (Vxlook == VxLook::Motif || has(Flags::AutoArm)));
    if (has(VxObjectFlags::ThreeD)) {
        if (pressed)
            m_button.draw3DBorder(m_context, m_body,
                                  has(VxObjectFlags::ShowBorder) ? VxBevelStyle::SunkenButton : VxBevelStyle::Raised,
                                  border());
        else if (shown)
            m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
    } else if (shown || pressed) {
        m_button.drawBorder(m_context, m_body, border());
    }
}

// Without a theme, the Macintosh look draws its own push buttons.
bool VxButtonPainter::isClassicMacPush() const
{
    return VxLookIsClassicMac() && m_button.getShape() == Shape::Standard && has(VxObjectFlags::ThreeD) &&
           has(VxObjectFlags::ShowBorder) && !has(Flags::AutoArm) && !has(VxObjectFlags::Shadow) &&
           has(VxObjectFlags::Opaque);
}

void VxButtonPainter::drawRoundedFrame(const VxRectangle& rect)
{
    const int32_t x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    m_context.setForeground(m_button.isDisabled() ? m_context.getGray() : kVxBlack);
    const VxPoint outline[] = {at(x0 + 2, y0),     at(x1 - 3, y0),     at(x1 - 1, y0 + 2),
                               at(x1 - 1, y1 - 3), at(x1 - 3, y1 - 1), at(x0 + 2, y1 - 1),
                               at(x0, y1 - 3),     at(x0, y0 + 2),     at(x0 + 2, y0)};
    m_context.drawLines(outline);
}

void VxButtonPainter::drawMacPushFrame()
{
    drawRoundedFrame(m_body);
    if (m_button.isDisabled())
        return;
    const int32_t x0 = m_body.x, y0 = m_body.y, x1 = m_body.right(), y1 = m_body.bottom();
    const bool hilited = m_button.isHilitedShown();
    const VxColor darkGray = VxColorFromComponents(0x7070, 0x7070, 0x7070);
    hilited ? m_context.setForeground(darkGray) : use(Bottom);
    const VxPoint shade[] = {at(x0 + 1, y1 - 3), at(x1 - 4, y1 - 3), at(x1 - 4, y1 - 4), at(x1 - 3, y1 - 4),
                             at(x1 - 3, y0 + 1)};
    m_context.drawLines(shade);
    if (!hilited) {
        use(Top);
        const VxPoint light[] = {at(x0 + 2, y1 - 3), at(x0 + 2, y0 + 2), at(x0 + 3, y0 + 3), at(x0 + 2, y0 + 2),
                                 at(x1 - 3, y0 + 2)};
        m_context.drawLines(light);
    }
    hilited ? use(Bottom) : m_context.setForeground(darkGray);
    const VxPoint deep[] = {at(x0 + 2, y1 - 2), at(x1 - 3, y1 - 2), at(x1 - 3, y1 - 3), at(x1 - 2, y1 - 3),
                            at(x1 - 2, y0 + 2)};
    m_context.drawLines(deep);
}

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

void VxButtonPainter::drawIcon(int32_t x, int32_t y)
{
    if (VxImage* icon = m_button.getShownIcon())
        icon->drawCentered(m_context, x, y);
}

void VxButtonPainter::drawLabel()
{
    const VxMargins& margins = m_button.getMargins();
    const int32_t innerWidth = m_body.width - margins.left - margins.right;
    const int32_t innerHeight = m_body.height - margins.top - margins.bottom;
    const int32_t centreX = m_body.x + margins.left + innerWidth / 2;
    const int32_t centreY = m_body.y + margins.top + innerHeight / 2;
    const int32_t pressOffset =
        Vxlook == VxLook::Windows95 && has(VxObjectFlags::ThreeD) && m_button.isHilitedShown() &&
                (m_button.getShape() == Shape::Standard || (m_button.isCheckOrRadio() && has(Flags::ShowIcon)))
            ? 1
            : 0;

    VxImage* icon = has(Flags::ShowIcon) ? m_button.getShownIcon() : nullptr;
    if (icon && m_button.m_iconGravity != 0) {
        VxRectangle box = VxUtilRectInset(m_rect, border());
        box.x = int16_t(box.x + margins.left);
        box.y = int16_t(box.y + margins.top);
        box.width = uint16_t(std::max<int32_t>(box.width - margins.left - margins.right, 0));
        box.height = uint16_t(std::max<int32_t>(box.height - margins.top - margins.bottom, 0));
        icon->drawInRect(m_context, box, VxImagePlacement(m_button.m_iconGravity));
        icon = nullptr;
    }

    const VxStringRef label = m_button.computeShownLabel();
    const bool drawsName = has(Flags::ShowName) && !VxStringIsEmpty(label) &&
                           m_button.getMenuItemKind() != VxMenuItemKind::Separator && !m_button.isTabbed();
    if (!drawsName) {
        if (icon)
            drawIcon(centreX + pressOffset, centreY + pressOffset);
        return;
    }

    // Colour
    if (m_button.isDisabled()) {
        if (Vxlook == VxLook::Motif) {
            use(Foreground);
            m_context.setFillStyle({VxFillStyle::Stippled, nullptr});
        } else if (VxLookIsClassicMac() || Vxcurtheme) {
            m_context.setForeground(m_context.getGray());
        } else {
            use(Top);
        }
    } else if ((isMenuArmedLook() && is(VxObjectState::KeyboardFocus) && !is(State::MenuShown)) ||
               (m_button.isMenuStyle() && !has(VxObjectFlags::ShowBorder) && is(State::Armed) &&
                Vxlook != VxLook::Motif)) {
        m_button.setForeground(m_context, HilitedButtonText, false, true);
    } else {
        use(Foreground);
    }

    std::vector<VxOwnedString> lines;
    {
        const std::u16string units = VxStringConvertToUnicode(label);
        size_t start = 0;
        for (;;) {
            const size_t end = units.find(u'\n', start);
            lines.push_back(VxStringFromUTF16(units.substr(start, end == units.npos ? units.npos : end - start)));
            if (end == units.npos)
                break;
            start = end + 1;
        }
    }
    const float ascent = VxFontGetAscent(m_font.get());
    const float descent = VxFontGetDescent(m_font.get());
    const float leading = VxFontGetLeading(m_font.get());
    const float lineHeight = ascent + descent + leading;
    float baseline;
    float textHeight;
    if (lines.size() == 1) {
        baseline = std::round(centreY + (ascent - descent) * 0.5f);
        textHeight = ascent;
    } else {
        textHeight = float(lines.size()) * lineHeight;
        baseline = leading * 0.5f + centreY - textHeight * 0.5f + ascent;
    }

    const VxSavedDrawingState saved(m_context);
    m_context.clipToRect(m_clip);
    const uint32_t align = m_button.getFlags() & Flags::AlignMask;
    if (icon && m_button.m_iconGravity == 0) {
        int32_t iconX = centreX, iconY = centreY;
        const VxRectangle& iconRect = icon->getRect();
        if (align == 0x200) {
            iconY = int32_t(centreY - (0.5f * textHeight + 1));
            baseline = float(m_body.bottom() - margins.bottom) - textHeight + ascent - descent - 1;
        } else if (align == 0) {
            iconX = m_body.right() - margins.right - iconRect.width / 2;
        } else {
            iconX = m_body.x + margins.left + iconRect.width / 2;
        }
        drawIcon(iconX + pressOffset, iconY + pressOffset);
    }

    float x = float(m_body.x + margins.left + border() - 2);
    bool first = true;
    uint32_t charsBefore = 0;
    float firstBaseline = baseline, firstX = x, lastWidth = 0;
    for (const VxOwnedString& line : lines) {
        const float width = VxFontMeasureTextFloat(m_font.get(), line);
        lastWidth = width;
        if (align == 0x200 || align == 0x600) {
            x = std::floor(centreX - width * 0.5f);
            // An option menu centres its choice in the room that its indicator leaves.
            if (m_button.getMenuMode() == Mode::Option && (Vxlook == VxLook::Macintosh || Vxlook == VxLook::Windows95))
                x = float(m_clip.x) + float(m_clip.width - margins.left) / 2 - width * 0.5f;
            else if (m_button.getMenuMode() == Mode::Option || m_button.getMenuMode() == Mode::ComboBox)
                x -= float(kOptionArrowWidth);
            else if (m_button.getMenuMode() == Mode::Cascade)
                x -= float(m_rect.height / 2);
        } else if (align == 0x400) {
            x = float(m_body.right() - margins.right) - width - float(border() - 2);
            if (m_button.getMenuMode() == Mode::Cascade)
                x -= float(m_rect.height);
            else if (m_button.getMenuMode() == Mode::Option)
                x -= 24;
        } else if (first) {
            // A submenu's item in a menu of check boxes keeps its label in line with theirs.
            if ((m_button.isCheckOrRadio() || m_button.m_leavesRoomForMark) && !has(Flags::ShowIcon)) {
                x += float(VxButton::getCheckMarkWidth() + margins.left);
                // Beside the Windows 95 mark the text sits a pixel lower and nearer.
                if (Vxlook == VxLook::Windows95 && m_button.isCheckOrRadio()) {
                    x -= 1;
                    baseline += 1;
                }
            }
        }
        const int16_t y = VxSaturate<int16_t>(std::lround(baseline));
        if (first) {
            firstX = x;
            firstBaseline = baseline;
        }
        if (Vxlook == VxLook::Windows95 && m_button.isDisabled()) {
            use(Top);
            m_context.drawText(x + 1 + pressOffset, int16_t(y + 1 + pressOffset), line, m_font.get());
            use(Bottom);
        }
        const float nudge =
            m_button.isMenuStyle() && m_button.getMenuMode() == Mode::Option && Vxlook != VxLook::Windows95 ? 2 : 0;
        m_context.drawText(x + nudge + pressOffset, int16_t(y + pressOffset), line, m_font.get());
        if (!VxStringIsEmpty(m_button.m_acceleratorText)) {
            const float accelWidth = VxFontMeasureTextFloat(m_font.get(), m_button.m_acceleratorText);
            const bool rightAligned =
                margins.right == VxMargins::kDefault || m_button.getMenuItemKind() != VxMenuItemKind::None;
            const float accelX = rightAligned ? float(m_body.right() - margins.right) - accelWidth
                                              : float(m_body.right() - margins.right);
            m_context.drawText(accelX, y, m_button.m_acceleratorText, m_font.get());
        }
        // The mnemonic is underlined while the option key is held, except in the Macintosh looks.
        const uint32_t length = VxStringGetLength(line);
        const uint32_t mnemonic = m_button.m_mnemonic;
        if (mnemonic > charsBefore && mnemonic <= charsBefore + length &&
            !(VxLookIsClassicMac() || (Vxcurtheme && Vxcurtheme->getThemeFamily() == VxLook::Macintosh)) &&
            (Vxmodifierstate & VxModifiers::Option)) {
            const uint32_t k = mnemonic - charsBefore;
            std::u16string units = VxStringConvertToUnicode(line);
            const float before = VxFontMeasureTextFloat(m_font.get(), VxStringFromUTF16(units.substr(0, k - 1)));
            const float after = VxFontMeasureTextFloat(m_font.get(), VxStringFromUTF16(units.substr(0, k)));
            m_context.drawLine(int16_t(x + before), int16_t(y + 1), int16_t(x + after - 1), int16_t(y + 1));
        }
        if (m_button.getMenuMode() == Mode::Cascade && m_button.getMenuItemKind() == VxMenuItemKind::Item)
            drawCascadeArrow();
        charsBefore += length;
        baseline += lineHeight;
        first = false;
    }
    if (m_button.m_labelWidth != 0 && !m_button.isUnnamed())
        m_context.drawText(float(m_rect.x + margins.left), VxSaturate<int16_t>(std::lround(firstBaseline)),
                           VxNameGetString(m_button.getName()), m_font.get());
    m_context.setFillStyle({});
    drawWindowsFocusRect(int32_t(firstX), int32_t(std::lround(firstBaseline)), int32_t(lastWidth) + 2, ascent, descent,
                         lines.size());
}

// The arrow of an item that leads to a submenu: in the Motif look a bevelled triangle, lit from the other side while
// the item is chosen.
void VxButtonPainter::drawCascadeArrow()
{
    const int32_t right = m_body.right(), middle = m_body.y + m_body.height / 2;
    if (Vxlook != VxLook::Motif) {
        const VxPoint arrow[] = {at(right - 9, middle), at(right - 13, middle + 4), at(right - 13, middle - 4)};
        m_context.fillPolygon(arrow);
    } else {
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
    if (has(VxObjectFlags::ShowBorder) && border() != 0 && !VxThemeIsNative())
        m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Raised, border());
}

// The box of a combo box, with the button that drops its list at the right.
void VxButtonPainter::drawComboBoxFrame()
{
    if (VxThemeSupports(VxThemeWidgetType::ComboBox)) {
        Vxcurtheme->drawWidget(m_context, m_button.getThemeInfo(VxThemeWidgetType::ComboBox), m_body);
        return;
    }
    const int32_t bx = m_body.x, by = m_body.y, bw = m_body.width, bh = m_body.height;
    const bool hilited = m_button.isHilitedShown();
    if (Vxlook == VxLook::Windows95) {
        const int32_t size = bh - 2 * border();
        m_button.drawScrollArrow(m_context, VxSaturate<int16_t>(bx + bw + border() - bh),
                                 VxSaturate<int16_t>(by + border()), uint16_t(std::max(size, 0)),
                                 VxArrowDirection::Down, true, hilited);
        m_button.draw3DBorder(m_context, m_body, VxBevelStyle::Sunken, border());
    } else if (VxLookIsClassicMac()) {
        m_button.drawBorder(m_context, VxUtilMakeRect(bx, by, std::max(bw - bh - 2, 0), bh), 1);
        const VxRectangle square = VxUtilMakeRect(bx + bw - bh, by, bh, bh);
        use(is(State::MenuShown) ? Hilite : Background);
        m_context.fillRect(square);
        drawRoundedFrame(square);
        drawOptionArrows(VxUtilRectInset(square, 2));
    } else {
        use(Background);
        m_context.fillRect(VxUtilMakeRect(bx + bw - bh, by, bh, bh));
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
    const int32_t bx = m_body.x, by = m_body.y, bw = m_body.width, bh = m_body.height;
    const bool open = is(State::MenuShown);
    if (Vxlook == VxLook::Windows95) {
        drawComboBoxFrame();
        m_clip.x = int16_t(m_clip.x + 4);
        m_clip.width = uint16_t(std::max<int32_t>(m_clip.width - m_rect.height - 4, 0));
    } else if (VxLookIsClassicMac()) {
        if (!m_button.isDisabled()) {
            const VxRectangle inner = VxUtilRectInset(m_body, 1);
            m_button.draw3DBorder(
                m_context, VxUtilMakeRect(inner.x, inner.y, std::max<int32_t>(inner.width - bh, 0), inner.height),
                open ? VxBevelStyle::Sunken : VxBevelStyle::Raised, 1);
        }
        drawRoundedFrame(m_body);
        drawOptionArrows(VxUtilRectInset(VxUtilMakeRect(bx + bw - bh, by, bh, bh), 1));
        m_clip.width = uint16_t(std::max<int32_t>(m_clip.width - m_rect.height, 0));
    } else {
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
    if (Vxlook != VxLook::Windows95 || !is(VxObjectState::KeyboardFocus) || isMenuArmedLook() || has(Flags::AutoArm))
        return;
    VxRectangle ring = VxUtilRectInset(m_body, 3);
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
    m_context.setFillStyle({});
}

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
        moved[i] = at(points[i].x + x, points[i].y + y);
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

void VxButtonPainter::drawThemedTabs()
{
    using enum VxThemeWidgetType;
    const std::vector<VxOwnedString>& tabs = m_button.getTabs();
    const float ascent = VxFontGetAscent(m_font.get());
    const int32_t textHeight = int32_t(std::ceil(ascent + VxFontGetDescent(m_font.get())));
    const VxTheme& theme = *Vxcurtheme;
    int32_t tabHeight = theme.getMetric(VxThemeMetric::TabHeight);
    if (tabHeight == 0)
        tabHeight = textHeight + 4;
    const int32_t paneTop =
        theme.getPropertyBool(VxThemeProperty::TabsOverlapPane) ? (tabHeight / 2) & ~1 : textHeight + 4;
    const int32_t padding =
        theme.getMetric(VxThemeMetric::TabRightPadding) + theme.getMetric(VxThemeMetric::TabLeftPadding);
    const int32_t inset = theme.getMetric(VxThemeMetric::TabLeftPadding);
    const int32_t overlap = theme.getMetric(VxThemeMetric::TabOverlap);
    const int32_t lower = theme.getMetric(VxThemeMetric::UnselectedTabOffset);
    const int32_t baseline =
        m_body.y + (tabHeight - textHeight + 1) / 2 + int32_t(std::ceil(ascent + VxFontGetLeading(m_font.get())));

    std::vector<VxOwnedString> shown;
    std::vector<int32_t> widths;
    int32_t total = 0;
    for (const VxOwnedString& tab : tabs) {
        VxOwnedString text = tab;
        if (VxStringBeginsWithCString(tab, "(", VxStringOptions::Exact))
            text = VxStringFromUTF16(VxStringConvertToUnicode(tab).substr(1));
        widths.push_back(VxFontMeasureText(m_font.get(), text) + padding);
        total += widths.back() - overlap;
        shown.push_back(std::move(text));
    }
    int32_t x = m_body.x + theme.getMetric(VxThemeMetric::FirstTabOffset);
    if (theme.getPropertyBool(VxThemeProperty::CentersTabs) && total < m_body.width)
        x += (m_body.width - total) / 2;

    const size_t selected = size_t(m_button.GetMenuHistory()) - 1;
    const uint16_t hovered = Vxbuttonhoveredtab < 0 ? VxButton::kNoTab : uint16_t(Vxbuttonhoveredtab);
    const bool pressedInside = is(VxObjectState::MousePressed) && m_button.isMouseInside();
    const uint16_t pressed =
        pressedInside && m_button.getTabUnderMouse() == Vxbuttonpressedtab ? Vxbuttonpressedtab : VxButton::kNoTab;
    int32_t selectedX = 0;
    for (size_t i = 0, at = size_t(x); i < tabs.size(); ++i) {
        if (i == selected)
            selectedX = int32_t(at) - m_body.x;
        at += size_t(widths[i] - overlap);
    }
    const bool paneFirst = theme.getPropertyBool(VxThemeProperty::DrawsTabPaneFirst);
    const auto drawPane = [&] {
        VxThemeWidgetInfo pane{.type = TabPane};
        pane.state = m_button.isDisabled() ? VxThemeWidgetState::Disabled : 0;
        pane.data = VxRectangle{int16_t(selectedX), 0, uint16_t(selected < widths.size() ? widths[selected] : 0), 0};
        theme.drawWidget(m_context, pane,
                         VxUtilMakeRect(m_body.x, m_body.y + paneTop, m_body.width, m_body.height - paneTop));
    };
    if (tabs.empty())
        drawPane();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if ((paneFirst && i == 0) || (!paneFirst && i == selected))
            drawPane();
        const bool disabledTab = VxStringGetLength(shown[i]) != VxStringGetLength(tabs[i]);
        VxThemeWidgetInfo tab{.type = Tab};
        if (disabledTab || m_button.isDisabled())
            tab.state |= VxThemeWidgetState::Disabled;
        if (i == selected)
            tab.state |= VxThemeWidgetState::Hilited;
        if (i == pressed)
            tab.state |= VxThemeWidgetState::Pressed | VxThemeWidgetState::MouseOver;
        if (i == hovered)
            tab.state |= VxThemeWidgetState::MouseOver;
        if (i > 0 && i - 1 == selected)
            tab.attributes |= VxThemeWidgetAttributes::TabBeforeSelected;
        if (i + 1 == selected)
            tab.attributes |= VxThemeWidgetAttributes::TabAfterSelected;
        if (i == 0)
            tab.attributes |= VxThemeWidgetAttributes::FirstTab;
        if (i + 1 == tabs.size())
            tab.attributes |= VxThemeWidgetAttributes::LastTab;
        const int32_t offset = i == selected ? 0 : lower;
        theme.drawWidget(m_context, tab, VxUtilMakeRect(x, m_body.y + offset, widths[i] + 1, tabHeight - offset + 1));
        if (tab.state & VxThemeWidgetState::Disabled)
            m_context.setForeground(m_context.getGray());
        else
            m_button.setForeground(m_context, i == selected ? HilitedButtonText : ButtonText, false, true);
        m_context.drawText(float(x + inset), int16_t(baseline + offset), shown[i], m_font.get());
        x += widths[i] - overlap;
    }
}

void VxButtonPainter::drawTabs()
{
    if (VxThemeSupports(VxThemeWidgetType::Tab) && VxThemeSupports(VxThemeWidgetType::TabPane))
        return drawThemedTabs();
    const std::vector<VxOwnedString>& tabs = m_button.getTabs();
    const float ascent = VxFontGetAscent(m_font.get());
    const int32_t textHeight = int32_t(std::ceil(ascent + VxFontGetDescent(m_font.get())));
    const int32_t rowHeight = textHeight + 4;
    const int32_t baseline =
        m_body.y + (rowHeight - textHeight + 1) / 2 + int32_t(std::ceil(ascent + VxFontGetLeading(m_font.get())));
    const bool mac = VxLookIsClassicMac();
    // The classic Macintosh look shows the tab that the press began on as pressed while the pointer stays on it.
    const bool pressedInside = is(VxObjectState::MousePressed) && m_button.isMouseInside();
    const uint16_t pressed = mac && pressedInside && m_button.getTabUnderMouse() == Vxbuttonpressedtab
                                 ? Vxbuttonpressedtab
                                 : VxButton::kNoTab;
    const size_t selected = size_t(m_button.GetMenuHistory()) - 1;
    const int32_t y = m_body.y;
    int32_t x = m_body.x + 2;
    int32_t selectedLeft = -1, selectedRight = -1;
    for (size_t i = 0; i < tabs.size(); ++i) {
        VxOwnedString text = tabs[i];
        const bool disabledTab = VxStringBeginsWithCString(text, "(", VxStringOptions::Exact);
        if (disabledTab)
            text = VxStringFromUTF16(VxStringConvertToUnicode(text).substr(1));
        const int32_t tw = VxFontMeasureText(m_font.get(), text);
        const bool isSelected = i == selected;
        const bool isPressed = i == pressed;
        int32_t textX = 0, textY = baseline;
        if (mac) {
            // A trapezoid whose slant grows with the font.
            const int32_t row = textHeight - 2;
            const int32_t t = row < 2 ? 1 : (row - 2) / 3;
            const int32_t base = y + row + 2;
            const VxPoint shape[] = {at(x, base),
                                     at(x + t, y + 3),
                                     at(x + t + 2, y + 1),
                                     at(x + t + 4, y),
                                     at(x + t + tw + 6, y),
                                     at(x + t + tw + 8, y + 1),
                                     at(x + t + tw + 10, y + 3),
                                     at(x + 2 * t + tw + 10, base)};
            if (isSelected)
                use(Background);
            else if (isPressed)
                m_context.setForeground(kDarkGray);
            else
                use(Shadow);
            m_context.fillPolygon(shape);
            std::array<VxPoint, 8> outline = std::to_array(shape);
            outline.front().y = int16_t(base - 2);
            outline.back().y = int16_t(base - 2);
            m_context.setForeground(kVxBlack);
            m_context.drawLines(outline);
            use(Top);
            const VxPoint lit[] = {at(x + 1, base - 2), at(x + t + 1, y + 3), at(x + t + 3, y + 1),
                                   at(x + t + tw + 7, y + 1)};
            m_context.drawLines(lit);
            use(Bottom);
            const VxPoint shaded[] = {at(x + t + tw + 7, y + 2), at(x + t + tw + 9, y + 3),
                                      at(x + 2 * t + tw + 9, base - 2)};
            m_context.drawLines(shaded);
            if (isSelected) {
                selectedLeft = x;
                selectedRight = x + 2 * t + tw + 10;
            }
            textX = x + row / 2 + 2;
            x += tw + VxButton::getClassicTabRoom(m_font.get());
        } else {
            // The chosen tab stands up to the top and a little into its neighbours; the others sit inside their
            // room, two pixels lower.
            const int32_t inset = isSelected ? 0 : 2;
            const int32_t left = x + inset, right = x + tw + 13 - inset, top = y + inset;
            if (isSelected)
                use(Background);
            else
                hasOwnPaint(Shadow) ? use(Shadow) : use(Background);
            m_context.fillRect(VxUtilMakeRect(left + 1, top + 1, right - left - 1, rowHeight - inset - 1));
            use(Top);
            const bool afterSelected = i > 0 && i - 1 == selected;
            if (!afterSelected || isSelected) {
                const VxPoint lit[] = {at(left, y + rowHeight), at(left, top + 2), at(left + 2, top)};
                m_context.drawLines(lit);
            }
            m_context.drawLine(int16_t(left + 2), int16_t(top), int16_t(right - 1), int16_t(top));
            if (i + 1 != selected || isSelected) {
                use(Bottom);
                m_context.drawLine(int16_t(right), int16_t(top + 1), int16_t(right), int16_t(y + rowHeight));
                m_context.setForeground(kVxBlack);
                m_context.drawLine(int16_t(right + 1), int16_t(top + 2), int16_t(right + 1), int16_t(y + rowHeight));
            }
            if (isSelected) {
                selectedLeft = left;
                selectedRight = right + 1;
            }
            textX = x + 8;
            textY = baseline + (isSelected ? 0 : 2);
            x += tw + 12;
        }
        // The label of a tab that cannot be chosen is greyed in the way of the look.
        if (disabledTab || m_button.isDisabled()) {
            if (mac) {
                m_context.setForeground(m_context.getGray());
            } else if (Vxlook == VxLook::Motif) {
                use(Foreground);
                m_context.setFillStyle({VxFillStyle::Stippled, nullptr});
            } else {
                use(Top);
                m_context.drawText(float(textX), int16_t(textY + 1), text, m_font.get());
                use(Bottom);
            }
        } else {
            m_button.setForeground(m_context, mac && isPressed ? HilitedButtonText : ButtonText, false, true);
        }
        m_context.drawText(float(textX), int16_t(textY), text, m_font.get());
        m_context.setFillStyle({});
    }

    // The pane, open where the chosen tab joins it.
    const int32_t top = mac ? y + textHeight : y + rowHeight;
    const int32_t right = m_body.right() - 1, bottom = m_body.bottom() - 1;
    const auto topEdge = [&](int32_t offset) {
        const int32_t edge = top + offset;
        if (selectedLeft < 0) {
            m_context.drawLine(int16_t(m_body.x + offset), int16_t(edge), int16_t(right - offset), int16_t(edge));
            return;
        }
        if (selectedLeft > m_body.x + offset)
            m_context.drawLine(int16_t(m_body.x + offset), int16_t(edge), int16_t(selectedLeft), int16_t(edge));
        if (selectedRight < right - offset)
            m_context.drawLine(int16_t(selectedRight), int16_t(edge), int16_t(right - offset), int16_t(edge));
    };
    if (mac) {
        m_context.setForeground(kVxBlack);
        topEdge(0);
        m_context.drawLines(
            std::to_array({at(m_body.x, top), at(m_body.x, bottom), at(right, bottom), at(right, top)}));
        use(Top);
        topEdge(1);
        m_context.drawLine(int16_t(m_body.x + 1), int16_t(top + 1), int16_t(m_body.x + 1), int16_t(bottom - 1));
        use(Bottom);
        m_context.drawLines(
            std::to_array({at(m_body.x + 1, bottom - 1), at(right - 1, bottom - 1), at(right - 1, top + 1)}));
        return;
    }
    use(Top);
    topEdge(0);
    m_context.drawLine(m_body.x, int16_t(top), m_body.x, int16_t(bottom));
    use(Bottom);
    m_context.drawLines(
        std::to_array({at(m_body.x + 1, bottom - 1), at(right - 1, bottom - 1), at(right - 1, top + 1)}));
    m_context.setForeground(kVxBlack);
    m_context.drawLines(std::to_array({at(m_body.x, bottom), at(right, bottom), at(right, top)}));
}

// The theme, the shape and redrawing

VxThemeWidgetInfo VxButton::getThemeInfo(VxThemeWidgetType type) const
{
    VxThemeWidgetInfo info = VxControl::getThemeInfo(type);
    info.state = 0;
    const bool inside = VxUtilRectContainsPoint(m_rect, Vxmousex, Vxmousey);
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
    if (type == VxThemeWidgetType::PushButton && isHilitedShown())
        info.state |= VxThemeWidgetState::Pressed;
    return info;
}

namespace {

// A button that shows nothing but its icon looks the same in every state.
bool isPlainIcon(const VxButton& button)
{
    return button.getFlag(Flags::ShowIcon) && !button.getFlag(Flags::ShowName) &&
           !button.getFlag(VxObjectFlags::ShowBorder | VxObjectFlags::Opaque | VxObjectFlags::Shadow) &&
           !(button.getFlag(Flags::HiliteBorder) && button.isHilitedShown()) &&
           !(button.getFlag(Flags::ArmBorder) && button.getState(State::Armed)) &&
           !(button.getState(VxObjectState::KeyboardFocus) && !button.getExtraFlag(VxExtraFlags::NoFocusBorder)) &&
           button.getEntryField() == nullptr;
}

} // namespace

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
    const int32_t x =
        m_rect.x + m_margins.left + (m_rect.width - m_margins.left - m_margins.right) / 2 - iconRect.width / 2;
    const int32_t y =
        m_rect.y + m_margins.top + (m_rect.height - m_margins.top - m_margins.bottom) / 2 - iconRect.height / 2;
    const int32_t dx = x - shape.rect.x, dy = y - shape.rect.y;
    shape.rect = VxUtilRectOffset(shape.rect, dx, dy);
    shape.solid = VxUtilRectOffset(shape.solid, dx, dy);
    shape.maskOrigin = VxUtilMakePoint(shape.maskOrigin.x + dx, shape.maskOrigin.y + dy);
}

void VxButton::releaseShape(VxObjectShape& shape)
{
    if (shape.kind == VxShapeKind::Mask)
        if (VxImage* icon = getShownIcon())
            icon->releaseShape(shape);
}

void VxButton::redrawOnStateChange()
{
    const bool iconChanges = (getFlag(Flags::AutoHilite) && getIconId(VxButtonIconSlot::Hilite) != 0) ||
                             getIconId(VxButtonIconSlot::Hover) != 0;
    if (isPlainIcon(*this) && !iconChanges)
        return;
    redrawIfOpen();
}
