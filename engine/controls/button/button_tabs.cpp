// The tabs of a tabbed button and the pane below them: drawn by the theme where it has both, or else in the
// classic Macintosh look's trapezoids or the bevelled tabs of the other looks.

#include "engine/controls/button/button_painter.h"
#include "engine/core/input_state.h"
#include "foundation/string.h"

#include <array>
#include <cmath>

namespace {

using enum VxColorSlot;

// What themedTab needs to know about one tab. The indexes count from 0; pressed holds
// VxButton::kNoTab when no tab is to look pressed.
struct TabPlace {
    size_t index, count, selected;
    uint16_t pressed, hovered;
    bool disabled;
};

// How the theme is to draw a tab: its state, and where it stands among the others and beside the selected one.
VxThemeWidgetInfo themedTab(const TabPlace& place)
{
    const size_t i = place.index;
    VxThemeWidgetInfo tab{.type = VxThemeWidgetType::Tab};
    if (place.disabled)
        tab.state |= VxThemeWidgetState::Disabled;
    if (i == place.selected)
        tab.state |= VxThemeWidgetState::Hilited;
    // A pressed tab is marked as under the pointer too, because drawThemedTabs passes a pressed
    // index just while the pointer is on that tab.
    if (i == place.pressed)
        tab.state |= VxThemeWidgetState::Pressed | VxThemeWidgetState::MouseOver;
    if (i == place.hovered)
        tab.state |= VxThemeWidgetState::MouseOver;
    // The flag names tell on which side the selected tab lies: with tab 1 selected, tab 2 gets
    // TabBeforeSelected and tab 0 gets TabAfterSelected. The test i > 0 matters when nothing is
    // selected: selected is then the largest size_t, and i - 1 would wrap to that same value for
    // tab 0.
    if (i > 0 && i - 1 == place.selected)
        tab.attributes |= VxThemeWidgetAttributes::TabBeforeSelected;
    if (i + 1 == place.selected)
        tab.attributes |= VxThemeWidgetAttributes::TabAfterSelected;
    if (i == 0)
        tab.attributes |= VxThemeWidgetAttributes::FirstTab;
    if (i + 1 == place.count)
        tab.attributes |= VxThemeWidgetAttributes::LastTab;
    return tab;
}

} // namespace

// Works in two passes. The first measures the labels, since centring needs the total width and the
// pane needs the selected tab's place before that tab is drawn; the second draws from left to
// right.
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
    // Where the pane overlaps the tabs, it starts at half the tab height, rounded down to an even
    // number: a height of 27 gives 13, then 12.
    const int32_t paneTop =
        theme.getPropertyBool(VxThemeProperty::TabsOverlapPane) ? (tabHeight / 2) & ~1 : textHeight + 4;
    const int32_t padding =
        theme.getMetric(VxThemeMetric::TabRightPadding) + theme.getMetric(VxThemeMetric::TabLeftPadding);
    const int32_t inset = theme.getMetric(VxThemeMetric::TabLeftPadding);
    const int32_t overlap = theme.getMetric(VxThemeMetric::TabOverlap);
    const int32_t lower = theme.getMetric(VxThemeMetric::UnselectedTabOffset);
    // The spare height is halved, rounding up: a tab of 24 with text of 15 leaves 9, and (9 + 1) /
    // 2 puts 5 pixels above the text.
    const int32_t baseline =
        m_body.y + (tabHeight - textHeight + 1) / 2 + int32_t(std::ceil(ascent + VxFontGetLeading(m_font.get())));

    std::vector<VxOwnedString> shown;
    std::vector<int32_t> widths;
    int32_t total = 0;
    for (const VxOwnedString& tab : tabs) {
        VxOwnedString text = tab;
        // A leading "(" marks a disabled tab and is not shown. The text in tabs keeps it, so the
        // drawing loop can tell such a tab by the difference in length.
        if (VxStringBeginsWithCString(tab, "(", VxStringOptions::Exact))
            text = VxStringFromUTF16(VxStringConvertToUnicode(tab).substr(1));
        widths.push_back(VxFontMeasureText(m_font.get(), text) + padding);
        // A tab moves x on by its width less the overlap. Three tabs of 60 with an overlap of 5
        // total 165; in a body 265 wide, centring adds (265 - 165) / 2 = 50 to the theme's first
        // offset.
        total += widths.back() - overlap;
        shown.push_back(std::move(text));
    }
    int32_t x = m_body.x + theme.getMetric(VxThemeMetric::FirstTabOffset);
    if (theme.getPropertyBool(VxThemeProperty::CentersTabs) && total < m_body.width)
        x += (m_body.width - total) / 2;

    // The menu history counts from 1. A history of 0 becomes the largest size_t, which matches no
    // tab.
    const size_t selected = size_t(m_button.GetMenuHistory()) - 1;
    const uint16_t hovered = m_button.m_hoveredTab;
    const bool pressedInside = is(VxObjectState::MousePressed) && m_button.isMouseInside();
    const uint16_t pressed = pressedInside && m_button.getTabUnderMouse() == m_button.m_pressedTab
                                 ? m_button.m_pressedTab
                                 : VxButton::kNoTab;
    int32_t selectedX = 0;
    // Takes the same steps as the drawing loop, so the two must change together. With the body at
    // 10, x at 12 and a first tab of 60 overlapping by 5, the second tab starts at 67 and its
    // selectedX is 57.
    for (size_t i = 0, at = size_t(x); i < tabs.size(); ++i) {
        if (i == selected)
            selectedX = int32_t(at) - m_body.x;
        at += size_t(widths[i] - overlap);
    }
    const bool paneFirst = theme.getPropertyBool(VxThemeProperty::DrawsTabPaneFirst);
    const auto drawPane = [&] {
        VxThemeWidgetInfo pane{.type = TabPane};
        pane.state = m_button.isDisabled() ? VxThemeWidgetState::Disabled : 0;
        // Tells the theme where the pane meets the selected tab: the tab's left edge, counted from
        // the body's, and its width. The size check keeps widths from being read out of bounds
        // when nothing is selected.
        pane.data = VxRectangle{int16_t(selectedX), 0, uint16_t(selected < widths.size() ? widths[selected] : 0), 0};
        theme.drawWidget(m_context, pane,
                         VxUtilMakeRect(m_body.x, m_body.y + paneTop, m_body.width, m_body.height - paneTop));
    };
    if (tabs.empty())
        drawPane();
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The order decides what covers what. If the pane is not drawn first, it goes down just
        // before the selected tab, which then lies over it, while the tabs to the left lie under
        // it.
        if ((paneFirst && i == 0) || (!paneFirst && i == selected))
            drawPane();
        const bool disabledTab = VxStringGetLength(shown[i]) != VxStringGetLength(tabs[i]);
        const VxThemeWidgetInfo tab = themedTab({.index = i,
                                                 .count = tabs.size(),
                                                 .selected = selected,
                                                 .pressed = pressed,
                                                 .hovered = hovered,
                                                 .disabled = disabledTab || m_button.isDisabled()});
        // An unselected tab starts lower and loses as much height, so the bottoms line up: with a
        // height of 24 and an offset of 2 it takes 23 rows from y + 2, against 25 rows from y.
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

// A tab of the classic Macintosh look: a trapezoid whose slant grows with the font. Gives the tab's span, and moves
// x on to the next tab.
VxButtonPainter::TabSpan VxButtonPainter::drawClassicMacTab(int32_t& x, int32_t width, int32_t textHeight,
                                                            bool selected, bool pressed)
{
    const int32_t y = m_body.y;
    const int32_t row = textHeight - 2;
    // A text height of 14 gives a row of 12 and a slant t of 3, with base at y + 14, the same
    // height that drawTabs gives to drawTabPane. For a label 40 wide the flat top runs from x + 7
    // to x + 49.
    const int32_t t = row < 2 ? 1 : (row - 2) / 3;
    const int32_t base = y + row + 2;
    const VxPoint shape[] = {at(x, base),
                             at(x + t, y + 3),
                             at(x + t + 2, y + 1),
                             at(x + t + 4, y),
                             at(x + t + width + 6, y),
                             at(x + t + width + 8, y + 1),
                             at(x + t + width + 10, y + 3),
                             at(x + 2 * t + width + 10, base)};
    if (selected)
        use(Background);
    else if (pressed)
        m_context.setForeground(kDarkGray);
    else
        use(Shadow);
    m_context.fillPolygon(shape);
    std::array<VxPoint, 8> outline = std::to_array(shape);
    // The fill reaches down to base, but the black sides stop 2 pixels above it, short of the
    // pane's top edge.
    outline.front().y = int16_t(base - 2);
    outline.back().y = int16_t(base - 2);
    m_context.setForeground(kVxBlack);
    m_context.drawLines(outline);
    use(Top);
    const VxPoint lit[] = {at(x + 1, base - 2), at(x + t + 1, y + 3), at(x + t + 3, y + 1),
                           at(x + t + width + 7, y + 1)};
    m_context.drawLines(lit);
    use(Bottom);
    const VxPoint shaded[] = {at(x + t + width + 7, y + 2), at(x + t + width + 9, y + 3),
                              at(x + 2 * t + width + 9, base - 2)};
    m_context.drawLines(shaded);
    const TabSpan span{x, x + 2 * t + width + 10, x + row / 2 + 2};
    x += width + VxButton::getClassicTabRoom(m_font.get());
    return span;
}

// A tab of the other looks. The chosen tab stands up to the top and a little into its neighbours; the others sit
// inside their room, two pixels lower, and leave the edge that they share with the chosen one to it.
VxButtonPainter::TabSpan VxButtonPainter::drawBevelledTab(int32_t& x, int32_t width, int32_t rowHeight, size_t index,
                                                          size_t selected)
{
    const int32_t y = m_body.y;
    const bool isSelected = index == selected;
    const int32_t inset = isSelected ? 0 : 2;
    // For a width of 40 at x = 10, the chosen tab runs from 10 to 63 with its black edge at 64. x
    // moves on by 52 to 62, and the next tab, inset by 2, starts at 64: the two share that column.
    const int32_t left = x + inset, right = x + width + 13 - inset, top = y + inset;
    if (isSelected)
        use(Background);
    else
        hasOwnPaint(Shadow) ? use(Shadow) : use(Background);
    m_context.fillRect(VxUtilMakeRect(left + 1, top + 1, right - left - 1, rowHeight - inset - 1));
    use(Top);
    // The test index > 0 keeps tab 0 from matching when nothing is chosen, as index - 1 would wrap
    // to the value that selected then has.
    const bool afterSelected = index > 0 && index - 1 == selected;
    if (!afterSelected || isSelected) {
        const VxPoint lit[] = {at(left, y + rowHeight), at(left, top + 2), at(left + 2, top)};
        m_context.drawLines(lit);
    }
    m_context.drawLine(int16_t(left + 2), int16_t(top), int16_t(right - 1), int16_t(top));
    if (index + 1 != selected || isSelected) {
        use(Bottom);
        m_context.drawLine(int16_t(right), int16_t(top + 1), int16_t(right), int16_t(y + rowHeight));
        m_context.setForeground(kVxBlack);
        m_context.drawLine(int16_t(right + 1), int16_t(top + 2), int16_t(right + 1), int16_t(y + rowHeight));
    }
    // textX does not depend on the inset, so a label keeps its sideways place when its tab is
    // chosen.
    const TabSpan span{left, right + 1, x + 8};
    x += width + 12;
    return span;
}

// The label of a tab that cannot be chosen is greyed in the way of the look.
void VxButtonPainter::drawTabLabel(VxStringRef text, int32_t x, int32_t y, bool disabled, bool pressed)
{
    const bool mac = VxLookIsClassicMac();
    if (disabled) {
        if (mac) {
            m_context.setForeground(m_context.getGray());
        } else if (Vxlook == VxLook::Motif) {
            // Text takes no stipple, so a disabled tab of a button that is not disabled itself is greyed as a
            // disabled button's label is.
            if (m_button.isDisabled())
                use(Foreground);
            else
                m_context.setForeground(m_context.getGray());
            m_context.setFillStyle({VxFillStyle::Stippled, nullptr});
        } else {
            // The label looks engraved: a copy in the Top paint lies one pixel lower, and the
            // label in the Bottom paint is drawn over it afterwards.
            use(Top);
            m_context.drawText(float(x), int16_t(y + 1), text, m_font.get());
            use(Bottom);
        }
    } else {
        m_button.setForeground(m_context, mac && pressed ? HilitedButtonText : ButtonText, false, true);
    }
    m_context.drawText(float(x), int16_t(y), text, m_font.get());
    // Without this reset the stipple set for Motif would stay in the context for what is drawn
    // next, such as the fill of the following tab.
    m_context.setFillStyle({});
}

// The pane, open where the chosen tab joins it.
void VxButtonPainter::drawTabPane(int32_t top, int32_t selectedLeft, int32_t selectedRight)
{
    const int32_t right = m_body.right() - 1, bottom = m_body.bottom() - 1;
    // Draws the top edge in two pieces around the chosen tab's span. With the body from 0 to 199
    // and a tab from 2 to 66, offset 0 gives 0 to 2 and 66 to 199, and offset 1 gives 1 to 2 and
    // 66 to 198. A selectedLeft of -1 stands for no chosen tab and leaves the edge whole.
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
    if (VxLookIsClassicMac()) {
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
    // Black goes on last, so that it takes the bottom left and top right corners, where the light
    // edges end.
    m_context.setForeground(kVxBlack);
    m_context.drawLines(std::to_array({at(m_body.x, bottom), at(right, bottom), at(right, top)}));
}

void VxButtonPainter::drawTabs()
{
    // Both parts must be supported, or themed tabs would be joined to a pane drawn by hand, or the
    // reverse.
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
    const uint16_t pressed = mac && pressedInside && m_button.getTabUnderMouse() == m_button.m_pressedTab
                                 ? m_button.m_pressedTab
                                 : VxButton::kNoTab;
    const size_t selected = size_t(m_button.GetMenuHistory()) - 1;
    int32_t x = m_body.x + 2;
    int32_t selectedLeft = -1, selectedRight = -1;
    for (size_t i = 0; i < tabs.size(); ++i) {
        VxOwnedString text = tabs[i];
        const bool disabledTab = VxStringBeginsWithCString(text, "(", VxStringOptions::Exact);
        if (disabledTab)
            text = VxStringFromUTF16(VxStringConvertToUnicode(text).substr(1));
        const int32_t width = VxFontMeasureText(m_font.get(), text);
        // Both functions take x by reference and move it on to the next tab, so they must be
        // called once for each tab, in order.
        const TabSpan span = mac ? drawClassicMacTab(x, width, textHeight, i == selected, i == pressed)
                                 : drawBevelledTab(x, width, rowHeight, i, selected);
        if (i == selected) {
            selectedLeft = span.left;
            selectedRight = span.right;
        }
        // The 2 pixels match the inset by which drawBevelledTab lowers a tab that is not chosen.
        const int32_t textY = baseline + (mac || i == selected ? 0 : 2);
        drawTabLabel(text, span.textX, textY, disabledTab || m_button.isDisabled(), i == pressed);
    }
    // The pane comes after the tabs because its opening needs the chosen tab's span. Its top is
    // the height at which the sides of the tabs end in either look.
    drawTabPane(mac ? m_body.y + textHeight : m_body.y + rowHeight, selectedLeft, selectedRight);
}
