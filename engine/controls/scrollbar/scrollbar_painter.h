// Draws a scrollbar shape by shape, in the looks that have no theme.

#pragma once

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/drawing/context.h"

#include <initializer_list>

class VxScrollbarPainter {
public:
    VxScrollbarPainter(const VxScrollbar& scrollbar, VxDrawingContext& context);

    void draw();
    // The position as text, beside the knob of a scale. The theme leaves this to the engine too.
    void drawValue(const VxRectangle& knob);

private:
    struct Point {
        int32_t x;
        int32_t y;
    };
    using Points = std::initializer_list<Point>;

    void use(VxColorSlot slot) { m_scrollbar.setForeground(m_context, slot); }
    void use(const VxColor& color);
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { polyline({{x1, y1}, {x2, y2}}); }
    void polyline(Points points, bool closed = false);
    void fillPolygon(Points points);
    // A point given along the bar and across it.
    Point at(int32_t along, int32_t across) const
    {
        return m_isHorizontal ? Point{along, across} : Point{across, along};
    }
    // The rectangle with its x and width along the bar.
    VxRectangle turned(const VxRectangle& rect) const;
    bool has(uint32_t flag) const { return m_scrollbar.getFlag(flag); }

    void fillTrough();
    void drawArrows();
    void drawThumb();
    void drawFrame();
    void drawProgress();
    void drawProgressBlocks(VxRectangle area, int32_t endX);
    void drawSlider(const VxRectangle& knob);
    void drawSliderTicks(const VxRectangle& knob);

    // The "Macintosh" look
    void useShade(size_t entry);
    // One entry darker while the thumb is dragged.
    void useThumbShade(size_t entry);
    void drawMacTrack();
    void drawMacThumbGrip(const VxRectangle& thumb);
    void drawMacSlider(const VxRectangle& knob);
    void drawMacKnob(int32_t left, int32_t grooveTop);
    void drawMacProgress(const VxRectangle& area, int32_t endX);
    void shadeMacProgress(const VxRectangle& filled);
    void drawMacProgressFrame();

    const VxScrollbar& m_scrollbar;
    VxDrawingContext& m_context;
    const bool m_isMac;
    const bool m_isHorizontal;
    const bool m_hasThumb;
    const VxRectangle m_bar;
    const VxRectangle m_trough;
};
