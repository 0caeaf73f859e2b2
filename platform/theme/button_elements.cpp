// The theme's buttons and tabs. Their labels are drawn by the controls.

#include "platform/theme/painter.h"
#include "platform/theme/track_layout.h"

#include <algorithm>

namespace {

namespace Palette = VxThemePalette;
using enum VxThemeDirection;

constexpr float kRadius = 5;
constexpr float kSmallRadius = 3;
constexpr float kChevronReach = 3;

constexpr int32_t kLowButtonHeight = 20;
// A taller button keeps its dark label when it is pressed or the default, and so must keep a light face.
constexpr int32_t kTallestAccentButton = 24;
constexpr int32_t kOptionMenuHeight = 20;

constexpr int32_t kMarkSize = 14;
constexpr int32_t kSmallMarkSize = 12;
constexpr int32_t kLeastHeightForMark = 16;
constexpr int32_t kMarkIndent = 2;

// Moves each side inwards by its own amount. A negative amount moves the side outwards, which the
// tabs rely on. Insets larger than the rectangle give a size of 0, not a negative one.
VxRectangle shrunk(const VxRectangle& rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return VxUtilMakeRect(rect.x + left, rect.y + top, std::max(rect.width - left - right, 0),
                          std::max(rect.height - top - bottom, 0));
}

void showFocus(VxThemePainter& painter, const VxRectangle& body, float radius)
{
    if (painter.has(VxThemeWidgetState::Focused) && !painter.isDisabled())
        painter.ring(body, radius, 2, Palette::FocusRing);
}

void drawPushButton(VxThemePainter& painter)
{
    const VxRectangle& rect = painter.rect();
    const int32_t side = rect.height <= kLowButtonHeight ? 2 : 0;
    // A button of height 20 or less also gives up 2 pixels at each side: 60 by 20 leaves a body of
    // 56 by 18, while 60 by 24 leaves 60 by 22.
    const VxRectangle body = shrunk(rect, side, 0, side, 2);
    const bool isLive = !painter.isDisabled() && !painter.has(VxThemeWidgetState::WindowInactive);
    const bool isDefault = isLive && painter.has(VxThemeWidgetState::Default);
    // The height tested is the whole widget's, not the body's. A live default button 24 high gets
    // the accent face; one 30 high gets the light face with an accent outline, and the plain
    // pressed face while it is held down.
    if (VxThemeIsAccentedPushButton(painter.widget(), rect))
        painter.box(body, kRadius, painter.accentFace());
    else if (isDefault && !painter.isPressed())
        painter.box(body, kRadius, {Palette::FaceOn, Palette::Accent});
    else
        painter.box(body, kRadius, painter.plainFace(painter.isPressed()));
    showFocus(painter, body, kRadius);
    // The inner ring is inset by 2, so its radius is 2 less, 5 - 2 = 3, which keeps its corners
    // concentric with the focus ring's.
    if (isDefault && painter.has(VxThemeWidgetState::Focused))
        painter.ring(VxUtilRectInset(body, 2), kRadius - 2, 1, Palette::White);
}

void drawBevelButton(VxThemePainter& painter)
{
    VxThemeFace face = painter.plainFace(painter.isPressed());
    // Only the fill changes for a button that is on; the outline stays that of the plain face.
    // Being pressed takes precedence over being on.
    if (painter.isOn() && !painter.isPressed())
        face.fill = painter.isDisabled() ? Palette::OutlineDisabled : Palette::FaceOn;
    painter.box(painter.rect(), kSmallRadius, face);
    showFocus(painter, painter.rect(), kSmallRadius);
}

// The box or the disc stands at the left of the button.
void drawToggle(VxThemePainter& painter, bool isRound)
{
    const VxRectangle& rect = painter.rect();
    const int32_t size = rect.height < kLeastHeightForMark ? kSmallMarkSize : kMarkSize;
    // The indent gives way when there is no room for it: a mark of 14 in a width of 15 is indented
    // by 1, and in a width of 14 or less by 0.
    const int32_t indent = std::clamp(rect.width - size, 0, kMarkIndent);
    const VxRectangle body = VxUtilMakeRect(rect.x + indent, rect.y + (rect.height - size) / 2, size, size);
    const float radius = isRound ? size / 2.0f : kSmallRadius;
    // The ring goes down first, 2 pixels larger all round than the mark, so that the mark's own
    // box is painted over it and stays whole.
    showFocus(painter, VxUtilRectInset(body, -2), radius + 2);
    painter.box(body, radius, painter.isOn() ? painter.accentFace() : painter.plainFace(painter.isPressed()));
    if (!painter.isOn())
        return;

    const VxGColor mark = painter.isDisabled() ? Palette::TextDisabled : Palette::White;
    if (isRound)
        return painter.box(VxUtilRectInset(body, 4), radius, {mark});
    // The tick is given in fractions of the box, so one set of points serves both sizes: 0.25
    // across is 3.5 pixels in a box of 14 and 3 in a box of 12.
    const auto at = [&](float x, float y) { return VxGPoint{body.x + x * size, body.y + y * size}; };
    painter.polyline({at(0.25f, 0.52f), at(0.43f, 0.71f), at(0.75f, 0.31f)}, 1.8f, mark);
}

// The rightmost 18 pixels of the body: a width of 100 leaves the arrow from 82 on. A body narrower
// than that is all arrow.
VxRectangle arrowAreaOf(const VxRectangle& body)
{
    return shrunk(body, std::max(body.width - kVxThemeComboArrowWidth, 0), 0, 0, 0);
}

void drawOptionMenu(VxThemePainter& painter)
{
    VxRectangle body = shrunk(painter.rect(), 0, 0, 0, 2);
    // A tall menu is not stretched but centred: a widget 30 high has a body of 28, which becomes
    // 20 high and starts 4 lower. A shorter body keeps its height.
    if (body.height > kOptionMenuHeight)
        body = VxUtilMakeRect(body.x, body.y + (body.height - kOptionMenuHeight) / 2, body.width, kOptionMenuHeight);
    painter.box(body, kRadius, painter.plainFace(painter.isPressed()));
    const auto [x, y] = VxThemePainter::centerOf(arrowAreaOf(body));
    painter.chevron({x - 1, y - 3}, kChevronReach, Up, painter.markColor());
    painter.chevron({x - 1, y + 3}, kChevronReach, Down, painter.markColor());
    showFocus(painter, body, kRadius);
}

void drawComboBox(VxThemePainter& painter)
{
    const VxRectangle& body = painter.rect();
    const VxRectangle arrow = arrowAreaOf(body);
    // The field keeps its unpressed face even while the button is held. The pressed face covers
    // the arrow's part alone, and the dividing line and chevron must follow it or they would be
    // painted over.
    const VxThemeFace face = painter.plainFace(false);
    painter.box(body, kSmallRadius, face);
    if (painter.isPressed())
        painter.partOfBox(arrow, body, kSmallRadius, painter.plainFace(true));
    painter.box(VxUtilMakeRect(arrow.x, arrow.y, 1, arrow.height), 0, {face.outline});
    painter.chevron(VxThemePainter::centerOf(arrow), kChevronReach, Down, painter.markColor());
    showFocus(painter, body, kSmallRadius);
}

void drawLittleArrows(VxThemePainter& painter)
{
    // The layout is worked out from the whole rectangle and then cut to the body, so the arrows
    // keep their places and lose only the first column.
    const VxRectangle body = shrunk(painter.rect(), 1, 0, 0, 0);
    const VxThemeTrackLayout layout = VxThemeLayOutTrack(painter.widget(), painter.rect());
    const VxRectangle upper = VxUtilRectIntersect(layout.backArrow, body);
    const VxRectangle lower = VxUtilRectIntersect(layout.forwardArrow, body);
    const bool isUpPressed = painter.isPressed(VxThemePart::BackArrow);
    // A press on a part other than the upper arrow shows on the lower one, so the two are not lit
    // together.
    const VxThemeFace lowerFace = painter.plainFace(painter.isPressed() && !isUpPressed);
    painter.partOfBox(upper, body, kRadius, painter.plainFace(isUpPressed));
    painter.partOfBox(lower, body, kRadius, lowerFace);
    painter.box(VxUtilMakeRect(lower.x, lower.y, lower.width, 1), 0, {lowerFace.outline});
    painter.chevron(VxThemePainter::centerOf(upper), kChevronReach, Up, painter.markColor());
    painter.chevron(VxThemePainter::centerOf(lower), kChevronReach, Down, painter.markColor());
}

} // namespace

// The painter and the theme's isWidgetAccented both ask here, so the face that is drawn and the
// answer given about it agree. Both must pass the widget's full rectangle, as its height decides:
// 24 may be accented, 25 may not.
bool VxThemeIsAccentedPushButton(const VxThemeWidgetInfo& widget, const VxRectangle& rect)
{
    const auto has = [&](uint32_t state) { return (widget.state & state) != 0; };
    const bool isLive = !has(VxThemeWidgetState::Disabled) && !has(VxThemeWidgetState::WindowInactive);
    return widget.type == VxThemeWidgetType::PushButton && isLive &&
           (has(VxThemeWidgetState::Default) || has(VxThemeWidgetState::Pressed)) &&
           rect.height <= kTallestAccentButton;
}

void VxThemeDrawButton(VxThemePainter& painter)
{
    using enum VxThemeWidgetType;
    switch (painter.widget().type) {
    case PushButton: return drawPushButton(painter);
    case CheckBox: return drawToggle(painter, false);
    case RadioButton: return drawToggle(painter, true);
    case OptionMenu: return drawOptionMenu(painter);
    case ComboBox:
    case ComboButton: return drawComboBox(painter);
    // A scrollbar arrives as a button only when elementOf in the native theme has found it to be a
    // pair of little arrows.
    case Scrollbar:
    case SmallScrollbar: return drawLittleArrows(painter);
    // Bevel buttons and pulldown menus end here.
    default: return drawBevelButton(painter);
    }
}

// The tabs of a row make one bar, which is round only at its two ends.
void VxThemeDrawTab(VxThemePainter& painter)
{
    // A side that joins another tab is pushed out by twice the radius, 10 pixels, so that its
    // round corners fall outside the element's rectangle, where nothing is drawn. A tab that is
    // both first and last keeps all its corners.
    constexpr int32_t kBeyondCorner = 2 * static_cast<int32_t>(kRadius);
    const VxRectangle& rect = painter.rect();
    const bool isFirst = painter.widget().attributes & VxThemeWidgetAttributes::FirstTab;
    const bool isLast = painter.widget().attributes & VxThemeWidgetAttributes::LastTab;
    const VxThemeFace face = painter.isOn() ? painter.accentFace() : painter.plainFace(painter.isPressed());
    painter.box(shrunk(rect, isFirst ? 0 : -kBeyondCorner, 0, isLast ? 0 : -kBeyondCorner, 0), kRadius, face);
    // Each tab draws the line at its own right edge only, so neighbours do not double it. The last
    // tab has no neighbour there, and a selected one is set off by its accent face.
    if (!isLast && !painter.isOn())
        painter.box(VxUtilMakeRect(rect.right() - 1, rect.y, 1, rect.height), 0, {face.outline});
}
