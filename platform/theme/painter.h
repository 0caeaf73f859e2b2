// The few shapes of which every element of the theme is made. They are drawn as vectors, and so stay sharp at any
// scale.

#pragma once

#include "graphics/geometry.h"
#include "platform/theme/elements.h"
#include "platform/theme/palette.h"

#include <initializer_list>

struct VxThemeFace {
    VxGColor fill;
    VxGColor outline = VxThemePalette::None;
};

enum class VxThemeDirection : uint8_t { Up, Down, Left, Right };

class VxThemePainter {
public:
    // Clips to the element. The context is put back as it was when the painter goes.
    VxThemePainter(VxGContextRef graphics, const VxThemeDrawInfo& element);
    ~VxThemePainter();
    VxThemePainter(const VxThemePainter&) = delete;

    const VxRectangle& rect() const { return m_element.rect; }
    const VxThemeWidgetInfo& widget() const { return m_element.widget; }
    uint8_t phase() const { return m_element.phase; }
    bool isDisabled() const { return has(VxThemeWidgetState::Disabled); }
    bool isPressed() const { return has(VxThemeWidgetState::Pressed) && !isDisabled(); }
    bool isPressed(VxThemePart part) const { return isPressed() && widget().part == part; }
    bool isOn() const { return has(VxThemeWidgetState::Hilited); }
    bool has(uint32_t state) const { return (widget().state & state) != 0; }

    // The colours of a control's body, and of the marks on it, in the element's state.
    VxThemeFace plainFace(bool pressed) const;
    VxThemeFace accentFace() const;
    VxGColor markColor() const { return isDisabled() ? VxThemePalette::MarkDisabled : VxThemePalette::Mark; }

    // The outline is one unit wide and lies inside. A radius is limited to half the shorter side.
    void box(const VxRectangle& rect, float radius, VxThemeFace face);
    // The part of a box that lies within the window.
    void partOfBox(const VxRectangle& window, const VxRectangle& rect, float radius, VxThemeFace face);
    void ring(const VxRectangle& rect, float radius, float width, VxGColor color);
    void polygon(std::initializer_list<VxGPoint> points, VxThemeFace face);
    void polyline(std::initializer_list<VxGPoint> points, float width, VxGColor color);
    void chevron(VxGPoint center, float reach, VxThemeDirection direction, VxGColor color);

    static VxGPoint centerOf(const VxRectangle& rect)
    {
        return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    }

private:
    void addBox(const VxRectangle& rect, float inset, float radius);
    void fill(VxGColor color);
    void stroke(float width, VxGColor color);

    VxGContextRef m_graphics;
    const VxThemeDrawInfo& m_element;
};

void VxThemeDrawButton(VxThemePainter& painter);
void VxThemeDrawTab(VxThemePainter& painter);
void VxThemeDrawScrollbar(VxThemePainter& painter);
void VxThemeDrawSlider(VxThemePainter& painter);
void VxThemeDrawProgressBar(VxThemePainter& painter);
