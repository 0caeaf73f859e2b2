// The native theme: it turns widgets into elements, and knows their measures. It needs no display. The engine puts it
// in use when it starts, and drops it when it closes.

#include "engine/core/defined_above/native_theme.h"

#include "engine/core/defined_above/wait.h"
#include "engine/core/input_state.h"
#include "engine/core/services.h"
#include "engine/drawing/context.h"
#include "engine/objects/object.h"
#include "foundation/numeric.h"
#include "platform/theme/elements.h"
#include "platform/theme/track_layout.h"

#include <algorithm>

namespace {

using enum VxThemeWidgetType;

// Tabs are drawn at this height whatever their bounds say, one pixel more than the TabHeight that
// getMetric reports.
constexpr uint16_t kDrawnTabHeight = 22;
constexpr double kSecondsPerPhase = 0.033;

bool isTrack(VxThemeWidgetType type)
{
    return type == SmallScrollbar || type == Scrollbar || type == ProgressBar || type == Slider;
}

// No value means that there is nothing to draw for this widget; drawWidget still reports success
// then.
std::optional<VxThemeElement> elementOf(const VxThemeWidgetInfo& widget, const VxRectangle& bounds)
{
    // This test must come first: little arrows have a scrollbar's type, and would otherwise be
    // dropped for having no values or be drawn as a full scrollbar.
    if (VxThemeIsLittleArrows(widget, bounds))
        return VxThemeElement::Button;
    // Without its values a track has no place for its thumb or its filled part, so it is not drawn
    // at all.
    if (isTrack(widget.type) && !std::holds_alternative<VxScrollbarThemeValues>(widget.data))
        return std::nullopt;
    switch (widget.type) {
    case CheckBox:
    case PushButton:
    case BevelButton:
    case RadioButton:
    case OptionMenu:
    case ComboBox:
    case ComboButton:
    case PulldownMenu: return VxThemeElement::Button;
    case ComboFrame:
    case TextFieldFrame:
    case ListBoxFrame: return VxThemeElement::Frame;
    case TabPane: return VxThemeElement::TabPane;
    case Tab: return VxThemeElement::Tab;
    case SmallScrollbar:
    case Scrollbar: return VxThemeElement::Scrollbar;
    case ProgressBar: return VxThemeElement::ProgressBar;
    case Slider: return VxThemeElement::Slider;
    case GroupFrame:
    case GroupFill:
    case SecondaryGroupFrame:
    case SecondaryGroupFill: return VxThemeElement::GroupBox;
    default: return std::nullopt;
    }
}

// The context takes the element's type as a plain number, which VxThemeDrawElement checks again
// when it draws.
void record(VxDrawingContext& context, VxThemeElement type, const VxThemeDrawInfo& element)
{
    context.drawTheme(static_cast<int32_t>(type), element);
}

// Works on its own copy of the bounds. For 100 by 22 the height drops to 21, the inset leaves 96
// by 17, and the arrow takes 18 of the width: 78 by 17. The clamps matter because the sizes are
// unsigned 16-bit numbers, in which a negative result would turn into a huge one.
VxRectangle comboTextArea(VxRectangle bounds)
{
    bounds.height = static_cast<uint16_t>(std::max(bounds.height - 1, 0));
    VxRectangle area = VxUtilRectInset(bounds, 2);
    area.width = static_cast<uint16_t>(std::max(area.width - kVxThemeComboArrowWidth, 0));
    return area;
}

// Keeps no state: each answer comes from the arguments, the shared layout and, for drawing, the
// application's activity and the animation clock. Drawing goes no further than recording elements
// in the context, which may draw them later.
class VxNativeTheme final : public VxTheme {
public:
    bool load() override { return true; }
    VxThemeId getThemeId() const override { return VxThemeId::Native; }
    VxLook getThemeFamily() const override { return VxLook::Macintosh; }
    bool isWidgetSupported(VxThemeWidgetType) const override { return true; }
    // Claims every property but TracksHover, including any that is added to the enumeration later.
    bool getPropertyBool(VxThemeProperty property) const override { return property != VxThemeProperty::TracksHover; }

    int32_t getMetric(VxThemeMetric metric) const override
    {
        switch (metric) {
        case VxThemeMetric::TabOverlap: return -1;
        case VxThemeMetric::TabRightPadding: return 11;
        case VxThemeMetric::TabLeftPadding: return 12;
        case VxThemeMetric::ComboBoxHeight: return 22;
        case VxThemeMetric::OptionMenuArrowWidth:
        case VxThemeMetric::TabHeight: return 21;
        // A measure that the theme does not set is 0, which a caller cannot tell from a real zero.
        default: return 0;
        }
    }

    std::optional<VxRectangle> getWidgetRect(const VxThemeWidgetInfo& widget, const VxRectangle& bounds) const override
    {
        // A combo frame answers with an empty rectangle at its corner, which is not the same as
        // giving no answer.
        if (widget.type == ComboFrame)
            return VxRectangle{bounds.x, bounds.y, 0, 0};
        // Widgets without inner parts answer with their bounds whatever part is asked for. So does
        // a ComboButton part, which therefore covers the whole combo box and not just its arrow.
        if ((!isTrack(widget.type) && widget.type != ComboBox) || widget.part == VxThemePart::ComboButton)
            return bounds;
        if (widget.part == VxThemePart::ComboText)
            return comboTextArea(bounds);
        if (isTrack(widget.type) && widget.part == VxThemePart::Track)
            return VxThemeLayOutTrack(widget, bounds).track;
        if (isTrack(widget.type) && widget.part == VxThemePart::Thumb)
            return VxThemeLayOutTrack(widget, bounds).thumb;
        // Left for the parts of a track other than its track and thumb, such as its arrows, and
        // for a combo box asked for a part it does not have.
        return std::nullopt;
    }

    VxThemePart hitTestWidget(const VxThemeWidgetInfo& widget, VxPoint point, const VxRectangle& bounds) const override
    {
        const auto isIn = [&](const VxRectangle& rect) { return VxUtilRectContainsPoint(rect, point.x, point.y); };
        // A progress bar is laid out as a track, but answers like a plain widget, inside or not.
        if (!isTrack(widget.type) || widget.type == ProgressBar)
            return isIn(bounds) ? VxThemePart::Inside : VxThemePart::None;
        // Split at half the height, without a test against the bounds: with a top of 0 and a
        // height of 24, 12 is still the back arrow and 13 the forward one.
        if (VxThemeIsLittleArrows(widget, bounds))
            return point.y > bounds.y + bounds.height / 2 ? VxThemePart::ForwardArrow : VxThemePart::BackArrow;

        const VxThemeTrackLayout layout = VxThemeLayOutTrack(widget, bounds);
        if (isIn(layout.backArrow))
            return VxThemePart::BackArrow;
        if (isIn(layout.forwardArrow))
            return VxThemePart::ForwardArrow;
        // A point that is on neither an arrow nor the track counts as the thumb, so paging comes
        // only from the track itself.
        if (!isIn(layout.track) || isIn(layout.thumb))
            return VxThemePart::Thumb;
        // The point is now on the track beside the thumb. In a horizontal track with the thumb at
        // 40, a point at 25 pages back and one beyond the thumb pages forward.
        const bool isBefore = layout.isHorizontal ? point.x < layout.thumb.x : point.y < layout.thumb.y;
        return isBefore ? VxThemePart::PageBack : VxThemePart::PageForward;
    }

    bool drawWidget(VxDrawingContext& context, const VxThemeWidgetInfo& widget, const VxRectangle& rect) const override
    {
        const std::optional<VxThemeElement> type = elementOf(widget, rect);
        if (!type)
            return true;
        // The element holds its own copy of the widget, so the changes below do not reach the
        // caller's, and it can be kept for later drawing.
        VxThemeDrawInfo element{rect, widget};
        if (widget.type == Tab)
            element.rect.height = kDrawnTabHeight;
        // Only tracks are marked here; other widgets show an inactive window only if the caller
        // has set that state.
        if (isTrack(widget.type) && !Vxappisactive)
            element.widget.state |= VxThemeWidgetState::WindowInactive;
        if (widget.type == ProgressBar)
            element.phase = VxTruncate<uint8_t>(VxPlatformAnimationClock() / kSecondsPerPhase);
        record(context, *type, element);
        return true;
    }

    bool isWidgetAccented(const VxThemeWidgetInfo& widget, const VxRectangle& rect) const override
    {
        return VxThemeIsAccentedPushButton(widget, rect);
    }

    bool drawFocusBorder(VxDrawingContext& context, const VxRectangle& rect) const override
    {
        // The widget is left at its defaults, with no data, so rings of equal size can share one
        // cached image.
        record(context, VxThemeElement::FocusRing, {rect});
        return true;
    }

    bool drawBackground(VxDrawingContext& context, const VxRectangle& dirty, const VxRectangle& bounds,
                        const VxObject& object) const override
    {
        const VxObjectPaints& paints = object.appearance().paints;
        // A printer gets no theme background, and an object's own background colour or pattern
        // takes precedence. False tells the caller that nothing was recorded.
        if (context.getType() == VxDrawingContextType::Printer || paints.color(VxColorSlot::Background) ||
            paints.pattern(VxColorSlot::Background))
            return false;
        // Only the part that needs redrawing is recorded. If the two do not overlap, the empty
        // element is skipped when it is drawn.
        record(context, VxThemeElement::Background, {VxUtilRectIntersect(dirty, bounds)});
        return true;
    }
};

} // namespace

std::unique_ptr<VxTheme> VxThemeCreateNative()
{
    return std::make_unique<VxNativeTheme>();
}

namespace {

// The engine runs on without a theme that cannot be loaded.
bool openTheme()
{
    VxThemeUseNative();
    return true;
}

const VxStartupStep kOpenTheme{VxStartupStage::Theme, openTheme};
const VxShutdownStep kCloseTheme{VxShutdownStage::Theme, VxThemeUseNone};

} // namespace

bool VxThemeUseNative()
{
    // The new theme is made and loaded before the old one is touched, so that a failure leaves
    // both the theme and the look as they were.
    std::unique_ptr<VxTheme> theme = VxThemeCreateNative();
    if (!theme->load())
        return false;
    VxThemeUseNone();
    // The family must be read before the next line moves the pointer away and leaves it null.
    Vxlook = theme->getThemeFamily();
    Vxcurtheme = std::move(theme);
    return true;
}

void VxThemeUseNone()
{
    // The pointer is moved out first, so Vxcurtheme is already null while the theme unloads; the
    // theme is destroyed when the statement ends. With no theme in use this does nothing, and
    // Vxlook keeps its value in either case.
    if (const std::unique_ptr<VxTheme> theme = std::move(Vxcurtheme))
        theme->unload();
}
