// Where the parts of a scrollbar lie, in each look.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/fonts/font.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

// kScaleJumpMargin in scrollbar_events.cpp is half of this, which centres the knob on the mouse
// after a jump; the two have to change together.
constexpr int32_t kBlockKnobLength = 30;
constexpr int32_t kMacKnobLength = 15;
constexpr int32_t kMacKnobHeight = 16;
constexpr int32_t kMacTrackIndent = 7;
constexpr int32_t kMacTrackMargins = 11;
constexpr int32_t kShieldKnobLength = 11;
constexpr int32_t kFullSliderHeight = 26;
constexpr int32_t kRoomForTicks = 6;

constexpr int32_t kFixedThumbLength = 17;
constexpr int32_t kLeastThumbLength = 8;
constexpr int32_t kLeastNativeThickness = 14;
constexpr int32_t kLeastThickness = 10;
constexpr size_t kDigitsOfDefaultEnd = 5;

// So much of a length; nothing when the whole is 0.
int32_t share(int32_t length, double part, double whole)
{
    // The result is held to what an int16_t can take, but not to the length: a part below 0 gives
    // a negative result and one above the whole gives more than the length. A part of 25 in a
    // whole of 100 makes 50 of a length of 200. Part and whole may both be negative, as in a range
    // that runs downwards.
    return whole == 0 ? 0 : VxSaturate<int16_t>(part * length / whole);
}

} // namespace

bool VxScrollbar::isSlider() const
{
    return isScale() && isHorizontal() && Vxlook != VxLook::Motif;
}

// What is left of the height or width once the value's text has its place. Lying flat, text takes
// room in the Motif look alone; upright, room is kept for as many zeros as the longest of the
// number format, the start text and the end text needs.
uint16_t VxScrollbar::getBarThickness() const
{
    if (isHorizontal()) {
        const bool hasTextAbove = GetShowValue() && Vxlook == VxLook::Motif;
        return static_cast<uint16_t>(std::max(m_rect.height - (hasTextAbove ? getEffectiveTextHeight() : 0), 0));
    }
    if (!GetShowValue())
        return m_rect.width;

    const size_t endDigits = VxStringIsEmpty(m_endText) ? kDigitsOfDefaultEnd : VxStringGetLength(m_endText);
    const size_t digits = std::max<size_t>({m_numberFormat.width, VxStringGetLength(m_startText), endDigits});
    const int64_t width = std::max<int64_t>(m_rect.width, 1);
    const int64_t text =
        std::min(VxFontMeasureText(copyFont().get(), VxSTR("0")) * static_cast<int64_t>(digits), width);
    // This comes to the square of the width left by the text, divided by the width. At a width of
    // 60 and text of 30 the bar gets 60 - 15 - 30 = 15. Text is capped at the width and the width
    // is at least 1, so the result does not fall below 0 and nothing is divided by 0.
    return static_cast<uint16_t>(std::max<int64_t>(width - text * (width - text) / width - text, 0));
}

VxRectangle VxScrollbar::getBarRect() const
{
    if (!GetShowValue())
        return m_rect;
    const uint16_t thickness = getBarThickness();
    // A flat bar lies at the bottom with the text above it, an upright one at the left with the
    // text beside it.
    return isHorizontal() ? VxUtilMakeRect(m_rect.x, m_rect.bottom() - thickness, m_rect.width, thickness)
                          : VxRectangle{m_rect.x, m_rect.y, thickness, m_rect.height};
}

int32_t VxScrollbar::getArrowLength() const
{
    return isScale() ? 0 : getBarThickness() - 1;
}

// Where the thumb would lie at a given position, which need not be the current one: dragThumb asks
// for both ends of the range. The theme is given its own copy of the values with the position
// replaced, so m_values stays as it is. A theme without an answer gives an empty rectangle.
VxRectangle VxScrollbar::computeThumbRect(double position) const
{
    if (const VxThemeWidgetType type = getWidgetType(); VxThemeSupports(type)) {
        VxThemeWidgetInfo widget = getThemeInfo(type);
        widget.part = VxThemePart::Thumb;
        std::get<VxScrollbarThemeValues>(widget.data).position = position;
        return Vxcurtheme->getWidgetRect(widget, m_rect).value_or(VxRectangle{});
    }
    VxRectangle trough = getBarRect();
    if (getFlag(VxObjectFlags::ShowBorder) && !isSlider())
        trough = VxUtilRectInset(trough, VxLookIsClassicMac() ? 1 : appearance().borderWidth);
    return isScale() ? computeKnobRect(trough, position) : computePlainThumbRect(trough, position);
}

VxRectangle VxScrollbar::computeKnobRect(const VxRectangle& track, double position) const
{
    // The knob's own length is taken off the room first, so the end of the range puts its far edge
    // at the end of the track. On a track of 230 a knob of 30 has 200 to travel, and the middle of
    // the range puts it at 100.
    const auto offsetIn = [&](int32_t room) { return share(room, position - m_values.start, range()); };
    const auto knob = [&](int32_t left, int32_t room, int32_t length, int32_t height) {
        return VxUtilMakeRect(left + offsetIn(room - length), track.y, length, std::max(height, 0));
    };
    if (!isHorizontal())
        return VxUtilMakeRect(track.x, track.y + offsetIn(track.height - kBlockKnobLength), track.width,
                              kBlockKnobLength);
    if (VxLookIsClassicMac())
        return knob(track.x + kMacTrackIndent, track.width - kMacTrackMargins, kMacKnobLength, kMacKnobHeight);
    if (Vxlook == VxLook::Motif)
        return knob(track.x, track.width, kBlockKnobLength, track.height);
    // The knob shrinks with a low track: a height of 26 gives a knob 11 long and 20 high, a height
    // of 13 one that is 5 long and 7 high.
    const int32_t height = std::min<int32_t>(track.height, kFullSliderHeight);
    return knob(track.x, track.width, height * kShieldKnobLength / kFullSliderHeight, height - kRoomForTicks);
}

VxRectangle VxScrollbar::computePlainThumbRect(const VxRectangle& trough, double position) const
{
    const double size = m_values.thumbSize;
    // A bar no longer than three times its thickness has no thumb; at 17 thick that is any length
    // up to 51.
    if (size == 0 || lengthOf(m_rect) <= 3 * (isHorizontal() ? m_rect.height : m_rect.width))
        return {};

    const int32_t thickness = isHorizontal() ? trough.height : trough.width;
    const int32_t room = std::max(lengthOf(trough) - 2 * thickness, 0);
    const double covered = position - m_values.start;
    const double extent = std::abs(range());
    int32_t offset = 0;
    // The thumb fills the whole room unless a case below says otherwise, as when the range is 0 or
    // the thumb is as large as the range.
    int32_t length = room;
    if (!Vxproportionalthumbs) {
        length = kFixedThumbLength;
        offset = share(room - length, covered, range() - forwards(size));
    } else if (extent != 0 && extent != size) {
        offset = share(room + 1, covered, range());
        length = share(room + 1, size, extent);
        if (const int32_t least = VxLookIsClassicMac() ? thickness : kLeastThumbLength; length < least) {
            // A thumb too short to grasp is lengthened, and its start moves back by a share that
            // grows with the position. With a room of 200, a range of 100 and a size of 2, the
            // thumb is about 4 long. Made 8 long at position 98, it starts about 4 earlier, so its
            // far end stays where it was.
            offset = std::max(offset - share(least - length, size + forwards(covered), extent), 0);
            length = least;
        }
    }
    return isHorizontal() ? VxUtilMakeRect(trough.x + thickness + offset, trough.y, length, thickness)
                          : VxUtilMakeRect(trough.x, trough.y + thickness + offset, thickness, length);
}

// The theme

bool VxScrollbar::isSmall() const
{
    const int32_t least = VxThemeIsNative() ? kLeastNativeThickness : kLeastThickness;
    const int32_t width = m_rect.width;
    const int32_t height = m_rect.height;
    // With a least of 10, a bar of 200 by 9 is small for its height, and one 16 wide and 40 high
    // is small because 40 is less than 3 * 16.
    return (height < width && height < least) || (width < height && height < 3 * width) || width < least;
}

VxThemeWidgetType VxScrollbar::getWidgetType() const
{
    if (isProgressBar())
        return VxThemeWidgetType::ProgressBar;
    if (isScale())
        return VxThemeWidgetType::Slider;
    return isSmall() ? VxThemeWidgetType::SmallScrollbar : VxThemeWidgetType::Scrollbar;
}

VxThemeWidgetInfo VxScrollbar::getThemeInfo(VxThemeWidgetType type) const
{
    using namespace VxThemeWidgetState;
    const bool isPressed = getState(VxObjectState::MousePressed);
    const bool isEdited = getState(VxObjectState::Selected);
    // The part under the mouse is the starting point. A drag overrides it, then the part that was
    // pressed, so a held arrow stays marked when the mouse moves off it.
    VxThemeWidgetInfo widget{.type = type, .part = m_hoverPart, .data = m_values};
    if (getState(VxScrollbarState::Dragging)) {
        widget.part = VxThemePart::Thumb;
    } else if (isPressed) {
        switch (m_pressMode) {
        case VxScrollbarMode::None: break;
        case VxScrollbarMode::Beginning:
        case VxScrollbarMode::End: widget.part = VxThemePart::Thumb; break;
        case VxScrollbarMode::LineBack: widget.part = VxThemePart::BackArrow; break;
        case VxScrollbarMode::LineForward: widget.part = VxThemePart::ForwardArrow; break;
        case VxScrollbarMode::PageBack: widget.part = VxThemePart::PageBack; break;
        case VxScrollbarMode::PageForward: widget.part = VxThemePart::PageForward; break;
        }
    }

    changeBits(widget.state, Disabled, hasNoThumb());
    // A selected scrollbar is being edited, so neither a press nor the mouse over it is shown as
    // if it were in use.
    changeBits(widget.state, Pressed, isPressed && !isEdited);
    changeBits(widget.state, Hilited, getState(VxObjectState::Hilited));
    changeBits(widget.state, Focused, getState(VxObjectState::KeyboardFocus));
    changeBits(widget.state, MouseOver, widget.part != VxThemePart::None);
    changeBits(widget.state, PartUnderMouse, m_hoverPart != VxThemePart::None && !isEdited);
    changeBits(widget.attributes, VxThemeWidgetAttributes::ShowsValue, GetShowValue());
    // Decided by shape alone; a square counts as horizontal.
    changeBits(widget.attributes, VxThemeWidgetAttributes::Vertical, m_rect.height > m_rect.width);
    return widget;
}
