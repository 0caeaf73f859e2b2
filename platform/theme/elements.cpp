// The frames and backgrounds of the theme, and the choice among all its elements.

#include "platform/theme/painter.h"

#include <algorithm>

namespace {

namespace Palette = VxThemePalette;

constexpr float kPaneRadius = 6;
constexpr float kFocusRingRadius = 4;
constexpr float kFocusRingWidth = 3;
constexpr int32_t kGapBelowLabel = 2;

VxRectangle below(const VxRectangle& rect, int32_t top)
{
    return VxUtilMakeRect(rect.x, top, rect.width, std::max(rect.bottom() - top, 0));
}

void drawFrame(VxThemePainter& painter)
{
    const VxGColor outline = painter.isDisabled() ? Palette::OutlineDisabled : Palette::Outline;
    painter.ring(VxUtilRectInset(painter.rect(), 1), 0, 1, outline);
}

void drawPane(VxThemePainter& painter, const VxRectangle& rect, VxGColor fill)
{
    painter.box(rect, kPaneRadius, {fill, painter.isDisabled() ? Palette::OutlineDisabled : Palette::PaneOutline});
}

void drawGroupBox(VxThemePainter& painter)
{
    const VxThemeWidgetInfo& widget = painter.widget();
    const auto* label = std::get_if<VxRectangle>(&widget.data);
    const VxRectangle rect = label ? below(painter.rect(), label->bottom() + kGapBelowLabel) : painter.rect();
    switch (widget.type) {
    case VxThemeWidgetType::GroupFill: return drawPane(painter, rect, Palette::Pane);
    case VxThemeWidgetType::SecondaryGroupFill: return drawPane(painter, rect, Palette::InnerPane);
    default: return drawPane(painter, rect, Palette::None);
    }
}

} // namespace

bool VxThemeDrawElement(VxGContextRef graphics, int32_t type, const VxThemeDrawInfo& element)
{
    using enum VxThemeElement;
    if (type < 0 || type > static_cast<int32_t>(Background))
        return false;
    if (element.rect.isEmpty())
        return true;

    VxThemePainter painter(graphics, element);
    switch (static_cast<VxThemeElement>(type)) {
    case Slider: VxThemeDrawSlider(painter); break;
    case Scrollbar: VxThemeDrawScrollbar(painter); break;
    case ProgressBar: VxThemeDrawProgressBar(painter); break;
    case Button: VxThemeDrawButton(painter); break;
    case Frame: drawFrame(painter); break;
    case GroupBox: drawGroupBox(painter); break;
    case Tab: VxThemeDrawTab(painter); break;
    case TabPane: drawPane(painter, below(element.rect, element.rect.y + 1), Palette::Pane); break;
    case FocusRing: painter.ring(element.rect, kFocusRingRadius, kFocusRingWidth, Palette::FocusRing); break;
    case Background: painter.box(element.rect, 0, {Palette::Metal}); break;
    }
    return true;
}
