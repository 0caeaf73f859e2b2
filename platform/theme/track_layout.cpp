/*
 * Works out where the parts of scrollbars, sliders and progress bars lie. VxThemeLayOutTrack picks
 * a routine by the widget's shape, data and type, and the routine cuts stretches from the bounds
 * in proportion to the widget's values. Nothing is kept between calls, so the same widget and
 * bounds give the same layout each time.
 */
#include "platform/theme/track_layout.h"

#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLeastThumbLength = 18;
constexpr int32_t kSliderInset = 2;
// The painter's kKnobSize must stay equal to this.
constexpr int32_t kKnobLength = 14;
constexpr int32_t kHorizontalSliderThickness = 14;
constexpr int32_t kVerticalSliderThickness = 17;
constexpr int32_t kLargeProgressBarHeight = 20;

// So much of a length, between none and all of it. None when the whole is 0.
int32_t share(int32_t length, double part, double whole)
{
    // Part and whole may both be negative, as in a range that runs downwards: -20 of -100 is a
    // fifth. Opposite signs give 0. The length must not be negative, or the clamp's limits would
    // cross.
    return whole == 0 ? 0 : std::clamp(VxSaturate<int32_t>(length * part / whole), 0, length);
}

int32_t lengthOf(const VxRectangle& rect, bool isHorizontal)
{
    return isHorizontal ? rect.width : rect.height;
}

VxRectangle stretchOf(const VxRectangle& rect, bool isHorizontal, int32_t offset, int32_t length)
{
    return isHorizontal ? VxUtilMakeRect(rect.x + offset, rect.y, length, rect.height)
                        : VxUtilMakeRect(rect.x, rect.y + offset, rect.width, length);
}

VxThemeTrackLayout layOutLittleArrows(const VxRectangle& bounds)
{
    const int32_t half = bounds.height / 2;
    // The lower arrow takes the odd unit: a height of 21 gives 10 and 11.
    return {.backArrow = stretchOf(bounds, false, 0, half),
            .forwardArrow = stretchOf(bounds, false, half, bounds.height - half)};
}

VxThemeTrackLayout layOutScrollbar(const VxScrollbarThemeValues& values, const VxRectangle& bounds)
{
    const bool across = bounds.width > bounds.height;
    const int32_t length = lengthOf(bounds, across);
    // Arrows are square until two of them no longer fit, and then they share the length and leave
    // no more than one unit of track.
    const int32_t arrow = std::min(lengthOf(bounds, !across), length / 2);
    const int32_t room = length - 2 * arrow;
    VxThemeTrackLayout layout{across, stretchOf(bounds, across, 0, arrow),
                              stretchOf(bounds, across, length - arrow, arrow), stretchOf(bounds, across, arrow, room)};

    const double range = values.end - values.start;
    // The size takes the sign of the range, so that a scrollbar whose end is below its start works
    // alike.
    const double size = std::copysign(values.thumbSize, range);
    // With a room of 80, a size of 10 in a range of 100 would give 8, so the thumb becomes 18. The
    // other 62 are its travel, used up when the position reaches 90, the range less the size.
    const int32_t thumb = std::max(share(room, size, range), std::min(kLeastThumbLength, room / 2));
    const int32_t offset = share(room - thumb, values.position - values.start, range - size);
    layout.thumb = stretchOf(layout.track, across, offset, thumb);
    return layout;
}

VxThemeTrackLayout layOutSlider(const VxScrollbarThemeValues& values, const VxRectangle& bounds, bool hasTicks)
{
    const bool across = bounds.width > bounds.height;
    VxThemeTrackLayout layout{.isHorizontal = across, .track = VxUtilRectInset(bounds, kSliderInset)};
    if (across)
        layout.track.height = kHorizontalSliderThickness;
    else
        layout.track.width = kVerticalSliderThickness;

    const double range = values.end - values.start;
    // The knob's near edge moves this far: a track of 100 leaves 86. It stops at 0, as share
    // needs.
    const int32_t travel = std::max(lengthOf(layout.track, across) - kKnobLength, 0);
    layout.thumb = stretchOf(layout.track, across, share(travel, values.position - values.start, range), kKnobLength);
    const double step = std::abs(values.pageIncrement - values.lineIncrement);
    // No step means no ticks and no division by 0. The count is capped by the travel, so a tiny
    // step cannot ask for a flood of ticks.
    if (hasTicks && step > 0)
        layout.tickCount = std::min<uint32_t>(VxSaturate<uint32_t>(std::abs(range) / step), travel);
    return layout;
}

// An upright bar fills from the bottom.
VxThemeTrackLayout layOutProgressBar(const VxScrollbarThemeValues& values, const VxRectangle& bounds)
{
    // A bar lower than 20 lies flat even when it is narrower still.
    const bool across = bounds.width > bounds.height || bounds.height < kLargeProgressBarHeight;
    const int32_t length = lengthOf(bounds, across);
    const int32_t done = share(length, values.position - values.start, values.end - values.start);
    // With 30 of 100 done, an upright bar's part starts at 70 and reaches the bottom.
    return {
        .isHorizontal = across, .track = bounds, .thumb = stretchOf(bounds, across, across ? 0 : length - done, done)};
}

} // namespace

bool VxThemeIsLittleArrows(const VxThemeWidgetInfo& widget, const VxRectangle& bounds)
{
    // At a width of 16, a height of 47 gives little arrows and 48 a scrollbar.
    return (widget.type == VxThemeWidgetType::Scrollbar || widget.type == VxThemeWidgetType::SmallScrollbar) &&
           bounds.width <= bounds.height && (bounds.width == 0 || bounds.height < 3 * bounds.width);
}

VxThemeTrackLayout VxThemeLayOutTrack(const VxThemeWidgetInfo& widget, const VxRectangle& bounds)
{
    // Comes before the look at the values, since little arrows need none.
    if (VxThemeIsLittleArrows(widget, bounds))
        return layOutLittleArrows(bounds);
    const auto* values = std::get_if<VxScrollbarThemeValues>(&widget.data);
    if (!values)
        return {};
    switch (widget.type) {
    case VxThemeWidgetType::Slider:
        return layOutSlider(*values, bounds, widget.attributes & VxThemeWidgetAttributes::ShowsValue);
    case VxThemeWidgetType::ProgressBar: return layOutProgressBar(*values, bounds);
    default: return layOutScrollbar(*values, bounds);
    }
}
