// The parts of a scrollbar that only the "Macintosh" look has. They are shaded from one ramp of colours.

#include "engine/controls/scrollbar/scrollbar_painter.h"
#include "engine/controls/system_colors.h"

#include <algorithm>

namespace {

using enum VxColorSlot;

// Entries of the ramp.
constexpr size_t kGray = 0;
// The order of the entries matters: useThumbShade goes one entry up for a darker shade and
// shadeMacProgress counts down towards this one. Thumb shades go up to kDark, so one step darker
// is still within the ramp.
constexpr size_t kLightest = 1;
constexpr size_t kLight = 2;
constexpr size_t kMiddle = 3;
constexpr size_t kDark = 4;
constexpr size_t kDarkest = 5;

constexpr int32_t kGripLength = 10;

} // namespace

void VxScrollbarPainter::useShade(size_t entry)
{
    use(Vxsystemcolors[entry]);
}

// A dragged thumb is drawn one entry darker throughout: kLight becomes kMiddle.
void VxScrollbarPainter::useThumbShade(size_t entry)
{
    useShade(entry + (m_scrollbar.getState(VxScrollbarState::Dragging) ? 1 : 0));
}

void VxScrollbarPainter::drawMacTrack()
{
    // From here on the bar is treated as lying flat, with x running along it; at and turned bring
    // the results back to the real direction. One set of sums thus serves both directions.
    const VxRectangle trough = turned(m_trough);
    const int32_t arrow = trough.height;
    use(kVxBlack);
    // A trough of 200 by 16 at 0 gets its dividing lines at 16 and 183, and the sunken track takes
    // the 166 pixels between them.
    for (const int32_t along : {trough.x + arrow, trough.right() - arrow - 1})
        polyline({at(along, trough.y), at(along, trough.bottom())});
    const VxRectangle track =
        VxUtilMakeRect(trough.x + arrow + 1, trough.y, std::max(trough.width - 2 * arrow - 2, 0), trough.height);
    m_scrollbar.draw3DBorder(m_context, turned(track), VxBevelStyle::Sunken, 1);
}

void VxScrollbarPainter::drawMacThumbGrip(const VxRectangle& uprightThumb)
{
    // This is the height on the screen, before turning: the thickness of a flat thumb but the
    // length of an upright one. An empty rectangle, which stands for no thumb, ends here too.
    if (uprightThumb.height < (m_isHorizontal ? 7 : 5))
        return;
    const VxRectangle thumb = turned(uprightThumb);
    const int32_t first = thumb.x, last = thumb.right() - 1, near = thumb.y, far = thumb.bottom() - 1;
    const int32_t grip = std::min(thumb.width - (m_isHorizontal ? 6 : 4), kGripLength);
    // Each ridge is a light line with a dark one a pixel further along and across. On a thumb 40
    // long that starts at 50, the grip of 10 gives five ridges, light from 66 to 74 and dark from
    // 67 to 75. A thumb too short for a grip makes the count 0 or less, and no ridge is drawn.
    for (const int32_t shift : {0, 1}) {
        useThumbShade(shift == 0 ? kLightest : kDark);
        for (int32_t ridge = 0; ridge < grip / 2; ++ridge) {
            const int32_t along = first + (thumb.width - grip) / 2 + 1 + 2 * ridge + shift;
            polyline({at(along, near + thumb.height / 4 + shift), at(along, far - thumb.height / 4 - 1 + shift)});
        }
    }

    use(kVxBlack);
    polyline({at(first, near), at(first, far)});
    polyline({at(last, near), at(last, far)});
    // The bevel starts one pixel inside the black ends, so it does not paint over them.
    useThumbShade(kLightest);
    polyline({at(first + 1, far), at(first + 1, near), at(last - 1, near)});
    useThumbShade(kMiddle);
    polyline({at(first + 2, far), at(last - 1, far), at(last - 1, near + 1)});
}

// Scales

void VxScrollbarPainter::drawMacSlider(const VxRectangle& knob)
{
    const VxRectangle groove = VxUtilMakeRect(m_trough.x + 2, m_trough.y + 4, std::max(m_trough.width - 2, 0), 3);
    const int32_t x = groove.x, y = groove.y, right = groove.right();
    use(Shadow);
    m_context.fillRect(groove);
    // Without a thumb the groove keeps a grey outline and loses its bevel, which makes it look
    // flat.
    use(m_hasThumb ? kVxBlack : m_context.getGray());
    polyline({{x + 1, y},
              {x + 1, y + 2},
              {x + 2, y + 3},
              {right - 2, y + 3},
              {right - 1, y + 2},
              {right - 1, y},
              {right - 2, y - 1},
              {x + 2, y - 1}});
    if (m_hasThumb) {
        use(Top);
        polyline({{x + 1, y + 3},
                  {x + 2, y + 4},
                  {right - 1, y + 4},
                  {right - 1, y + 3},
                  {right, y + 3},
                  {right, y},
                  {right - 1, y - 1}});
        use(m_context.getGray());
        polyline({{right - 2, y - 2}, {x + 1, y - 2}, {x + 1, y - 1}, {x, y - 1}, {x, y + 2}});
    }
    // Just the knob's place along the track is used; its height on the screen follows the groove.
    drawMacKnob(knob.x, y);
}

void VxScrollbarPainter::drawMacKnob(int32_t x, int32_t y)
{
    // The outline runs from x to x + 14, the 15 pixels of kMacKnobLength in
    // scrollbar_geometry.cpp. If one changes without the other, the knob drawn no longer matches
    // the one that the mouse hits.
    const Points outline = {{x, y - 4},      {x + 1, y - 5},  {x + 13, y - 5}, {x + 14, y - 4},
                            {x + 14, y + 4}, {x + 8, y + 10}, {x + 6, y + 10}, {x, y + 4}};
    m_hasThumb ? useThumbShade(kLight) : use(Background);
    fillPolygon(outline);
    use(m_hasThumb ? kVxBlack : m_context.getGray());
    polyline(outline, true);
    if (!m_hasThumb)
        return;

    // These edges use the plain ramp, so they keep their colours in a drag while the face and the
    // ridges darken.
    useShade(kLightest);
    polyline({{x + 1, y + 4}, {x + 1, y - 4}, {x + 13, y - 4}});
    useShade(kMiddle);
    polyline({{x + 13, y - 3}, {x + 13, y + 4}, {x + 8, y + 9}, {x + 6, y + 9}, {x + 2, y + 5}});
    for (const int32_t ridge : {x + 4, x + 6, x + 8}) {
        useThumbShade(kLightest);
        line(ridge, y - 2, ridge, y + 3);
        useThumbShade(kDark);
        line(ridge + 1, y - 1, ridge + 1, y + 4);
    }
}

// Progress bars

void VxScrollbarPainter::drawMacProgress(const VxRectangle& area, int32_t endX)
{
    // One pixel larger than the area at the left, the top and the bottom. With an area from 10 and
    // endX at 60 it starts at 9 and is 51 wide, so its right side falls on endX.
    const VxRectangle filled = VxUtilMakeRect(area.x - 1, area.y - 1, endX - area.x + 1, area.height + 2);
    const int32_t end = filled.right(), top = filled.y, bottom = filled.bottom();
    if (!m_hasThumb) {
        useShade(kLight);
        m_context.fillRect(filled);
    }
    m_hasThumb ? use(kVxBlack) : use(Foreground);
    line(end, top, end, bottom);
    // At the very start of the range the filled part is 1 wide, too narrow to shade.
    if (!m_hasThumb || filled.width < 2)
        return;

    useShade(kGray);
    line(end + 1, top, end + 1, bottom);
    use(m_context.getGray());
    polyline({{end + 2, bottom}, {end + 2, top + 1}, {area.right(), top + 1}});
    use(Top);
    polyline({{end + 3, bottom - 2}, {area.right() - 1, bottom - 2}, {area.right() - 1, top + 1}});
    shadeMacProgress(filled);
}

// Rings that grow lighter towards the middle, and highlights over them.
void VxScrollbarPainter::shadeMacProgress(const VxRectangle& filled)
{
    constexpr int32_t kSteps = kDarkest;
    const int32_t half = filled.height / 2;
    const int32_t depth = half - 1;
    for (int32_t ring = 0; !VxUtilRectInset(filled, ring).isEmpty(); ++ring) {
        // At a height of 18 the depth is 8: rings 0 and 1 take entry 5, ring 2 entry 4, ring 4
        // entry 3 and ring 7 entry 1. The lower limit keeps the middle out of kGray, which is
        // entry 0. A height below 4 gives no depth to divide by and takes the darkest entry.
        useShade(depth <= 0 ? kDarkest : std::max<int32_t>(kSteps - kSteps * ring / depth, kLightest));
        m_context.drawRect(VxUtilRectInset(filled, ring));
    }

    const int32_t x = filled.x, y = filled.y;
    // Highlights grow with the height: one stroke of each shade for 8 pixels, two for 16, none
    // below 8.
    const int32_t count = filled.height / 8;
    for (int32_t stroke = 1; stroke <= count; ++stroke) {
        useShade(kMiddle);
        line(x + stroke, y, x + stroke, filled.bottom());
        useShade(kLight);
        line(x + count + stroke, y + depth / 3, x + count + stroke, filled.bottom() - depth / 2);
    }
    use(Top);
    // The gleam runs from depth inside the left end to about as far inside the right one. In a
    // part shorter than it is high those ends would cross, so it is left out.
    for (int32_t stroke = 0; stroke < count && filled.width >= filled.height; ++stroke) {
        line(x + depth, y + half + stroke, filled.right() + 1 - half, y + half + stroke);
        line(x + depth - stroke, y + half - 1, x + depth - stroke, y + half + count);
    }
}

void VxScrollbarPainter::drawMacProgressFrame()
{
    const int32_t left = m_bar.x, top = m_bar.y, right = m_bar.right() - 1, bottom = m_bar.bottom() - 1;
    // Without a thumb both strokes use the same colour, so the outer frame is flat. With one, the
    // second stroke is drawn over the corners that the two share.
    m_hasThumb ? useShade(kGray) : use(Top);
    polyline({{left, bottom + 1}, {left, top}, {right, top}});
    use(Top);
    polyline({{left, bottom}, {right, bottom}, {right, top}});
    m_hasThumb ? use(kVxBlack) : use(Foreground);
    polyline({{left + 1, top + 1}, {left + 1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top + 1}}, true);
}
