// A scrollbar's life, and the movement of its thumb.

#include "engine/controls/scrollbar/scrollbar.h"

#include "engine/core/defined_above/control_theme.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/number_text.h"
#include "engine/objects/embedded_scrollbars.h"
#include "engine/objects/templates.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

constinit VxPropertyTable Vxscrollbarproperties(&Vxcontrolproperties);
std::unique_ptr<VxScrollbar> Vxtemplatescrollbar;

namespace {

constexpr uint16_t kClassicThickness = 20;
constexpr uint16_t kNativeThickness = 16;

const VxObjectTemplate kTemplate{VxObjectType::Scrollbar, Vxtemplatescrollbar};

// The usual thickness of one look becomes that of the other.
uint16_t adaptedToLook(uint16_t side)
{
    const uint16_t usual = VxThemeIsNative() ? kNativeThickness : kClassicThickness;
    return side == kClassicThickness || side == kNativeThickness ? usual : side;
}

} // namespace

VxScrollbar::VxScrollbar()
    : VxControl(VxObjectType::Scrollbar), m_startText(VxRetained(kVxEmptyString)), m_endText(m_startText)
{
    m_flags |= VxObjectFlags::TraversalOn | VxScrollbarFlags::Horizontal;
    m_rect.width = m_rect.height = kClassicThickness;
}

VxScrollbar::VxScrollbar(const VxScrollbar& source)
    : VxControl(source),
      m_values(source.m_values),
      m_numberFormat(source.m_numberFormat),
      m_startText(source.m_startText),
      m_endText(source.m_endText)
{
    setState(VxScrollbarState::Dragging | VxObjectState::MousePressed, false);
}

std::unique_ptr<VxControl> VxScrollbar::clone() const
{
    return std::make_unique<VxScrollbar>(*this);
}

void VxScrollbar::becomeEmbedded(VxScrollAxis axis)
{
    m_isEmbedded = true;
    setFlag(VxScrollbarFlags::Horizontal, axis == VxScrollAxis::Horizontal);
}

void VxScrollbar::open()
{
    VxControl::open();
    if (m_openCount != 1)
        return;
    m_isAnimationPending = false; // Closing has cancelled the timer.
    if (isPlain()) {
        appearance().borderWidth = VxObjectAppearance::kDefaultBorderWidth;
        m_rect.width = adaptedToLook(m_rect.width);
        m_rect.height = adaptedToLook(m_rect.height);
    }
}

uint32_t VxScrollbar::getThemeClass() const
{
    if (appearance().themeClass != VxThemeControlType::None)
        return appearance().themeClass;
    switch (getWidgetType()) {
    case VxThemeWidgetType::Slider: return VxThemeControlType::Slider;
    case VxThemeWidgetType::ProgressBar: return VxThemeControlType::ProgressBar;
    case VxThemeWidgetType::SmallScrollbar: return VxThemeControlType::SpinArrows;
    default: return VxThemeControlType::Scrollbar;
    }
}

// The thumb

double VxScrollbar::forwards(double amount) const
{
    return range() > 0 ? amount : -amount;
}

double VxScrollbar::thumbSpan() const
{
    return isPlain() ? forwards(std::min(m_values.thumbSize, std::abs(range()))) : 0;
}

void VxScrollbar::updateThumbPosition(double position, VxNameRef message)
{
    m_values.thumbSize = std::min(m_values.thumbSize, std::abs(range()));
    const double last = m_values.end - thumbSpan();
    if (forwards(position) < forwards(m_values.start))
        position = m_values.start;
    else if (forwards(position) > forwards(last))
        position = last;
    if (std::isnan(position))
        return;

    const bool hasMoved = std::exchange(m_values.position, position) != position;
    if (!(hasMoved || isArrowHeld()) || !isOpenInOpenStack() ||
        !(getFlag(VxObjectFlags::Visible) || showsInvisibleObjects()))
        return;
    if (hasMoved)
        redraw();

    const VxObjectPin pin(*this);
    const VxOwnedString text = formatThumbPosition();
    const VxExecStatus status = sendMessageWithValues(message, {text.get()});
    if (VxExecStatusContinues(status) && message != VxNames::ScrollbarDrag)
        sendMessageWithValues(VxNames::ScrollbarDrag, {text.get()});
    // The field or group that it scrolls follows it.
    if (VxObject* owner = getOwner(); m_isEmbedded && owner && owner->isControl())
        static_cast<VxControl*>(owner)->readScrollbars();
}

VxOwnedString VxScrollbar::formatThumbPosition() const
{
    VxOwnedString text;
    return VxUtilFormatReal(m_values.position, m_numberFormat, text) ? text : VxRetained(kVxEmptyString);
}

bool VxScrollbar::hasNoThumb() const
{
    return isDisabled() || (Vxlook != VxLook::Motif && isPlain() && m_values.thumbSize == std::abs(range()));
}

// For a field or a group

void VxScrollbar::setScrollParameters(double position, double size, double lineIncrement, double end)
{
    m_values = {
        .position = position, .end = end, .thumbSize = size, .pageIncrement = size, .lineIncrement = lineIncrement};
}

void VxScrollbar::moveThumbTo(double position)
{
    if (std::exchange(m_values.position, position) != position)
        redraw();
}

void VxScrollbar::setBorderWidthKeepingCentre(uint8_t width)
{
    const int32_t change = width - std::exchange(appearance().borderWidth, width);
    const VxRectangle grown = VxUtilRectInset(m_rect, -change);
    m_rect = isHorizontal() ? VxRectangle{m_rect.x, grown.y, m_rect.width, grown.height}
                            : VxRectangle{grown.x, m_rect.y, grown.width, m_rect.height};
}

void VxScrollbar::redraw()
{
    if (!isOpen())
        return;
    if (m_isEmbedded && getOwner() && getOwner()->isControl())
        static_cast<VxControl*>(getOwner())->layerRedrawRect(m_rect);
    else
        layerRedrawAll();
}
