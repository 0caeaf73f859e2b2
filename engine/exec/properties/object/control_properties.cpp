// The properties that every control has: its margins, tool tip and layer mode.

#include "engine/core/properties/property_table.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/objects/control.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/tooltip.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError BadMargins{351};
constexpr VxExecError BadLayerMode{743};
} // namespace VxExecErrors

namespace {

// Margins

// One number for all four, or left, top, right and bottom.
void parseMargins(VxValueContext& context, VxStringRef text, VxMargins& margins)
{
    // The single number is tried first, so "8" gives 8 on all four sides. Only text that fails as
    // a 16-bit integer goes on to the reading of four numbers, where "4,8,4,8" fills left, top,
    // right and bottom in that order. Text that fits neither form throws BadMargins.
    if (int16_t all = 0; VxUtilStringToInt16(text, all))
        margins = {all, all, all, all};
    else if (!VxUtilStringToRect(text, margins.left, margins.top, margins.right, margins.bottom))
        context.throwError(VxExecErrors::BadMargins);
}

// Writes the shortest text that parseMargins reads back to the same value: "8" when all four sides
// are 8, otherwise all four, such as "4,8,4,8". The order of the sides must stay the same in both
// functions.
void formatMargins(VxValueContext&, const VxMargins& margins, VxOwnedString& text)
{
    const int16_t left = margins.left;
    text = margins == VxMargins{left, left, left, left}
               ? VxStringFormatted("%d", left)
               : VxStringFormatted("%d,%d,%d,%d", left, margins.top, margins.right, margins.bottom);
}

constexpr VxExecCustomTypeInfo<VxMargins> kMarginsType{parseMargins, formatMargins};

// The side is a template argument, a pointer to a member, so each of the four properties gets its
// own plain functions for the table without a body of its own.
template<int16_t VxMargins::*side>
struct Margin {
    static int32_t get(const VxControl& control) { return control.getMargins().*side; }
    static void set(VxControl& control, int16_t width)
    {
        // The margins are changed as a copy and handed back whole. The other three sides keep
        // their values, and the change passes through setMargins just as it does when the whole
        // property is set.
        VxMargins margins = control.getMargins();
        margins.*side = width;
        control.setMargins(margins);
    }
    static constexpr VxPropertyInfo row(VxPropertyId id) { return property<&get, &set>(id); }
};

// The tool tip

void setTooltip(VxControl& control, VxStringRef text)
{
    control.setTooltip(text);
    // The tip window is shared, so its text is replaced only while it belongs to this control and
    // already has some text. Storing the text in the control comes first and does not depend on
    // this.
    if (Vxtooltip && Vxtooltip->getControl() == &control && !VxStringIsEmpty(Vxtooltip->getTip()))
        Vxtooltip->setTip(text);
}

VxOwnedData getUnicodeTooltip(VxExecutionContext& context, const VxControl& control)
{
    return VxInterfaceEncodeUnicode(context, control.getTooltip());
}

void setUnicodeTooltip(VxExecutionContext& context, VxControl& control, VxDataRef data)
{
    // The tool tip is replaced only when the data decodes; otherwise the control keeps the text it
    // had.
    if (VxOwnedString text; VxInterfaceDecodeUnicode(context, data, text))
        control.setTooltip(text);
}

// The layer mode

constexpr VxExecEnumElement kLayerModes[] = {
    {"static", VxLayerMode::Static},
    {"dynamic", VxLayerMode::Dynamic},
    {"scrolling", VxLayerMode::Scrolling},
    {"container", VxLayerMode::Container},
};
// The same table turns text into a mode and a mode into text. It has to include "container",
// although setLayerMode refuses it, because the getters share this type.
constexpr VxExecEnumTypeInfo kLayerModeType{kLayerModes};

VxLayerMode getLayerMode(VxControl& control)
{
    return control.layer().mode;
}

// Asks the control to work the mode out instead of reading the stored field, so the answer can
// differ from getLayerMode. Its row has no setter.
VxLayerMode getEffectiveLayerMode(VxControl& control)
{
    return control.layerComputeAttributes(false);
}

void setLayerMode(VxExecutionContext& context, VxControl& control, VxLayerMode mode)
{
    // This test comes before the exchange below, so a refused mode leaves the stored one
    // untouched.
    if (mode == VxLayerMode::Container)
        return context.throwError(VxExecErrors::BadLayerMode);
    // The exchange stores the new mode and returns the old one. When they are equal nothing has
    // changed, and both the recomputing and the redraw are spared.
    if (std::exchange(control.layer().mode, mode) == mode)
        return;
    // The flag is raised before the redraw is asked for, so that the redraw already finds it set.
    control.layer().needsRecomputing = true;
    control.redrawIfOpen();
}

using enum VxPropertyId;

constexpr VxPropertyInfo kRows[] = {
    Margin<&VxMargins::left>::row(LeftMargin),
    Margin<&VxMargins::right>::row(RightMargin),
    Margin<&VxMargins::top>::row(TopMargin),
    Margin<&VxMargins::bottom>::row(BottomMargin),
    property<&VxControl::getMargins, &VxControl::setMargins>(Margins, kMarginsType),
    property<&VxObject::getTooltip, &setTooltip>(Tooltip),
    property<&getUnicodeTooltip, &setUnicodeTooltip>(UnicodeTooltip),
    property<&getLayerMode, &setLayerMode>(LayerMode, kLayerModeType).plain(),
    property<&getEffectiveLayerMode>(LayerMode, kLayerModeType).effective(),
};

const VxPropertyRegistration kRegistration(Vxcontrolproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Control, kRows);
