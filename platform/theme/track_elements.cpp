// The theme's scrollbars, sliders and progress bars.

#include "platform/theme/painter.h"
#include "platform/theme/track_layout.h"

#include <algorithm>

namespace {

namespace Palette = VxThemePalette;

// Larger than any bar needs: the painter cuts it down to half the shorter side, so a bar 8 thick
// gets corners of 4.
constexpr float kFullyRound = UINT16_MAX;
constexpr int32_t kGrooveThickness = 4;
// Must equal kKnobLength in the layout, since the ticks and the filled part of the groove are
// placed by it.
constexpr int32_t kKnobSize = 14;
constexpr int32_t kTickDistance = 4; // From the middle of the groove.
constexpr int32_t kTickLength = 3;
constexpr int32_t kProgressThickness = 8;
constexpr int32_t kLargeProgressThickness = 12;
constexpr int32_t kLargeProgressHeight = 20;
constexpr int32_t kSheenLength = 40;
// 256 is a multiple of this, so the glint does not jump when the 8-bit phase wraps from 255 to 0.
constexpr int32_t kPhasesPerSweep = 64;

// The middle of a rectangle, across its length.
VxRectangle thinned(const VxRectangle& rect, bool isHorizontal, int32_t thickness)
{
    // The thickness is capped by the rectangle, so a narrow widget gets a thinner bar and not one
    // that sticks out.
    return isHorizontal ? VxUtilRectCenterIn(rect, rect.width, std::min<int32_t>(thickness, rect.height))
                        : VxUtilRectCenterIn(rect, std::min<int32_t>(thickness, rect.width), rect.height);
}

VxGColor fillColor(const VxThemePainter& painter)
{
    // Either state is enough to turn the fill grey.
    return painter.has(VxThemeWidgetState::Disabled | VxThemeWidgetState::WindowInactive) ? Palette::Thumb
                                                                                          : Palette::Accent;
}

void drawArrow(VxThemePainter& painter, const VxRectangle& rect, VxThemePart part, VxThemeDirection direction)
{
    if (painter.isPressed(part))
        painter.box(rect, 0, {Palette::FacePressed});
    // A fifth of the shorter side, up to 4: an arrow of 16 by 16 gets 3.2, and from 20 on the
    // chevron grows no more.
    const float reach = std::min(std::min(rect.width, rect.height) / 5.0f, 4.0f);
    painter.chevron(VxThemePainter::centerOf(rect), reach, direction, painter.markColor());
}

// The ticks divide the way of the knob's middle evenly.
void drawTicks(VxThemePainter& painter, const VxThemeTrackLayout& layout, const VxRectangle& groove)
{
    const int64_t travel = (layout.isHorizontal ? groove.width : groove.height) - kKnobSize;
    const int32_t side = kGrooveThickness / 2 + kTickDistance;
    for (int64_t tick = 0; tick <= layout.tickCount; ++tick) {
        // Starts at half a knob, where the knob's middle lies at the lowest value. A groove of 100
        // leaves a travel of 86, and 5 steps give ticks at 7, 24, 41, 58, 75 and 92. The 1 taken
        // off keeps the last tick, itself one unit wide, within the travel. The count must not be
        // 0 here.
        const auto along = static_cast<int32_t>(kKnobSize / 2 + tick * (travel - 1) / layout.tickCount);
        painter.box(layout.isHorizontal ? VxUtilMakeRect(groove.x + along, groove.y + side, 1, kTickLength)
                                        : VxUtilMakeRect(groove.x + side, groove.y + along, kTickLength, 1),
                    0, {Palette::Outline});
    }
}

// It points at the ticks.
void drawPointedKnob(VxThemePainter& painter, const VxRectangle& knob, bool isHorizontal, VxThemeFace face)
{
    // One set of points serves both directions: along runs with the groove, across runs towards
    // the ticks.
    const auto at = [&](float along, float across) {
        return isHorizontal ? VxGPoint{knob.x + along, knob.y + across} : VxGPoint{knob.x + across, knob.y + along};
    };
    // The halves make the outline, one unit wide and centred on the points, cover whole pixels on
    // the straight sides.
    painter.polygon({at(1.5f, 0.5f), at(12.5f, 0.5f), at(12.5f, 9), at(7, 14.5f), at(1.5f, 9)}, face);
}

} // namespace

void VxThemeDrawScrollbar(VxThemePainter& painter)
{
    using enum VxThemeDirection;
    const VxRectangle& rect = painter.rect();
    const VxThemeTrackLayout layout = VxThemeLayOutTrack(painter.widget(), rect);
    const bool across = layout.isHorizontal;
    painter.box(rect, 0, {Palette::Trough});
    drawArrow(painter, layout.backArrow, VxThemePart::BackArrow, across ? Left : Up);
    drawArrow(painter, layout.forwardArrow, VxThemePart::ForwardArrow, across ? Right : Down);
    // Drawn after the trough and the arrows, so that a pressed arrow's face does not cover the
    // frame.
    painter.ring(rect, 0, 1, Palette::OutlineDisabled);
    if (painter.isDisabled())
        return;

    const int32_t thickness = across ? rect.height : rect.width;
    // Takes a quarter, rounded down, off each side. The margin is the same on both sides, so the
    // thumb is centred on whole units: 16 gives 8, and 15 gives 9.
    const int32_t thumbThickness = thickness - thickness / 4 * 2;
    if (painter.isPressed(VxThemePart::PageBack) || painter.isPressed(VxThemePart::PageForward))
        painter.box(thinned(layout.track, across, thumbThickness), kFullyRound, {Palette::InnerPane});
    VxGColor thumb = painter.has(VxThemeWidgetState::WindowInactive) ? Palette::OutlineDisabled : Palette::Thumb;
    if (painter.isPressed(VxThemePart::Thumb))
        thumb = Palette::ThumbPressed;
    // A pair of little arrows has an empty thumb, for which box draws nothing.
    painter.box(thinned(layout.thumb, across, thumbThickness), kFullyRound, {thumb});
}

void VxThemeDrawSlider(VxThemePainter& painter)
{
    const VxThemeTrackLayout layout = VxThemeLayOutTrack(painter.widget(), painter.rect());
    const bool across = layout.isHorizontal;
    const VxRectangle groove = thinned(layout.track, across, kGrooveThickness);
    const VxRectangle knob = thinned(layout.thumb, across, kKnobSize);
    painter.box(groove, kFullyRound, {Palette::Groove});
    // The fill ends under the knob's middle, so the knob, drawn later, hides its round end. With
    // the groove at 2 and the knob at 40 it is 45 long and ends at 47.
    painter.box(across ? VxUtilMakeRect(groove.x, groove.y, knob.x + kKnobSize / 2 - groove.x, groove.height)
                       : VxUtilMakeRect(groove.x, groove.y, groove.width, knob.y + kKnobSize / 2 - groove.y),
                kFullyRound, {fillColor(painter)});
    if (layout.tickCount != 0)
        drawTicks(painter, layout, groove);

    VxThemeFace face = painter.plainFace(painter.isPressed(VxThemePart::Thumb));
    // A disabled knob keeps its pale outline, even with the focus.
    if (!painter.isDisabled())
        face.outline = painter.has(VxThemeWidgetState::Focused) ? Palette::Accent : Palette::Shadow;
    if (painter.widget().attributes & VxThemeWidgetAttributes::ShowsValue)
        drawPointedKnob(painter, knob, across, face);
    else
        painter.box(knob, kFullyRound, face);
}

void VxThemeDrawProgressBar(VxThemePainter& painter)
{
    const VxThemeTrackLayout layout = VxThemeLayOutTrack(painter.widget(), painter.rect());
    const bool across = layout.isHorizontal;
    // The layout makes a bar upright only from a height of 20 on, so upright bars take the larger
    // thickness.
    const int32_t thickness =
        painter.rect().height >= kLargeProgressHeight ? kLargeProgressThickness : kProgressThickness;
    const VxRectangle bar = thinned(layout.track, across, thickness);
    const VxRectangle done = thinned(layout.thumb, across, thickness);
    painter.box(bar, kFullyRound, {Palette::Groove});
    painter.box(done, kFullyRound, {fillColor(painter)});
    if (fillColor(painter) != Palette::Accent)
        return;

    // A glint travels along the part that is done.
    const int32_t way = (across ? done.width : done.height) + kSheenLength;
    // The way is longer than the done part by one glint, which lets it slide in from nothing and
    // out again. With 100 done the way is 140: phase 0 puts it wholly before the start, and phase
    // 32 gives a front of 70, so it covers 30 to 70.
    const int32_t front = way * (painter.phase() % kPhasesPerSweep) / kPhasesPerSweep;
    const VxRectangle sheen = across ? VxUtilMakeRect(done.x + front - kSheenLength, done.y, kSheenLength, done.height)
                                     : VxUtilMakeRect(done.x, done.bottom() - front, done.width, kSheenLength);
    // Cut to the done part, or the glint would show on the empty groove.
    painter.box(VxUtilRectIntersect(sheen, done), kFullyRound, {Palette::Sheen});
}
