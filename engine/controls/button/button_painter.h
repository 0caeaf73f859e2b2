// What one drawing of a button needs to know: the button, the context, and the rectangles that the label and the
// frame leave each other. The drawing of a button's frame and label, of its check box or radio button, and of its
// tabs each have a file of their own.

#pragma once

#include "engine/controls/button/button.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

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

    // A point of a drawn shape, from coordinates that the arithmetic gave as 32-bit numbers.
    static VxPoint at(int32_t x, int32_t y) { return VxUtilMakePoint(x, y); }
    static constexpr VxColor kDarkGray = VxColorFromComponents(0x7070, 0x7070, 0x7070);

private:
    bool has(uint32_t flag) const { return m_button.getFlag(flag); }
    bool is(uint32_t state) const { return m_button.getState(state); }
    uint16_t border() const { return m_button.appearance().borderWidth; }
    void use(VxColorSlot slot, bool reversed = false) const { m_button.setForeground(m_context, slot, reversed); }
    bool isNative() const;
    bool drawThemed();
    void fill();
    void ringDefaultButton();
    void frame();
    void drawLabel();
    float drawIconBesideLabel(const VxImage& icon, int32_t centreX, int32_t centreY, float textHeight, float baseline);
    void drawLabelLine(VxStringRef line, float x, int16_t y, float width, uint32_t charsBefore);
    int32_t pressOffset() const;
    VxImage* drawPlacedIcon();
    void useLabelColor();
    float lineStart(float x, float width, bool first, float& baseline) const;
    void drawAccelerator(int16_t y);
    void drawMnemonic(VxStringRef line, uint32_t charsBefore, float x, int16_t y);
    void drawStyleLines(float x, int16_t y, float width, float ascent);
    void drawTabs();
    // Where a drawn tab lies, and where its label starts.
    struct TabSpan {
        int32_t left, right, textX;
    };
    TabSpan drawClassicMacTab(int32_t& x, int32_t width, int32_t textHeight, bool selected, bool pressed);
    TabSpan drawBevelledTab(int32_t& x, int32_t width, int32_t rowHeight, size_t index, size_t selected);
    void drawTabLabel(VxStringRef text, int32_t x, int32_t y, bool disabled, bool pressed);
    void drawTabPane(int32_t top, int32_t selectedLeft, int32_t selectedRight);
    void drawThemedTabs();
    void drawCheckBox();
    void drawRadioButton();
    void drawIcon(int32_t x, int32_t y);
    bool isClassicMacPush() const;
    // An option menu or a combo box drawn in the classic Macintosh way.
    bool isClassicOption() const
    {
        const VxButtonMenuMode mode = m_button.getMenuMode();
        return m_button.isMenuStyle() && VxLookIsClassicMac() &&
               (mode == VxButtonMenuMode::Option || mode == VxButtonMenuMode::ComboBox);
    }
    // Shown as the item of a menu that the pointer or the keys are on.
    bool isMenuArmedLook() const
    {
        if (Vxlook == VxLook::Motif || isClassicOption())
            return false;
        const VxButtonMenuMode mode = m_button.getMenuMode();
        if (m_button.isMenuStyle() && (mode == VxButtonMenuMode::Option || mode == VxButtonMenuMode::ComboBox))
            return !(mode == VxButtonMenuMode::Option && Vxcurtheme);
        return has(VxButtonFlags::AutoArm) && is(VxButtonState::Armed) && !has(VxObjectFlags::ShowBorder);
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
    // The theme filled the body with its accent colour.
    bool m_accented = false;
};
