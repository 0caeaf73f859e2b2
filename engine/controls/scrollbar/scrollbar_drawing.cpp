// Draws a scrollbar through the theme, or else in the look that is in use.

#include "engine/controls/scrollbar/scrollbar_painter.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/fonts/font.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>

namespace {

using enum VxColorSlot;

constexpr uint32_t kAnimationDelay = 33; // Milliseconds.
constexpr uint16_t kThumbBorderWidth = 2;
constexpr int32_t kBlockGap = 2;
constexpr int32_t kFullSliderHeight = 26;
constexpr int32_t kMacTickSpan = 27;

constexpr size_t kThumbShade = 2;
constexpr size_t kEmptyTroughShade = 6;

template<typename Points>
std::vector<VxPoint> narrowed(Points points)
{
    std::vector<VxPoint> result;
    for (const auto& [x, y] : points)
        result.push_back(VxUtilMakePoint(x, y));
    return result;
}

} // namespace

void VxScrollbar::draw(VxDrawingContext& context, const VxRectangle&, bool isolated, bool sprite)
{
    setFlag(VxScrollbarFlags::Orientation, false);
    setFlag(VxScrollbarFlags::Horizontal, m_rect.height < m_rect.width);
    if (!isolated && !beginLayer(context, sprite, m_rect))
        return;

    VxScrollbarPainter painter(*this, context);
    if (const VxThemeWidgetType type = getWidgetType(); VxThemeSupports(type)) {
        Vxcurtheme->drawWidget(context, getThemeInfo(type), m_rect);
        if (isProgressBar() && !std::exchange(m_isAnimationPending, true))
            Vxscreen->addTimer(*this, VxNames::Internal3, kAnimationDelay);
        if (GetShowValue())
            painter.drawValue(computeThumbRect(m_values.position));
    } else {
        painter.draw();
    }
    if (!isolated)
        context.end();
}

VxScrollbarPainter::VxScrollbarPainter(const VxScrollbar& scrollbar, VxDrawingContext& context)
    : m_scrollbar(scrollbar),
      m_context(context),
      m_isMac(VxLookIsClassicMac()),
      m_isHorizontal(scrollbar.isHorizontal()),
      m_hasThumb(!scrollbar.hasNoThumb()),
      m_bar(scrollbar.getBarRect()),
      m_trough(VxUtilRectInset(m_bar, m_isMac ? 1 : scrollbar.appearance().borderWidth))
{}

void VxScrollbarPainter::use(const VxColor& color)
{
    m_context.setForeground(color);
    m_context.setFillStyle({});
}

void VxScrollbarPainter::polyline(Points points, bool closed)
{
    m_context.drawLines(narrowed(points), closed);
}

void VxScrollbarPainter::fillPolygon(Points points)
{
    m_context.fillPolygon(narrowed(points));
}

VxRectangle VxScrollbarPainter::turned(const VxRectangle& rect) const
{
    return m_isHorizontal ? rect : VxRectangle{rect.y, rect.x, rect.height, rect.width};
}

void VxScrollbarPainter::draw()
{
    m_context.setLineAttributes({});
    if (Vxlook == VxLook::Motif && m_scrollbar.getState(VxObjectState::KeyboardFocus))
        m_scrollbar.drawFocusBorder(m_context, m_scrollbar.getRect());
    fillTrough();
    if (m_scrollbar.isPlain())
        drawArrows();

    if (m_scrollbar.isProgressBar()) {
        drawProgress();
    } else if (m_scrollbar.isSlider()) {
        const VxRectangle knob = m_scrollbar.computeThumbRect(m_scrollbar.values().position);
        m_isMac ? drawMacSlider(knob) : drawSlider(knob);
        m_scrollbar.GetShowValue() ? drawValue(knob) : drawSliderTicks(knob);
    } else if (m_hasThumb) {
        drawThumb();
    }
    if (has(VxObjectFlags::ShowBorder))
        drawFrame();
}

void VxScrollbarPainter::fillTrough()
{
    const bool isPlain = m_scrollbar.isPlain();
    if (m_isMac && !m_hasThumb && !m_scrollbar.isScale()) {
        useShade(kEmptyTroughShade);
        m_context.fillRect(m_trough);
    } else if (Vxlook == VxLook::Windows95 && isPlain) {
        m_context.setForeground(m_context.getGray());
        m_context.setBackground(kVxWhite);
        m_context.setFillStyle({VxFillStyle::OpaqueStippled, nullptr});
        m_context.fillRect(m_trough);
        m_context.setFillStyle({});
    } else if (m_hasThumb && has(VxObjectFlags::Opaque) && !m_scrollbar.isSlider()) {
        use(Shadow);
        m_context.fillRect(m_trough);
        if (m_isMac && isPlain)
            drawMacTrack();
    }
}

void VxScrollbarPainter::drawArrows()
{
    const VxRectangle trough = turned(m_trough);
    const uint16_t size = trough.height;
    const bool withBox = m_hasThumb || !m_isMac;
    const auto drawArrow = [&](int32_t along, VxArrowDirection direction, VxScrollbarMode mode) {
        const auto [x, y] = at(along, trough.y);
        m_scrollbar.drawScrollArrow(
            m_context, static_cast<int16_t>(x), static_cast<int16_t>(y), size, direction, withBox,
            m_scrollbar.pressMode() == mode && m_scrollbar.getState(VxObjectState::MousePressed));
    };
    using enum VxArrowDirection;
    drawArrow(trough.x, m_isHorizontal ? Left : Up, VxScrollbarMode::LineBack);
    drawArrow(trough.right() - size, m_isHorizontal ? Right : Down, VxScrollbarMode::LineForward);
    if (withBox)
        return;
    use(m_context.getGray());
    for (const int32_t along : {trough.x + size, trough.right() - size})
        polyline({at(along, trough.y), at(along, trough.bottom())});
}

void VxScrollbarPainter::drawThumb()
{
    VxRectangle thumb = m_scrollbar.computeThumbRect(m_scrollbar.values().position);
    if (!thumb.isEmpty()) {
        const VxObject* owner = m_scrollbar.getOwner();
        // Motif and transparent scrollbars draw the thumb in their own background.
        const bool inOwnBackground = Vxlook == VxLook::Motif || !has(VxObjectFlags::Opaque);
        if (!inOwnBackground && m_isMac)
            useThumbShade(kThumbShade);
        else if (!inOwnBackground && owner && owner->getType() == VxObjectType::Field && owner->getOwner())
            owner->getOwner()->setForeground(m_context, Background);
        else
            use(Background);
        m_context.fillRect(thumb);

        if (m_isMac && m_scrollbar.isPlain())
            drawMacThumbGrip(thumb);
        else if (has(VxObjectFlags::ThreeD))
            m_scrollbar.draw3DBorder(m_context, thumb, VxBevelStyle::SoftRaised, kThumbBorderWidth);
        else
            m_scrollbar.drawBorder(m_context, thumb, kThumbBorderWidth);

        thumb = VxUtilRectInset(thumb, kThumbBorderWidth);
        if (m_scrollbar.isScale()) {
            const VxRectangle knob = turned(thumb);
            const int32_t middle = knob.x + knob.width / 2;
            use(Top);
            polyline({at(middle, knob.y - 1), at(middle, knob.bottom())});
            use(Bottom);
            polyline({at(middle - 1, knob.y - 1), at(middle - 1, knob.bottom())});
        }
    }
    if (m_scrollbar.GetShowValue())
        drawValue(thumb);
}

void VxScrollbarPainter::drawFrame()
{
    const uint16_t width = m_isMac ? 1 : m_scrollbar.appearance().borderWidth;
    if (m_isMac && m_scrollbar.isProgressBar())
        drawMacProgressFrame();
    else if (m_scrollbar.isSlider())
        return;
    else if (!m_isMac && has(VxObjectFlags::ThreeD))
        m_scrollbar.draw3DBorder(m_context, m_bar, VxBevelStyle::Sunken, width);
    else
        m_scrollbar.drawBorder(m_context, m_bar, width);
}

// Progress bars fill from left to right, whatever their shape.

void VxScrollbarPainter::drawProgress()
{
    const VxScrollbarThemeValues& values = m_scrollbar.values();
    const VxRectangle area = VxUtilRectInset(m_trough, 1);
    const double range = values.end - values.start;
    const double done = range == 0 ? 0 : area.width * (values.position - values.start) / range;
    const int32_t endX = area.x + std::min(VxSaturate<uint16_t>(done), area.width);
    if (m_isMac && m_isHorizontal)
        drawMacProgress(area, endX);
    else
        drawProgressBlocks(area, endX);
}

void VxScrollbarPainter::drawProgressBlocks(VxRectangle area, int32_t endX)
{
    const VxObjectPaints& paints = m_scrollbar.appearance().paints;
    paints.color(Hilite) || paints.pattern(Hilite) ? use(Hilite) : use(Vxaccentcolor.color);
    const int32_t blockWidth = 2 * area.height / 3;
    // In an upright bar the first block would fill everything.
    if (paints.pattern(Hilite) || blockWidth >= area.width)
        return m_context.fillRect(VxUtilMakeRect(area.x, area.y, endX - area.x, area.height));
    for (int32_t x = area.x; x < endX; x += blockWidth + kBlockGap)
        m_context.fillRect(VxUtilRectIntersect(VxUtilMakeRect(x, area.y, blockWidth, area.height), area));
}

// Scales

void VxScrollbarPainter::drawValue(const VxRectangle& knob)
{
    const VxRectangle& rect = m_scrollbar.getRect();
    const std::shared_ptr<VxFont> font = m_scrollbar.copyFont();
    const int32_t ascent = VxSaturate<int16_t>(VxFontGetAscent(font.get()));
    if (ascent >= rect.height - knob.height)
        return;

    const VxOwnedString text = m_scrollbar.formatThumbPosition();
    const int32_t width = VxFontMeasureText(font.get(), text);
    Point start{knob.right() + (rect.width - knob.width - width) / 2, knob.y + (knob.height + ascent) / 2};
    if (m_isHorizontal) {
        start.x = std::min(std::max<int32_t>(knob.x + ((knob.width - width) >> 1), rect.x), rect.right() - width);
        start.y = Vxlook == VxLook::Motif ? rect.y + ascent
                                          : rect.bottom() - VxSaturate<int16_t>(VxFontGetDescent(font.get()));
    }
    use(Foreground);
    m_context.drawText(static_cast<float>(start.x), static_cast<int16_t>(start.y), text, font.get());
}

void VxScrollbarPainter::drawSlider(const VxRectangle& knob)
{
    const VxRectangle& rect = m_scrollbar.getRect();
    const int32_t drop = rect.height * std::min<int32_t>(m_trough.height, kFullSliderHeight) / kFullSliderHeight / 4;
    const int32_t groove = rect.y + std::min(drop + 1, 8);
    const auto drawGrooveLine = [&](int32_t y) { line(rect.x, y, rect.right(), y); };
    use(m_context.getGray());
    drawGrooveLine(groove);
    use(kVxBlack);
    drawGrooveLine(groove + 1);
    use(Top);
    drawGrooveLine(groove + 2);
    drawGrooveLine(groove + 3);

    // The knob is a shield that points down.
    const int32_t left = knob.x, top = knob.y, right = knob.right(), bottom = knob.bottom();
    const int32_t middle = left + knob.width / 2;
    const int32_t shoulder = bottom - knob.width / 2 - 1;
    use(m_hasThumb ? Shadow : Background);
    fillPolygon(
        {{left + 2, top + 2}, {right - 2, top + 2}, {right - 2, shoulder}, {middle, bottom - 2}, {left + 2, shoulder}});
    use(Background);
    polyline({{right - 2, top + 1}, {left + 1, top + 1}, {left + 1, shoulder}, {middle - 1, bottom - 3}});
    use(m_context.getGray());
    polyline({{right - 2, top + 1}, {right - 2, shoulder}, {middle, bottom - 2}});
    use(kVxBlack);
    polyline({{right - 1, top}, {right - 1, shoulder}, {middle, bottom - 1}});
    use(Top);
    polyline({{right - 2, top}, {left, top}, {left, shoulder}, {middle - 1, bottom - 2}});
}

void VxScrollbarPainter::drawSliderTicks(const VxRectangle& knob)
{
    const VxRectangle& rect = m_scrollbar.getRect();
    const VxScrollbarThemeValues& values = m_scrollbar.values();
    const int32_t left = rect.x + (m_isMac ? 1 : 0);
    const int32_t span = m_isMac ? kMacTickSpan : knob.width;
    const int64_t way = std::max(rect.width - span + 1, 0);
    const double step = std::abs(values.pageIncrement - values.lineIncrement);
    const int64_t count =
        step == 0 ? 0 : std::min(VxSaturate<int64_t>(std::abs(values.end - values.start) / step), way);
    const auto drawTick = [&](int64_t x, int32_t depth) {
        line(static_cast<int32_t>(x), knob.bottom() + 2, static_cast<int32_t>(x), knob.bottom() + depth);
    };

    use(kVxBlack);
    for (int64_t tick = 1; tick <= count; ++tick)
        drawTick(left + span / 2 + tick * way / (count + 1), 5);
    drawTick(left + span / 2, 6);
    drawTick(left + rect.width - span / 2, 6);
}
