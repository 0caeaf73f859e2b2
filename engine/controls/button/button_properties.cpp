// The properties that a button adds to those of every control, and its part in the shared ones.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/theme/theme.h"
#include "engine/core/util/number_text.h"
#include "engine/core/values/value_context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using enum VxPropertyId;
namespace Flags = VxButtonFlags;
using Slot = VxButtonIconSlot;

constexpr VxExecEnumElement kStyles[] = {
    {"standard", VxButtonStyle::Standard},   {"", VxButtonStyle::Standard},
    {"menu", VxButtonStyle::Menu},           {"popup", VxButtonStyle::Popup},
    {"checkbox", VxButtonStyle::CheckBox},   {"radiobutton", VxButtonStyle::Radio},
    {"roundrect", VxButtonStyle::RoundRect}, {"rectangle", VxButtonStyle::Rectangle},
    {"oval", VxButtonStyle::Oval},           {"transparent", VxButtonStyle::Transparent},
    {"shadow", VxButtonStyle::Shadow},       {"opaque", VxButtonStyle::Opaque},
};
constexpr VxExecEnumTypeInfo kStyleType{kStyles};

constexpr VxExecEnumElement kMenuModes[] = {
    {"tabbed", VxButtonMenuMode::Tabbed},   {"pulldown", VxButtonMenuMode::Pulldown},
    {"popup", VxButtonMenuMode::Popup},     {"option", VxButtonMenuMode::Option},
    {"cascade", VxButtonMenuMode::Cascade}, {"combobox", VxButtonMenuMode::ComboBox},
    {"", VxButtonMenuMode::None},
};
constexpr VxExecEnumTypeInfo kMenuModeType{kMenuModes};

// "option" is a second name for alt, and is stored as alt.
constexpr uint32_t kOptionBit = 5;
// The numbers are bit positions, not masks: shift is 0x01, command 0x02, alt 0x04, control 0x08
// and option 0x20. Bit 4 has no name here, and SetAccelMods folds it into command.
constexpr VxExecSetElement kModifierElements[] = {
    {"shift", 0}, {"command", 1}, {"control", 3}, {"alt", 2}, {"option", kOptionBit},
};
constexpr VxExecSetTypeInfo kModifiersType{kModifierElements};

// The numbers are what the button stores and what its extended record holds in a file, so an
// existing one can't be given another meaning. A new one has to stay below 32, because
// SetIconGravity and loadExtendedData keep just the low five bits.
constexpr VxExecEnumElement kGravities[] = {
    {"", 0},
    {"left", 1},
    {"right", 3},
    {"bottom", 4},
    {"top", 2},
    {"topLeft", 5},
    {"topRight", 6},
    {"bottomLeft", 7},
    {"bottomRight", 8},
    {"center", 9},
    {"resize", 10},
    {"resizeAspect", 11},
    {"resizeAspectFill", 12},
};
constexpr VxExecEnumTypeInfo kGravityType{kGravities};

// Text that reads as a number becomes the id, and anything else is kept as a name with id 0. The
// name isn't looked up here, because that takes the button: VxButton::setIcon does it, and there a
// name wins over an id. So the number branch, which leaves the name alone, needs an icon that came
// in without one.
void parseIcon(VxValueContext&, VxStringRef text, VxButtonIcon& icon)
{
    int32_t id = 0;
    if (VxUtilStringToInt32(text, id)) {
        icon.id = uint32_t(id);
    } else {
        icon.id = 0;
        icon.name = VxRetained(text);
    }
}

// The cast back to a signed number undoes the one in parseIcon: "-1" is held as 4294967295 and is
// shown as -1 again. The name isn't written, and getIcon gives none, so an icon that was set by
// name reads back as an id.
void formatIcon(VxValueContext&, const VxButtonIcon& icon, VxOwnedString& text)
{
    text = VxStringFormatted("%d", int32_t(icon.id));
}

constinit const VxExecCustomTypeInfo<VxButtonIcon> kIconType{parseIcon, formatIcon};

template<Slot Which>
VxButtonIcon getIcon(const VxButton& button)
{
    return {.id = button.getIconId(Which), .name = {}};
}

template<Slot Which>
void setIcon(VxButton& button, const VxButtonIcon& icon)
{
    button.setIcon(Which, icon);
}

// For flags whose change also needs the layer's attributes set afresh, before the redraw. Setting
// a flag to the value that it has does neither. SetAutoArm follows the same pattern without the
// layer step.
template<uint32_t Flag>
void setLayoutFlag(VxButton& button, bool on)
{
    if (button.changeFlag(Flag, on)) {
        button.layerResetAttributes();
        button.redrawIfOpen();
    }
}

// Just the start of the chunk counts. The edit is made at that place in the menu text, however far
// the range goes.
void setHiliteOfChunk(VxButton& button, VxValueContext& context, VxChunkRange range, bool on)
{
    button.editMenuLineMark(context, range.start, on);
}

void setDisabledOfChunk(VxButton& button, VxValueContext& context, VxChunkRange range, bool on)
{
    button.editMenuLineEnabled(context, range.start, on);
}

// The last argument of editMenuLineEnabled says whether the line is to be disabled, in spite of
// the method's name, so the value is turned round here and passed straight on in
// setDisabledOfChunk.
void setEnabledOfChunk(VxButton& button, VxValueContext& context, VxChunkRange range, bool on)
{
    button.editMenuLineEnabled(context, range.start, !on);
}

// Some names have more than one row. Label and UnicodeLabel have a plain row, which can be set,
// and an effective one, which has a getter alone. Hilite has a row for the button's own
// three-valued hilite and, near the end, one for a chunk. The three chunk rows have no getter:
// they rewrite characters of the menu text.
constexpr VxPropertyInfo kRows[] = {
    property<&VxButton::GetStyle, &VxButton::SetStyle>(Style, kStyleType),
    property<&VxGetFlag<Flags::AutoArm>, &VxButton::SetAutoArm>(AutoArm),
    visibleFlagProperty<Flags::AutoHilite>(AutoHilite),
    property<&VxGetFlag<Flags::ArmBorder>, &VxButton::SetArmBorder>(ArmBorder),
    visibleFlagProperty<Flags::ArmFill>(ArmFill),
    property<&VxGetFlag<Flags::HiliteBorder>, &VxButton::SetHiliteBorder>(HiliteBorder),
    visibleFlagProperty<Flags::HiliteFill>(HiliteFill),
    visibleFlagProperty<Flags::ShowHilite>(ShowHilite),
    property<&VxButton::GetArmed, &VxButton::SetArmed>(Armed),
    visibleFlagProperty<Flags::SharedHilite>(SharedHilite),
    property<&VxGetFlag<Flags::ShowIcon>, &VxButton::SetShowIcon>(ShowIcon),
    property<&VxGetFlag<Flags::ShowName>, &VxButton::SetShowName>(ShowName),
    property<&VxButton::GetLabel, &VxButton::SetLabel>(Label).plain(),
    property<&VxButton::GetEffectiveLabel>(Label).effective(),
    property<&VxButton::GetUnicodeLabel, &VxButton::SetUnicodeLabel>(UnicodeLabel).plain(),
    property<&VxButton::GetEffectiveUnicodeLabel>(UnicodeLabel).effective(),
    property<&VxButton::GetLabelWidth, &VxButton::SetLabelWidth>(LabelWidth),
    property<&VxButton::getFamily, &VxButton::SetFamily>(Family),
    property<&VxButton::GetVisited, &VxButton::SetVisited>(Visited),
    property<&VxButton::GetMenuHistory, &VxButton::SetMenuHistory>(MenuHistory),
    property<&VxButton::GetMenuLines, &VxButton::SetMenuLines>(MenuLines),
    property<&VxButton::GetMenuMouseButton, &VxButton::SetMenuMouseButton>(MenuMouseButton),
    property<&VxButton::GetMenuName, &VxButton::SetMenuName>(MenuName),
    property<&VxButton::GetAccelText, &VxButton::SetAccelText>(AcceleratorText),
    property<&VxButton::GetUnicodeAcceleratorText>(UnicodeAcceleratorText),
    property<&VxButton::GetAccelKey, &VxButton::SetAccelKey>(AcceleratorKey),
    property<&VxButton::GetAccelMods, &VxButton::SetAccelMods>(AcceleratorModifiers, kModifiersType),
    property<&VxButton::GetMnemonic, &VxButton::SetMnemonic>(Mnemonic),
    property<&VxButton::GetFormattedWidth>(FormattedWidth),
    property<&VxButton::GetFormattedHeight>(FormattedHeight),
    property<&VxButton::GetDefault, &VxButton::SetDefault>(Default),
    property<&VxButton::GetText, &VxButton::SetText>(Text),
    property<&VxButton::GetUnicodeText, &VxButton::SetUnicodeText>(UnicodeText),
    property<&VxButton::GetIconGravity, &VxButton::SetIconGravity>(IconGravity, kGravityType),
    property<&getIcon<Slot::Icon>, &setIcon<Slot::Icon>>(Icon, kIconType),
    property<&getIcon<Slot::Armed>, &setIcon<Slot::Armed>>(ArmedIcon, kIconType),
    property<&getIcon<Slot::Disabled>, &setIcon<Slot::Disabled>>(DisabledIcon, kIconType),
    property<&getIcon<Slot::Hilite>, &setIcon<Slot::Hilite>>(HilitedIcon, kIconType),
    property<&getIcon<Slot::Visited>, &setIcon<Slot::Visited>>(VisitedIcon, kIconType),
    property<&getIcon<Slot::Hover>, &setIcon<Slot::Hover>>(HoverIcon, kIconType),
    property<&VxButton::GetHilited, &VxButton::SetHilited>(Hilite, kVxTriStateType),
    property<&VxButton::GetMenuMode, &VxButton::SetMenuMode>(MenuMode, kMenuModeType),
    property<nullptr, &setHiliteOfChunk>(Hilite),
    property<nullptr, &setDisabledOfChunk>(Disabled),
    property<nullptr, &setEnabledOfChunk>(Enabled),
};

const VxPropertyRegistration kRegistration(Vxbuttonproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Button, kRows);

// The common end of the setters for the text font, size, style and height and for the disabled
// state. The menu is dropped, and prepared again at once if the button is open; a closed button is
// left without one. An owner that is a group is told that a menu in it has changed.
void VxButton::relayout()
{
    updateIcon();
    freeMenu(false);
    if (isOpen())
        prepareMenu(true);
    if (VxGroup* group = VxAsGroup(getOwner()))
        group->setState(VxGroupState::MenuChanged, true);
    layerResetAttributes();
    redrawIfOpen();
}

// Style

VxButtonStyle VxButton::GetStyle() const
{
    // The shape alone can't tell standard, transparent, shadow and opaque apart, since SetStyle
    // gives all four the standard shape, so the flags decide.
    switch (getShape()) {
    case VxButtonShape::Standard:
        if (!getFlag(VxObjectFlags::Opaque))
            return VxButtonStyle::Transparent;
        // This test has to come before the one for the border. The shadow style sets Opaque,
        // ShowBorder and Shadow together, and would read back as standard if the border were
        // looked at first.
        if (getFlag(VxObjectFlags::Shadow))
            return VxButtonStyle::Shadow;
        return getFlag(VxObjectFlags::ShowBorder) ? VxButtonStyle::Standard : VxButtonStyle::Opaque;
    case VxButtonShape::Menu:
        // SetStyle stores menu and popup alike, so the answer depends on the stack: a button set
        // to popup reads back as menu when its stack doesn't have HyperCard addressing on, or when
        // it has no stack.
        return getStack() && getStack()->getHcAddressing() ? VxButtonStyle::Popup : VxButtonStyle::Menu;
    case VxButtonShape::Unused: return VxButtonStyle::Standard;
    // The other shapes are turned into styles by number, so check box, radio, round rectangle,
    // rectangle and oval need the same numbers in both enumerations.
    default: return VxButtonStyle(getShape());
    }
}

void VxButton::SetStyle(VxButtonStyle style)
{
    namespace Object = VxObjectFlags;
    // A style sets the shape, the border, fill and shadow of the box and the label's alignment, and adds hilite and
    // arm looks to those that the button has.
    constexpr uint32_t kCleared =
        Flags::StyleMask | Object::ShowBorder | Object::Opaque | Object::Shadow | Flags::AlignMask;
    // The alignment goes into the flags without a shift, so the values of VxTextAlign have to lie
    // where AlignMask expects them.
    constexpr uint32_t kCentred = uint32_t(VxTextAlign::Center);
    constexpr uint32_t kBox = Object::ShowBorder | Object::Opaque;
    constexpr uint32_t kAllHilites = Flags::HiliteBorder | Flags::HiliteFill | Flags::ArmBorder;
    constexpr auto shape = [](VxButtonShape code) { return uint32_t(code); };
    // Everything is cleared first, and the cases below just add bits. Transparent, Shadow and
    // Opaque set no shape at all: they count on cleared shape bits meaning the standard shape.
    m_flags &= ~kCleared;
    if (m_entryField)
        releaseEntryField();
    using enum VxButtonStyle;
    switch (style) {
    case Standard: m_flags |= kAllHilites | kCentred | kBox | shape(VxButtonShape::Standard); break;
    case RoundRect: m_flags |= Flags::HiliteFill | kCentred | kBox | shape(VxButtonShape::RoundRect); break;
    case CheckBox: m_flags |= shape(VxButtonShape::CheckBox); break;
    case Radio:
        // A radio button gives up the shared hilite, so that each card keeps its own. Going on to
        // another style doesn't bring the flag back.
        m_flags |= shape(VxButtonShape::Radio);
        m_flags &= ~Flags::SharedHilite;
        break;
    case Menu:
    case Popup:
        // The menu mode outlives a change of style. A tabbed or combo box button that was made a
        // check box and is now a menu again needs its tabs split or its entry field made anew, as
        // SetMenuMode would have done.
        m_flags |= Flags::ArmBorder | kCentred | kBox | shape(VxButtonShape::Menu);
        if (m_menuMode == VxButtonMenuMode::ComboBox)
            createEntryField();
        else if (m_menuMode == VxButtonMenuMode::Tabbed)
            splitMenuLines();
        break;
    case Oval: m_flags |= Flags::HiliteFill | shape(VxButtonShape::Oval); break;
    case Rectangle: m_flags |= kAllHilites | kCentred | kBox | shape(VxButtonShape::Rectangle); break;
    case Transparent: m_flags |= kCentred; break;
    case Shadow: m_flags |= kAllHilites | kCentred | kBox | Object::Shadow; break;
    case Opaque: m_flags |= Flags::HiliteFill | Flags::ArmBorder | kCentred | Object::Opaque; break;
    }
    layerResetAttributes();
    redrawIfOpen();
}

// Flags and states

void VxButton::SetAutoArm(bool on)
{
    if (changeFlag(Flags::AutoArm, on))
        redrawIfOpen();
}

void VxButton::SetArmBorder(bool on)
{
    setLayoutFlag<Flags::ArmBorder>(*this, on);
}

void VxButton::SetHiliteBorder(bool on)
{
    setLayoutFlag<Flags::HiliteBorder>(*this, on);
}

void VxButton::SetShowIcon(bool on)
{
    setLayoutFlag<Flags::ShowIcon>(*this, on);
}

void VxButton::SetShowName(bool on)
{
    setLayoutFlag<Flags::ShowName>(*this, on);
}

void VxButton::SetArmed(bool on)
{
    if (changeState(VxButtonState::Armed, on))
        redrawIfOpen();
}

// The state changes before updateIcon, so that the icon is chosen for the new state. The icon is
// brought up to date even when the state was already right, but that alone causes no redraw here.
void VxButton::SetVisited(bool on)
{
    const bool changed = changeState(VxButtonState::Visited, on);
    updateIcon();
    if (changed)
        redrawIfOpen();
}

// Labels

VxStringRef VxButton::GetLabel() const
{
    // While a combo box has its entry field, the user may have typed something that m_label
    // doesn't hold yet, so the shown text is the answer.
    return m_entryField ? computeShownLabel() : m_label.get();
}

void VxButton::SetLabel(VxStringRef label)
{
    // The typed text is taken over before the comparison. Say m_label is "Red" and the user has
    // typed "Blue": without this step, setting "Red" would look like no change, and the field
    // would go on showing "Blue".
    takeLabelFromEntryField();
    if (VxStringIsEqualTo(m_label, label, VxStringOptions::Exact))
        return;
    m_label = VxRetained(label);
    // An empty label counts as none. The flag also decides whether save writes the label and load
    // expects it, so the two have to change together.
    setFlag(Flags::HasLabel, !VxStringIsEmpty(label));
    if (m_entryField)
        m_entryField->replaceAllText(0, label);
    // The character underlined may be another now. Without a mnemonic there is none to move: the number changes only
    // through SetMnemonic, which takes the old character away first.
    if (m_mnemonic != 0) {
        removeMnemonic();
        installMnemonic();
    }
    redrawIfOpen();
}

VxOwnedData VxButton::GetUnicodeLabel(VxValueContext& context) const
{
    return VxInterfaceEncodeUnicode(context, GetLabel());
}

VxOwnedData VxButton::GetEffectiveUnicodeLabel(VxValueContext& context) const
{
    return VxInterfaceEncodeUnicode(context, computeShownLabel());
}

void VxButton::SetUnicodeLabel(VxValueContext& context, VxDataRef data)
{
    // Data that can't be decoded leaves the label as it was.
    if (VxOwnedString text; VxInterfaceDecodeUnicode(context, data, text))
        SetLabel(text);
}

// Zero means no label width, and then none is written to the file. The painter takes the width off
// the left of the body: in a button 200 wide, a label width of 60 leaves a body of 140 that starts
// 60 further right. A width above the button's own leaves a body of width 0.
void VxButton::SetLabelWidth(uint16_t width)
{
    m_labelWidth = width;
    setFlag(Flags::HasLabelWidth, width != 0);
    redrawIfOpen();
}

// Menus

void VxButton::SetMenuLines(std::optional<uint16_t> count)
{
    // Without a count the number falls back to 5, but the flag remembers that nobody chose it. A
    // count of 5 that was set is therefore not the same as none: it goes into the file, and the
    // default doesn't.
    m_menuLineCount = count.value_or(5);
    setFlag(Flags::HasMenuLines, count.has_value());
    freeMenu(false);
}

void VxButton::SetMenuMouseButton(uint16_t button)
{
    m_menuMouseButton = uint8_t(button);
}

void VxButton::SetMenuName(VxNameRef name)
{
    // The old menu is let go while m_menuName still holds the old name.
    freeMenu(false);
    m_menuName = VxRetained(name);
    // Accelerators go in just when the new menu was prepared and there is a stack to take them. A
    // closed button merely keeps the name.
    if (isOpen() && prepareMenu(true) && getMenu() && getStack())
        getMenu()->installAccelerators(*getStack());
}

void VxButton::SetMenuMode(VxButtonMenuMode mode)
{
    // What has to go depends on the old mode, so this comes before m_menuMode changes: the entry
    // field if there is one, otherwise the menu.
    if (m_entryField)
        releaseEntryField();
    else
        freeMenu(false);
    m_menuMode = mode;
    // Lines are split into tabs when the button already has a menu style. If it hasn't, the mode
    // is still kept, and SetStyle splits them once the button becomes a menu, so style and mode
    // can be set in either order.
    if (mode == VxButtonMenuMode::Tabbed && isMenuStyle())
        splitMenuLines();
    else if (mode == VxButtonMenuMode::ComboBox)
        createEntryField();
    layerResetAttributes();
    redrawIfOpen();
}

void VxButton::SetText(VxStringRef text)
{
    const VxObjectPin pin(*this);
    // The same text again leaves the menu, the history and the owner alone, but updateFromMenuText
    // still runs and can ask for a redraw.
    if (VxStringIsEqualTo(m_menuText, text, VxStringOptions::Exact)) {
        if (updateFromMenuText())
            redrawIfOpen();
        return;
    }
    freeMenu(false);
    m_menuText = VxRetained(text);
    setFlag(Flags::HasMenuText, !VxStringIsEmpty(text));
    if (!VxStringIsEmpty(text) && isOpen())
        prepareMenu(true);
    // The old choice was a line of the old text and may not exist in the new one, so the history
    // starts again at the first line.
    storeMenuHistory(1);
    // The order matters. With isTabbed first, a tabbed button would cut the expression short and
    // updateFromMenuText wouldn't run. Tabs are redrawn in any case, because they show the text
    // itself.
    const bool changed = updateFromMenuText() || isTabbed();
    if (VxGroup* group = VxAsGroup(getOwner())) {
        group->setState(VxGroupState::MenuChanged, true);
        // A group that is one of the two menu bars needs the screen to bring the bar up to date,
        // if there is a screen yet.
        if ((group == Vxmenubar.get() || group == Vxdefaultmenubar.get()) && Vxscreen)
            Vxscreen->updateMenubar();
    }
    if (changed)
        redrawIfOpen();
}

VxOwnedData VxButton::GetUnicodeText(VxValueContext& context) const
{
    return VxInterfaceEncodeUnicode(context, m_menuText);
}

void VxButton::SetUnicodeText(VxValueContext& context, VxDataRef data)
{
    if (VxOwnedString text; VxInterfaceDecodeUnicode(context, data, text))
        SetText(text);
}

// Accelerators and the mnemonic

void VxButton::SetAccelText(VxStringRef text)
{
    if (VxStringIsEqualTo(m_acceleratorText, text, VxStringOptions::Exact))
        return;
    m_acceleratorText = VxRetained(text);
    redrawIfOpen();
}

VxOwnedData VxButton::GetUnicodeAcceleratorText(VxValueContext& context) const
{
    return VxInterfaceEncodeUnicode(context, m_acceleratorText);
}

VxOwnedString VxButton::GetAccelKey() const
{
    // Codes above 255 stand for named keys, codes from 1 to 255 for one native character, and 0
    // for no accelerator. Code 65 gives "A"; a high code without a name gives an empty string.
    if (m_acceleratorKey > 255) {
        const char* name = VxMenuAcceleratorNameFromKey(m_acceleratorKey);
        return VxStringFromNative(name ? name : "");
    }
    if (m_acceleratorKey == 0)
        return VxRetained(kVxEmptyString);
    const char character = char(m_acceleratorKey);
    return VxStringFromNative({&character, 1});
}

void VxButton::SetAccelKey(std::optional<VxOwnedString> key)
{
    uint32_t code = 0;
    if (key && !VxStringIsEmpty(*key)) {
        // The first character is the fallback. Text longer than one character is tried as a key
        // name first, so "Hello" becomes 72, the code of H, if no key has that name. No value and
        // an empty one both give 0.
        code = VxStringGetNativeCharAtIndex(*key, 0);
        if (VxStringGetLength(*key) > 1) {
            if (const uint32_t named = VxMenuAcceleratorKeyFromName(*key))
                code = named;
        }
    }
    m_acceleratorKey = uint16_t(code);
    // The key and the modifiers are registered together, so this setter and SetAccelMods each pass
    // both, after storing their own half.
    Vxstacks.setAccelerator(*this, m_acceleratorKey, m_acceleratorModifiers);
}

void VxButton::SetAccelMods(uint8_t modifiers)
{
    constexpr uint8_t kOption = 1 << kOptionBit;
    constexpr uint8_t kSpare = 0x10;
    // Option is folded into alt and the spare bit into command, so neither bit 5 nor bit 4 is
    // stored. Shift with option comes in as 0x21; bit 5 is taken out and alt, bit 2, put in, which
    // leaves 0x05.
    if (modifiers & kOption)
        modifiers = uint8_t((modifiers & ~kOption) | VxAcceleratorModifiers::Alt);
    if (modifiers & kSpare)
        modifiers = uint8_t((modifiers & ~kSpare) | VxAcceleratorModifiers::Command);
    m_acceleratorModifiers = modifiers;
    Vxstacks.setAccelerator(*this, m_acceleratorKey, m_acceleratorModifiers);
}

void VxButton::SetMnemonic(uint16_t mnemonic)
{
    removeMnemonic();
    m_mnemonic = uint8_t(mnemonic);
    installMnemonic();
    redrawIfOpen();
}

// Sizes

int16_t VxButton::GetFormattedWidth()
{
    // A closed button answers 0 here and in GetFormattedHeight, which isn't a measurement. The
    // sums below need the font of an open one.
    if (!isOpen())
        return 0;
    if (isTabbed())
        return VxSaturate<int16_t>(measureTabs());
    // With side margins of 4 and a label 60 wide, the width is 68. A check box with a mark 13 wide
    // adds the left margin and the mark, which makes 85. An empty label counts for nothing, not
    // even its margins.
    int32_t width = 0;
    const VxStringRef label = computeShownLabel();
    if (!VxStringIsEmpty(label))
        width = m_margins.left + m_margins.right + VxFontMeasureText(m_font.get(), label);
    // An icon doesn't add to the label's width: the larger of the two counts, so 68 stays 68 with
    // an icon 32 wide and becomes 100 with one 100 wide. A check box or radio button that shows
    // icons gets no room for its mark.
    if (getFlag(Flags::ShowIcon) && m_icons) {
        updateIcon();
        if (const VxImage* icon = getShownIcon())
            width = std::max<int32_t>(width, icon->getRect().width);
    } else if (isCheckOrRadio()) {
        width += m_margins.left + getCheckMarkWidth();
    }
    // A cascade adds a square as wide as the button is high, and an option menu a fixed 18.
    if (m_menuMode == VxButtonMenuMode::Cascade)
        width += m_rect.height;
    else if (m_menuMode == VxButtonMenuMode::Option)
        width += 18;
    return VxSaturate<int16_t>(width);
}

int16_t VxButton::GetFormattedHeight()
{
    if (!isOpen())
        return 0;
    // One line of text is allowed for. Margins of 4 and 4, an ascent of 11 and a descent of 3 give
    // 22; an icon 32 high raises that to 32, a mark 13 high leaves it, and tabs make it 30.
    int32_t height = m_margins.top + m_margins.bottom + int32_t(VxFontGetAscent(m_font.get())) +
                     int32_t(VxFontGetDescent(m_font.get()));
    if (getFlag(Flags::ShowIcon) && m_icons) {
        if (const VxImage* icon = getShownIcon())
            height = std::max<int32_t>(height, icon->getRect().height);
    } else if (isCheckOrRadio()) {
        height = std::max<int32_t>(height, getCheckMarkWidth());
    } else if (isTabbed()) {
        height += 8;
    }
    return VxSaturate<int16_t>(height);
}

// The default button

void VxButton::SetDefault(bool on)
{
    // The flag is stored first, so a closed button keeps its wish. The rest is for an open button
    // whose shown state differs from it.
    if (!changeFlag(Flags::Default, on) || !isOpen() || on == getState(VxButtonState::ShownAsDefault))
        return;
    // The width is measured before and after the state changes, and the larger one is redrawn.
    // With a ring of 4 that goes away, the width afterwards alone would leave the old ring on the
    // screen.
    const uint16_t outset = getFocusBorderWidth();
    VxCard* card = getCard();
    setState(VxButtonState::ShownAsDefault, on);
    if (card && on)
        card->setDefaultButton(this);
    else if (card)
        card->clearDefaultButton(*this);
    layerRedrawOutset(std::max(outset, getFocusBorderWidth()));
}

// Icons

void VxButton::SetIconGravity(uint8_t gravity)
{
    m_iconGravity = gravity & 0x1F;
    redrawIfOpen();
}

void VxButton::setIcon(VxButtonIconSlot slot, const VxButtonIcon& icon)
{
    if (!m_icons)
        m_icons = std::make_unique<VxButtonIconSet>();
    uint32_t id = icon.id;
    // A name wins over the id. If no image has that name, the id becomes 0, which empties the
    // slot.
    if (icon.name) {
        VxOwnedName name;
        const VxControl* image = VxNameCreate(icon.name, name.out()) ? resolveImageByName(name) : nullptr;
        id = image ? image->getId() : 0;
    }
    // Flags are touched just when the slot's id changes. Any icon left turns on ShowIcon as well
    // as HasIcons, so a change of icon shows icons again after SetShowIcon has hidden them. When
    // the last id becomes 0, both flags go off and the set is dropped.
    if (std::exchange(m_icons->ids[size_t(slot)], id) != id) {
        const bool any = std::ranges::any_of(m_icons->ids, [](uint32_t each) { return each != 0; });
        setFlag(Flags::ShowIcon | Flags::HasIcons, any);
        if (any)
            updateIcon();
        else
            m_icons.reset();
    }
    redrawIfOpen();
}

// Hilites

VxTriState VxButton::GetHilited(uint32_t part)
{
    return getCardHilite(part);
}

void VxButton::SetHilited(uint32_t part, VxTriState value)
{
    const VxObjectPin pin(*this);
    if (!setCardHilite(part, value))
        return;
    // The neighbours matter just when the button ends up hilited: the group's radio behaviour is
    // told which button to spare, and then the family follows. Taking a hilite away leaves the
    // others as they are.
    if (isHilitedShown()) {
        if (VxGroup* group = VxAsGroup(getOwner()); group && isRadioButton())
            group->applyRadioBehavior(part, this);
        applyFamily();
    }
    updateIcon();
    redrawIfOpen();
}

// Lines of the menu text, as chunks

void VxButton::editMenuLineMark(VxValueContext&, uint32_t start, bool hilite)
{
    // A line may start with a parenthesis, then comes the character that introduces the mark, then
    // the mark. In "(!nBold" with start 0, the first step passes the parenthesis, the second
    // passes the exclamation mark, and the n at 2 becomes c.
    const uint32_t length = VxStringGetLength(m_menuText);
    uint32_t at = start;
    if (at < length && VxStringGetCharAtIndex(m_menuText, at) == u'(')
        ++at;
    ++at; // The character that introduces the mark.
    if (at >= length)
        return;
    const char16_t mark = VxStringGetCharAtIndex(m_menuText, at);
    // The marks form two pairs, n with c and u with r; the second of each is the hilited one. Any
    // other character stays, and then the text isn't set again.
    const char16_t replacement = hilite ? (mark == u'n'   ? u'c'
                                           : mark == u'u' ? u'r'
                                                          : mark)
                                        : (mark == u'c'   ? u'n'
                                           : mark == u'r' ? u'u'
                                                          : mark);
    if (replacement == mark)
        return;
    std::u16string units = VxStringConvertToUnicode(m_menuText);
    units[at] = replacement;
    // SetText does the rest, so an edited mark also prepares the menu afresh and sends the history
    // back to 1.
    SetText(VxStringFromUTF16(units));
}

// A parenthesis at the start of a line disables it. In "Cut", newline, "Paste", disabling at 4
// gives "(Paste" as the second line, and enabling takes the parenthesis out again. The start
// counts UTF-16 units.
void VxButton::editMenuLineEnabled(VxValueContext&, uint32_t start, bool disabled)
{
    std::u16string units = VxStringConvertToUnicode(m_menuText);
    // A start equal to the length is allowed: it is an empty last line, where a parenthesis can
    // still be put in. The next test then must not read a character there.
    if (start > units.size())
        return;
    const bool hasParenthesis = start < units.size() && units[start] == u'(';
    if (disabled == hasParenthesis)
        return;
    if (disabled)
        units.insert(units.begin() + start, u'(');
    else
        units.erase(units.begin() + start);
    SetText(VxStringFromUTF16(units));
}

// The shared setters, repeated on a combo box's field

void VxButton::SetName(VxValueContext& context, VxStringRef name)
{
    VxControl::SetName(context, name);
    // The mnemonic is installed anew after a new name. If the context holds an error, it is left
    // alone.
    if (!context.hasError()) {
        removeMnemonic();
        installMnemonic();
    }
}

void VxButton::SetShowBorder(bool show)
{
    VxControl::SetShowBorder(show);
    // Under a native theme a pulldown's menu is prepared again whenever this is set, even to the
    // same value.
    if (VxThemeIsNative() && m_menuMode == VxButtonMenuMode::Pulldown) {
        freeMenu(false);
        if (isOpen())
            prepareMenu(true);
    }
}

// This setter and the four after it share one order: the control's own property, then the same on
// a combo box's field, then relayout, which has to see the new values.
void VxButton::SetTextFont(VxNameRef name)
{
    VxControl::SetTextFont(name);
    if (m_entryField)
        m_entryField->SetTextFont(name);
    relayout();
}

void VxButton::SetTextSize(uint16_t size)
{
    VxControl::SetTextSize(size);
    if (m_entryField)
        m_entryField->SetTextSize(size);
    relayout();
}

void VxButton::SetTextStyle(uint16_t style)
{
    VxControl::SetTextStyle(style);
    if (m_entryField)
        m_entryField->SetTextStyle(style);
    relayout();
}

void VxButton::SetTextHeight(uint16_t height)
{
    VxControl::SetTextHeight(height);
    if (m_entryField)
        m_entryField->SetTextHeight(height);
    relayout();
}

void VxButton::SetDisabled(uint32_t part, bool disabled)
{
    VxControl::SetDisabled(part, disabled);
    if (m_entryField)
        m_entryField->SetDisabled(part, disabled);
    relayout();
}

// Unlike the setters above, this one needs no relayout, since neither the icon nor the menu
// depends on it.
void VxButton::SetCantSelect(bool cantSelect)
{
    if (m_entryField)
        m_entryField->SetCantSelect(cantSelect);
    VxControl::SetCantSelect(cantSelect);
}
