// The properties that a scrollbar adds to those of every control.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/util/number_text.h"
#include "engine/core/values/value_context.h"
#include "foundation/string.h"

#include <cmath>

namespace {

using enum VxPropertyId;
namespace Flags = VxScrollbarFlags;

// SetThumbSize makes the line increment this part of the thumb size: a thumb of 8000 gives lines
// of 500.
constexpr double kLinesPerPage = 16;

constexpr VxExecEnumElement kStyles[] = {
    {"scrollbar", VxScrollbarStyle::Scrollbar},
    {"scale", VxScrollbarStyle::Scale},
    {"progress", VxScrollbarStyle::Progress},
};
constexpr VxExecEnumTypeInfo kStyleType{kStyles};

constexpr VxExecEnumElement kOrientations[] = {
    {"vertical", VxScrollbarOrientation::Vertical},
    {"horizontal", VxScrollbarOrientation::Horizontal},
};
constexpr VxExecEnumTypeInfo kOrientationType{kOrientations};

constexpr VxPropertyInfo kRows[] = {
    property<&VxScrollbar::GetStyle, &VxScrollbar::SetStyle>(Style, kStyleType),
    property<&VxScrollbar::GetThumbSize, &VxScrollbar::SetThumbSize>(ThumbSize),
    property<&VxScrollbar::GetThumbPosition, &VxScrollbar::SetThumbPosition>(ThumbPosition),
    property<&VxScrollbar::GetLineInc, &VxScrollbar::SetLineInc>(LineIncrement),
    property<&VxScrollbar::GetPageInc, &VxScrollbar::SetPageInc>(PageIncrement),
    property<&VxScrollbar::GetOrientation>(Orientation, kOrientationType),
    property<&VxScrollbar::GetNumberFormat, &VxScrollbar::SetNumberFormat>(NumberFormat),
    property<&VxScrollbar::GetStartValue, &VxScrollbar::SetStartValue>(StartValue),
    property<&VxScrollbar::GetEndValue, &VxScrollbar::SetEndValue>(EndValue),
    property<&VxScrollbar::GetShowValue, &VxScrollbar::SetShowValue>(ShowValue),
};

const VxPropertyRegistration kRegistration(Vxscrollbarproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Scrollbar, kRows);

// Besides redrawing, marks the values as worth storing: without ValuesStored, save leaves the
// thumb, the increments and the range out of the record.
void VxScrollbar::relayout()
{
    setFlag(Flags::ValuesStored, true);
    redraw();
}

VxScrollbarStyle VxScrollbar::GetStyle() const
{
    if (isScale())
        return VxScrollbarStyle::Scale;
    return isProgressBar() ? VxScrollbarStyle::Progress : VxScrollbarStyle::Scrollbar;
}

void VxScrollbar::SetStyle(VxScrollbarStyle style)
{
    setFlag(Flags::Scale, style == VxScrollbarStyle::Scale);
    setFlag(Flags::Progress, style == VxScrollbarStyle::Progress);
    // Has to follow the two flags above, since isScale() must answer for the new style. Leaving
    // the scale style drops ShowValue, and coming back does not restore it.
    setFlag(Flags::ShowValue, GetShowValue() && isScale());
    relayout();
}

VxScrollbarOrientation VxScrollbar::GetOrientation() const
{
    return isHorizontal() ? VxScrollbarOrientation::Horizontal : VxScrollbarOrientation::Vertical;
}

void VxScrollbar::SetShowValue(bool show)
{
    setFlag(Flags::ShowValue, show && isScale());
    relayout();
}

// The thumb

void VxScrollbar::SetThumbSize(double size)
{
    // updateThumbPosition is handed a message name, so a script may run and delete this scrollbar;
    // the pin keeps the members valid for the writes that follow.
    const VxObjectPin pin(*this);
    // NaN differs from every number, so the first test alone would let it through.
    if (size != m_values.thumbSize && !std::isnan(size)) {
        m_values.thumbSize = size;
        updateThumbPosition(m_values.position, VxNames::ScrollbarDrag);
        // Both increments follow the size and replace what SetPageInc and SetLineInc stored, so a
        // script that wants its own must set them after the size.
        m_values.pageIncrement = m_values.thumbSize;
        m_values.lineIncrement = m_values.thumbSize / kLinesPerPage;
    }
    relayout();
}

// Goes by way of the formatted text, so that a script reads the number as the number format writes
// it, not the stored double.
double VxScrollbar::GetThumbPosition(VxValueContext& context) const
{
    double position = 0;
    if (!VxUtilStringToDouble(formatThumbPosition(), position))
        context.setError();
    return position;
}

void VxScrollbar::SetThumbPosition(double position)
{
    const VxObjectPin pin(*this);
    updateThumbPosition(position, VxNames::ScrollbarDrag);
    relayout();
}

void VxScrollbar::SetLineInc(double increment)
{
    // The sign given is dropped before forwards() is applied, so 5 and -5 store the same
    // increment. NaN leaves the old one.
    if (!std::isnan(increment))
        m_values.lineIncrement = forwards(std::abs(increment));
    relayout();
}

void VxScrollbar::SetPageInc(double increment)
{
    if (!std::isnan(increment))
        m_values.pageIncrement = forwards(std::abs(increment));
    relayout();
}

VxOwnedString VxScrollbar::GetNumberFormat(VxValueContext& context) const
{
    VxOwnedString pattern;
    if (!VxUtilNumberFormatToString(m_numberFormat, pattern))
        context.setError();
    return pattern;
}

void VxScrollbar::SetNumberFormat(VxStringRef pattern)
{
    const VxNumberFormat format = VxUtilNumberFormatParse(pattern);
    // CustomRange is what makes save write the format. Going back to whole numbers does not clear
    // it here; resetRange works it out afresh.
    if (std::exchange(m_numberFormat, format) != format)
        setFlag(Flags::CustomRange, true);
    relayout();
}

// The range

void VxScrollbar::SetStartValue(VxValueContext& context, VxStringRef text)
{
    setRangeEnd(context, text, m_values.start, m_startText);
}

void VxScrollbar::SetEndValue(VxValueContext& context, VxStringRef text)
{
    setRangeEnd(context, text, m_values.end, m_endText);
}

// Serves both ends: value and keptText refer to the members of the end being set. Empty text
// resets both ends, not just that one; text that is not a finite number raises an error and
// changes nothing.
void VxScrollbar::setRangeEnd(VxValueContext& context, VxStringRef text, double& value, VxOwnedString& keptText)
{
    if (VxStringIsEmpty(text))
        return resetRange();
    double number;
    if (!VxUtilStringToDouble(text, number) || !std::isfinite(number))
        return context.throwError(VxExecErrors::PropertyNotANumber, text);

    value = number;
    keptText = VxRetained(text);
    setFlag(Flags::CustomRange, true);
    // The reference has already put the new number into m_values. A range back at 0 to kDefaultEnd
    // no longer counts as custom, so the kept texts go too.
    if (m_values.start == 0 && m_values.end == kDefaultEnd)
        resetRange();
    SetThumbPosition(m_values.position);
}

void VxScrollbar::resetRange()
{
    m_values.start = 0;
    m_values.end = kDefaultEnd;
    m_startText = m_endText = VxRetained(kVxEmptyString);
    // The flag covers the number format as well: clearing it while another format is in use would
    // keep that format out of the record.
    setFlag(Flags::CustomRange, m_numberFormat != kWholeNumbers);
    redraw();
}
