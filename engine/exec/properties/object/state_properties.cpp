// The switches and small numbers that say how an object looks and whether it takes part: borders, shadow, visibility,
// selection, ink and theme.

#include "engine/core/util/number_text.h"
#include "engine/drawing/ink.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using Context = VxExecutionContext;
namespace Flags = VxObjectFlags;

constexpr uint8_t kFullOpacity = VxObjectAppearance::kFullOpacity;

// Takes the field as a template argument, so that each field gets a getter of its own whose
// address can stand in a row. The `auto` return type hands back a copy, not a reference into the
// object.
template<auto Field>
auto getAppearance(const VxObject& object)
{
    return object.appearance().*Field;
}

// The flag is stored the other way round: an object whose NoFocusBorder bit is clear shows the
// border.
bool getShowFocusBorder(const VxObject& object)
{
    return !object.getExtraFlag(VxExtraFlags::NoFocusBorder);
}

// Reading tries a boolean first and then a whole number. "true" turns the shadow on and leaves the
// offset absent, "6" turns it on with offset 6, and a word that is neither throws
// NotBooleanOrState. Writing gives back just true or false, so an offset put in this way is read
// through ShadowOffset.
constexpr VxExecCustomTypeInfo<VxShadowSetting> kShadowType{
    [](VxValueContext& context, VxStringRef text, VxShadowSetting& shadow) {
        if (context.convertToBool(text, shadow.isOn))
            return;
        shadow.isOn = true;
        if (!VxUtilStringToInt16(text, shadow.offset.emplace()))
            context.throwError(VxExecErrors::NotBooleanOrState);
    },
    [](VxValueContext&, const VxShadowSetting& shadow, VxOwnedString& text) {
        text = VxRetained(shadow.isOn ? kVxTrueString : kVxFalseString);
    },
};

// Fills in the switch and leaves the offset absent, which is enough because the formatter of
// kShadowType looks at nothing else.
VxShadowSetting getShadow(const VxObject& object)
{
    return {object.getFlag(Flags::Shadow)};
}

// Leaves the Shadow flag as it is, so an offset set while the shadow is off is kept until it is
// turned on.
void setShadowOffset(VxObject& object, int16_t offset)
{
    object.appearance().shadowOffset = static_cast<int8_t>(offset);
    object.redrawIfOpen();
}

// Compared with false, it is "the hidden".
template<bool effective, bool wanted>
bool getVisibleIs(const VxObject& object)
{
    // One body serves Visible and Invisible, plain and effective. For an object that is not
    // visible, Visible compares false with true and answers false, while Invisible compares false
    // with false and answers true.
    return object.isVisible(effective) == wanted;
}

// Goes through SetVisible, so that Visible and Invisible change the same state and cannot
// disagree.
void setHidden(VxObject& object, bool hidden)
{
    object.SetVisible(!hidden);
}

bool getEnabled(const VxObject& object)
{
    return !object.isDisabled();
}

// Takes the part because SetDisabled wants one; the switch is turned round and the part passed on
// unchanged.
void setEnabled(VxObject& object, uint32_t part, bool enabled)
{
    object.SetDisabled(part, !enabled);
}

bool getSelected(const VxObject& object)
{
    return object.getState(VxObjectState::Selected);
}

// The change goes through the selection list, not straight to the state bit that getSelected
// reads. Comparing first means that an object already selected is not added again, and one that is
// not selected is not removed.
void setSelected(VxObject& object, bool selected)
{
    if (selected != getSelected(object))
        selected ? Vxselected.add(object, true) : Vxselected.remove(object, true);
}

void setTraversalOn(VxObject& object, bool on)
{
    // An object that leaves the traversal order gives up its focus state too. This comes before
    // the flag changes, so that the redraw there finds the state already cleared. Turning
    // traversal on does not give focus.
    if (!on)
        object.setState(VxObjectState::KeyboardFocus, false);
    VxSetFlagAndRedraw<Flags::TraversalOn>(object, on);
}

template<bool effective>
bool getCantSelect(const VxObject& object)
{
    // The argument is the reverse of the template's: the plain row passes true to isSelectable and
    // the effective row passes false, unlike isVisible, which is given `effective` itself.
    return !object.isSelectable(!effective);
}

// Blend level is the complement of the stored opacity: kFullOpacity reads as level 0, and opacity
// 0 reads as level kFullOpacity. The result is unsigned, so it counts on opacity never exceeding
// kFullOpacity.
uint32_t getBlendLevel(const VxObject& object)
{
    return kFullOpacity - object.appearance().opacity;
}

// The value's type is taken from the field itself, with reference and const removed, so one
// template fits both the theme and the control type. The change is announced through fontChanged;
// no redraw is asked for here.
template<auto Field>
void setThemeSetting(VxObject& object, std::remove_cvref_t<decltype(object.appearance().*Field)> value)
{
    object.appearance().*Field = value;
    object.fontChanged();
}

constexpr VxExecEnumElement kThemes[] = {
    {"", VxObjectTheme::Inherit},
    {"native", VxObjectTheme::Native},
    {"legacy", VxObjectTheme::Legacy},
};

// The numbers are the values that the ThemeClass rows read and write in themeClass. The effective
// row formats the result of getThemeClass with the same table, so both must keep to one numbering.
constexpr VxExecEnumElement kControlTypes[] = {
    {"", 0},
    {"button", 1},
    {"checkbox", 2},
    {"radiobutton", 3},
    {"tabbutton", 4},
    {"tabpane", 5},
    {"label", 6},
    {"inputfield", 7},
    {"list", 8},
    {"menu", 9},
    {"menuitem", 10},
    {"optionmenu", 11},
    {"pulldownmenu", 12},
    {"combobox", 13},
    {"popupmenu", 14},
    {"progressbar", 15},
    {"richtext", 16},
    {"scrollbar", 17},
    {"slider", 18},
    {"spinarrows", 19},
    {"tooltip", 20},
    {"window", 21},
    {"messagebox", 22},
};

} // namespace

constexpr VxExecEnumTypeInfo kVxThemeType{kThemes};
constexpr VxExecEnumTypeInfo kVxControlTypeType{kControlTypes};

namespace {

using enum VxPropertyId;
using Appearance = VxObjectAppearance;

// Four properties share this one field and setter: setting PenWidth also changes what PenHeight,
// LineSize and BorderWidth report.
constexpr VxPropertyInfo borderWidthRow(VxPropertyId id)
{
    return property<&getAppearance<&Appearance::borderWidth>, &VxObject::SetBorderWidth>(id);
}

// Where a property has a plain and an effective row, the effective one names no setter and can
// just be read. Opaque and Filled are two names for one flag, so a change to either shows in both.
constexpr VxPropertyInfo kRows[] = {
    property<&VxGetFlag<Flags::ShowBorder>, &VxObject::SetShowBorder>(ShowBorder),
    property<&getShowFocusBorder, &VxObject::SetShowFocusBorder>(ShowFocusBorder),
    borderWidthRow(BorderWidth),
    borderWidthRow(LineSize),
    borderWidthRow(PenWidth),
    borderWidthRow(PenHeight),
    property<&VxGetFlag<Flags::Opaque>, &VxObject::SetOpaque>(Opaque),
    property<&VxGetFlag<Flags::Opaque>, &VxObject::SetOpaque>(Filled),
    property<&getShadow, &VxObject::SetShadow>(Shadow, kShadowType),
    property<&getAppearance<&Appearance::shadowOffset>, &setShadowOffset>(ShadowOffset),
    property<&VxGetFlag<Flags::ThreeD>, &VxObject::SetThreeD>(ThreeD),
    property<&getAppearance<&Appearance::ink>, &VxObject::SetInk>(Ink, kVxInkNamesType),
    property<&getBlendLevel, &VxObject::SetBlendLevel>(BlendLevel),

    property<&getVisibleIs<false, true>, &VxObject::SetVisible>(Visible).plain(),
    property<&getVisibleIs<true, true>>(Visible).effective(),
    property<&getVisibleIs<false, false>, &setHidden>(Invisible).plain(),
    property<&getVisibleIs<true, false>>(Invisible).effective(),
    property<&getEnabled, &setEnabled>(Enabled),
    property<&VxObject::isDisabled, &VxObject::SetDisabled>(Disabled),
    property<&getSelected, &setSelected>(Selected),
    property<&VxGetFlag<Flags::TraversalOn>, &setTraversalOn>(TraversalOn),
    property<&getCantSelect<false>, &VxObject::SetCantSelect>(CantSelect).plain(),
    property<&getCantSelect<true>>(CantSelect).effective(),
    visibleFlagProperty<Flags::LockLocation>(LockLocation),

    property<&getAppearance<&Appearance::theme>, &setThemeSetting<&Appearance::theme>>(Theme, kVxThemeType).plain(),
    property<&VxObject::getEffectiveTheme>(Theme, kVxThemeType).effective(),
    property<&getAppearance<&Appearance::themeClass>, &setThemeSetting<&Appearance::themeClass>>(ThemeClass,
                                                                                                 kVxControlTypeType)
        .plain(),
    property<&VxObject::getThemeClass>(ThemeClass, kVxControlTypeType).effective(),
};

// Constructing this object enters the rows in the table that VxObject::getPropertyTable returns.
// It has to happen before any lookup, since a remembered lookup is not repeated.
const VxPropertyRegistration kRegistration(Vxobjectproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(State, kRows);
