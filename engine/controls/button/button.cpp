// A button's life, its hilites on each card, its icon, label and mnemonic, and how lookups count it.

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/control_theme.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/lookup.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/objects/templates.h"
#include "foundation/string.h"

#include <algorithm>

// Opening a button turns what it stores into what it shows: the hilite of the current card goes
// into the state word, a default button is made known to its card, and the mnemonic, accelerator
// and menu parts are set up by menu mode. Closing takes these down again when the last of several
// opens ends. Hilites are kept in records by card id, the latest used in front, with id 0 for a
// hilite shared by all cards. The card data methods move, copy and renumber those records, and an
// open button must then take its state from them anew.
constinit VxPropertyTable Vxbuttonproperties(&Vxcontrolproperties);
std::unique_ptr<VxButton> Vxtemplatebutton;

namespace {

const VxObjectTemplate kTemplate{VxObjectType::Button, Vxtemplatebutton};

// Theme states that only buttons add.
constexpr uint32_t kThemeStatePressed = 0x20;
// These bits are joined to the ones that VxControl::getThemeState() returns, so they must stay
// clear of the bits used there.
constexpr uint32_t kThemeStateDefault = 0x40;

constexpr uint16_t kDefaultRingWidth = 4;
constexpr uint16_t kNativeTabFocusWidth = 8;

} // namespace

// C++ initialises members in the order of their declaration. m_label has to stay declared before
// m_menuText and m_acceleratorText, because both start from it.
VxButton::VxButton()
    : VxControl(VxObjectType::Button),
      m_label(VxRetained(kVxEmptyString)),
      m_menuName(VxRetained(kVxEmptyName)),
      m_menuText(m_label),
      m_acceleratorText(m_label)
{
    // Among the bits of New are SharedHilite, AutoHilite and ShowName but not HasLabel, so a new
    // button gets one hilite for all cards and shows its name until a label is set.
    m_flags |= VxButtonFlags::New;
}

// The entry field, the built menu, the split tab lines and the pick listener are left out on
// purpose of this list. They start empty in the copy, and the first three are made again when it
// needs them.
VxButton::VxButton(const VxButton& source)
    : VxControl(source),
      m_label(source.m_label),
      m_menuName(source.m_menuName),
      m_menuText(source.m_menuText),
      m_acceleratorText(source.m_acceleratorText),
      m_menuHistory(source.m_menuHistory),
      m_menuLineCount(source.m_menuLineCount),
      m_acceleratorKey(source.m_acceleratorKey),
      m_labelWidth(source.m_labelWidth),
      m_family(source.m_family),
      m_menuMouseButton(source.m_menuMouseButton),
      m_menuMode(source.m_menuMode),
      m_acceleratorModifiers(source.m_acceleratorModifiers),
      m_mnemonic(source.m_mnemonic),
      m_menuItemKind(source.m_menuItemKind),
      m_iconGravity(source.m_iconGravity),
      m_pickByName(source.m_pickByName)
{
    // Just the ids are copied. Which image is shown depends on the state of the copy and is
    // settled by updateIcon() when it opens.
    if (source.m_icons) {
        m_icons = std::make_unique<VxButtonIconSet>();
        m_icons->ids = source.m_icons->ids;
    }
    // Each record is duplicated, not shared, because setCardHilite() writes into the record in
    // place. With a shared record, hiliting the copy would hilite the source too.
    for (const std::shared_ptr<VxCardData>& hilite : source.m_cardHilites)
        m_cardHilites.push_back(std::make_shared<VxCardData>(*hilite));
    // These bits tell of a press, an open menu or a default ring that the source has at this
    // moment. The copy has no part in them.
    setState(VxObjectState::MousePressed | VxButtonState::Armed | VxButtonState::MenuShown |
                 VxButtonState::PressHandedOn | VxButtonState::ShownAsDefault,
             false);
}

VxButton::~VxButton()
{
    // Must run here and not be left to the base destructor, since by then virtual calls no longer
    // reach VxButton and its own parts are gone.
    closeCompletely();
    freeMenu(true);
    // close() does this too, but just for a button that was open. installAccelerators() can
    // register the key of a button that was never opened.
    if (m_acceleratorKey != 0)
        Vxstacks.removeAccelerator(*this, nullptr);
}

std::unique_ptr<VxControl> VxButton::clone() const
{
    return std::make_unique<VxButton>(*this);
}

bool VxButton::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onButton(*this);
}

void VxButton::open()
{
    // The base goes first because it counts this opening, and m_openCount is compared with 1
    // below.
    VxControl::open();
    // Read before the new card's hilite is applied, so that a repeated open can tell whether the
    // look has changed.
    const bool wasShown = isHilitedShown() || getState(VxButtonState::Mixed);
    applyShownHilite();
    // Each card that opens a default button has it as its own, also when a background shared with the card before
    // keeps the button open.
    if (getFlag(VxButtonFlags::Default)) {
        if (VxCard* card = getCard()) {
            card->setDefaultButton(this);
            setState(VxButtonState::ShownAsDefault, true);
        }
    }
    if (m_openCount != 1) {
        // The button was open already, as on a background shared by two cards, so its menu and
        // keys are in place. Hilited and mixed count as one look here: going from plain to either
        // updates the icon.
        if (wasShown != (isHilitedShown() || getState(VxButtonState::Mixed)))
            updateIcon();
        return;
    }
    updateIcon();
    installMnemonic();
    if (isMenuStyle()) {
        switch (m_menuMode) {
        case VxButtonMenuMode::Tabbed: splitMenuLines(); break;
        case VxButtonMenuMode::ComboBox: createEntryField(); break;
        case VxButtonMenuMode::Popup:
        case VxButtonMenuMode::Option:
        case VxButtonMenuMode::Cascade: break;
        default:
            // The accelerators of a named menu stack are installed at once, so that its keys work
            // before the menu is first shown. For a menu made from the button's own text
            // m_menuName is empty, and this step is passed over.
            if (prepareMenu(true) && !VxNameIsEmpty(m_menuName) && getMenu() && getStack())
                getMenu()->installAccelerators(*getStack());
            break;
        }
    }
    if (m_acceleratorKey != 0 && getStack())
        Vxstacks.setAccelerator(*this, m_acceleratorKey, m_acceleratorModifiers);
}

void VxButton::close()
{
    // The reverse order of open(): the count is still 1 here on the last close, and the base
    // lowers it at the end. An earlier close of a button opened twice skips all this.
    if (m_openCount == 1) {
        if (m_icons)
            m_icons->shown.reset();
        if (getState(VxButtonState::ShownAsDefault)) {
            setState(VxButtonState::ShownAsDefault, false);
            if (VxCard* card = getCard())
                card->clearDefaultButton(*this);
        }
        removeMnemonic();
        if (!isTabbed())
            m_menuLines.clear();
        // An open menu has to be taken off the screen before freeMenu() lets go of the stack it is
        // shown from.
        if (getState(VxButtonState::MenuShown))
            closeMenu(false, true);
        freeMenu(false);
        if (m_entryField)
            releaseEntryField();
        if (m_acceleratorKey != 0)
            Vxstacks.removeAccelerator(*this, nullptr);
        m_hover = false;
    }
    VxControl::close();
}

uint32_t VxButton::getThemeClass() const
{
    // A theme class set on the object wins over the shape, the shape over the menu mode.
    if (appearance().themeClass != VxThemeControlType::None)
        return appearance().themeClass;
    switch (getShape()) {
    case VxButtonShape::CheckBox: return VxThemeControlType::CheckBox;
    case VxButtonShape::Radio: return VxThemeControlType::RadioButton;
    default: break;
    }
    // An item inside a menu is not themed as a push button. It goes on to the switch, where mode
    // None or Cascade ends at the plain Menu class.
    if (!isMenuStyle() && m_menuItemKind == VxMenuItemKind::None)
        return VxThemeControlType::Button;
    switch (m_menuMode) {
    case VxButtonMenuMode::Tabbed: return VxThemeControlType::TabPane;
    case VxButtonMenuMode::Pulldown: return VxThemeControlType::PulldownMenu;
    case VxButtonMenuMode::Popup: return VxThemeControlType::PopupMenu;
    case VxButtonMenuMode::Option: return VxThemeControlType::OptionMenu;
    case VxButtonMenuMode::ComboBox: return VxThemeControlType::ComboBox;
    default: return VxThemeControlType::Menu;
    }
}

uint32_t VxButton::getThemeState() const
{
    uint32_t state = VxControl::getThemeState();
    if (getFlag(VxButtonFlags::Default))
        state |= kThemeStateDefault;
    // Pressed goes by the live mouse and not by the Armed state: the pointer must be over this
    // button while bit 0 of the mouse buttons is down.
    if (VxCard::getMouseStackControl() == this && (Vxbuttonstate & 1))
        state |= kThemeStatePressed;
    return state;
}

void VxButton::timer(VxNameRef message, VxArguments arguments)
{
    // The internal message is the tick of the default button's animation. Other messages belong to
    // the base.
    if (!VxNameIsEqualToCaseless(message, VxNames::Internal)) {
        VxControl::timer(message, arguments);
        return;
    }
    if (getState(VxButtonState::ShownAsDefault)) {
        // Lowered before the redraw, so that the drawing it leads to finds no tick pending.
        m_isAnimationPending = false;
        redrawIfOpen();
    }
}

void VxButton::setRect(const VxRectangle& rect)
{
    // Has to be compared before the base call, which replaces m_rect.
    const bool moved = rect != m_rect;
    VxControl::setRect(rect);
    layoutEntryField();
    // A menu built from the text was made for the old rectangle, so it is freed and, if the button
    // is open, built anew. A menu now on the screen is left alone, and a named stack is not
    // touched since m_builtMenu is null for it.
    if (moved && m_builtMenu && !getState(VxButtonState::MenuShown)) {
        freeMenu(false);
        if (isOpen())
            prepareMenu(true);
    }
}

void VxButton::setMargins(const VxMargins& margins)
{
    VxControl::setMargins(margins);
    if (m_entryField)
        m_entryField->setMargins(margins);
}

uint16_t VxButton::getFocusBorderWidth() const
{
    // The parts add up. A button shown as default gives 1 in the Windows 95 look and 4 in others;
    // in Motif, keyboard focus adds Vxfocuswidth to that 4 unless one of the exceptions below
    // holds. A tabbed button under a native theme gets 8 more.
    uint16_t width = 0;
    if (getState(VxButtonState::ShownAsDefault))
        width = Vxlook == VxLook::Windows95 ? 1 : kDefaultRingWidth;
    if (Vxlook == VxLook::Motif && getState(VxObjectState::KeyboardFocus) && !isTabbed() &&
        !getExtraFlag(VxExtraFlags::NoFocusBorder) &&
        !(getFlag(VxButtonFlags::AutoArm) && !getFlag(VxObjectFlags::ShowBorder)))
        width += Vxfocuswidth;
    if (VxThemeIsNative() && isTabbed())
        width += kNativeTabFocusWidth;
    return width;
}

bool VxButton::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    const bool changed = VxControl::recomputeFonts(parentFont, force);
    // The field takes the button's own font, so this must follow the base call that works out
    // m_font.
    if (m_entryField)
        m_entryField->recomputeFonts(m_font, force);
    return changed;
}

bool VxButton::isMacLook() const
{
    return Vxlook == VxLook::Macintosh || (Vxcurtheme && Vxcurtheme->getThemeFamily() == VxLook::Macintosh);
}

// Lookups: a pulldown counts as a menu too.

VxControl* VxButton::findByNumber(VxObjectType type, uint32_t& countdown)
{
    const bool isMenu = type == VxObjectType::Menu && isMenuStyle() && m_menuMode == VxButtonMenuMode::Pulldown;
    // Only pulldowns use up the count. With countdown 1 the first pulldown lowers it to 0 and
    // gives null, and the second finds 0 and is the answer.
    if (isMenu)
        return countdown-- == 0 ? this : nullptr;
    return VxControl::findByNumber(type, countdown);
}

VxControl* VxButton::findByName(VxObjectType type, VxNameRef name)
{
    if (type == VxObjectType::Menu && isMenuStyle() && m_menuMode == VxButtonMenuMode::Pulldown)
        return VxLookupNameMatches(name, *this) ? this : nullptr;
    return VxControl::findByName(type, name);
}

VxControl* VxButton::findById(VxObjectType type, uint32_t id, bool alternate)
{
    if (type == VxObjectType::Menu && isMenuStyle() && m_menuMode == VxButtonMenuMode::Pulldown)
        return VxControl::findById(VxObjectType::Button, id, alternate);
    return VxControl::findById(type, id, alternate);
}

bool VxButton::count(VxObjectType type, const VxObject* stop, uint32_t& total)
{
    // Counted here, and still handed on to the base, which is given the stop object and whose
    // result is returned.
    if (type == VxObjectType::Menu && isMenuStyle() && m_menuMode == VxButtonMenuMode::Pulldown)
        ++total;
    return VxControl::count(type, stop, total);
}

bool VxButton::intersectsRect(const VxRectangle& rect)
{
    if (!isVisible(false) && !showsInvisibleObjects())
        return false;
    VxRectangle tested = m_rect;
    // Outside the pointer tool just the strip of tabs counts, so that controls lying on the pane
    // are not taken for covered. With an ascent of 12 and a height of 200 the tested height is 20;
    // without a font it is 8. The pointer tool tests the whole rectangle.
    if (isTabbed() && getStack() && getStack()->getEffectiveTool(*this) != VxTool::Pointer) {
        const int32_t ascent = m_font ? int32_t(VxFontGetAscent(m_font.get())) : 0;
        tested.height = uint16_t(std::min<int32_t>(tested.height, ascent + 8));
    }
    return !VxUtilRectIntersect(rect, tested).isEmpty();
}

// Hilites on each card

uint32_t VxButton::storedCardId(uint32_t cardId) const
{
    // Gives the id under which a hilite is filed. With card 1005 current, 0 becomes 1005 and 1010
    // stays 1010; for a shared hilite both become 0. Without a card, 0 stays 0.
    if (getFlag(VxButtonFlags::SharedHilite))
        return 0;
    if (cardId == 0) {
        const VxCard* card = getCard();
        return card ? card->getId() : 0;
    }
    return cardId;
}

VxCardData& VxButton::findOtherCardHilite(uint32_t id)
{
    auto found = std::ranges::find_if(m_cardHilites, [&](const auto& record) { return record->getId() == id; });
    // A missing record is made on the spot, so even reading the hilite of a card can add one. The
    // reference returned is good until that record is taken out of the list.
    if (found == m_cardHilites.end()) {
        m_cardHilites.insert(m_cardHilites.begin(), std::make_shared<VxCardData>(id));
        return *m_cardHilites.front();
    }
    // Brings the record to the front and keeps the order of the rest: looking up 9 in 5, 7, 9
    // leaves 9, 5, 7.
    std::rotate(m_cardHilites.begin(), found, found + 1);
    return *m_cardHilites.front();
}

VxTriState VxButton::getCardHilite(uint32_t cardId)
{
    return findCardHilite(cardId).getHilite();
}

bool VxButton::setCardHilite(uint32_t cardId, VxTriState value)
{
    // The record is written in every case. The state word follows just for the current card of an
    // open button, and otherwise open() picks the value up later.
    findCardHilite(cardId).setHilite(value);
    const auto isCurrent = [&] {
        const VxCard* card = cardId == 0 ? nullptr : getCard();
        return cardId == 0 || (card && card->getId() == cardId);
    };
    if (!isCurrent() || !isOpen())
        return false;
    const uint32_t before = m_state & (VxObjectState::Hilited | VxButtonState::Mixed);
    setState(VxObjectState::Hilited, value == VxTriState::True);
    setState(VxButtonState::Mixed, value == VxTriState::Mixed);
    return (m_state & (VxObjectState::Hilited | VxButtonState::Mixed)) != before;
}

// Copies the record into the two state bits, neither of them set for False. It does not redraw;
// that is left to the caller.
void VxButton::applyShownHilite()
{
    const VxTriState shown = getCardHilite(0);
    setState(VxObjectState::Hilited, shown == VxTriState::True);
    setState(VxButtonState::Mixed, shown == VxTriState::Mixed);
}

void VxButton::setHilite(uint32_t cardId, VxTriState value)
{
    if (setCardHilite(cardId, value)) {
        updateIcon();
        redrawIfOpen();
    }
}

bool VxButton::getHiliteOnCard(uint32_t cardId)
{
    // Mixed counts as hilited here, as a yes or no is wanted.
    return getCardHilite(cardId) != VxTriState::False;
}

void VxButton::setHiliteOnCard(uint32_t cardId, bool hilited)
{
    setHilite(cardId, hilited ? VxTriState::True : VxTriState::False);
}

void VxButton::applyFamily()
{
    // Family 0 means no family, so such buttons never unhilite each other.
    if (m_family == 0 || getOwner() == nullptr)
        return;
    const auto unhilite = [&](VxControl& control) {
        VxButton* other = from(&control);
        // The owner must match as well as the number, so two groups on one card can use the same
        // family without disturbing each other.
        if (other && other != this && other->m_family == m_family && other->getOwner() == getOwner())
            other->setHilite(0, VxTriState::False);
    };
    if (VxGroup* group = VxAsGroup(getOwner())) {
        for (VxControl& child : group->getControls())
            unhilite(child);
    } else if (VxCard* card = getCard()) {
        for (VxControl* control : card->getControls())
            unhilite(*control);
    }
}

void VxButton::takeCardData(uint32_t cardId, bool copy, VxCardDataList& data)
{
    // One record is added to the list in each case, a fresh one if none was stored, because
    // putCardData() takes exactly one from the front. A list shared by several controls stays in
    // step that way.
    const uint32_t id = storedCardId(cardId);
    auto found = std::ranges::find_if(m_cardHilites, [&](const auto& record) { return record->getId() == id; });
    if (found == m_cardHilites.end())
        data.push_back(std::make_shared<VxCardData>(id));
    else if (copy || id == 0)
        data.push_back(std::make_shared<VxCardData>(**found));
    else {
        data.push_back(*found);
        m_cardHilites.erase(found);
    }
}

void VxButton::putCardData(VxCardDataList& data, uint32_t cardId)
{
    if (data.empty())
        return;
    std::shared_ptr<VxCardData> record = data.front();
    data.erase(data.begin());
    const uint32_t id = storedCardId(cardId);
    // Any record already filed for this card goes first, so that an id keeps a single record. The
    // incoming one then takes the id of the card it is put on, whatever card it came from.
    std::erase_if(m_cardHilites, [&](const auto& existing) { return existing->getId() == id; });
    record->setId(id);
    m_cardHilites.insert(m_cardHilites.begin(), std::move(record));
    if (isOpen()) {
        applyShownHilite();
        redrawIfOpen();
    }
}

void VxButton::purgeCardData()
{
    VxStack* stack = getStack();
    const bool shared = getFlag(VxButtonFlags::SharedHilite);
    // Record 0 always stays. The others go when the hilite is shared, when there is no stack, or
    // when the button is no longer on their card.
    std::erase_if(m_cardHilites, [&](const auto& record) {
        return record->getId() != 0 && (shared || !stack || !stack->isObjectOnCard(record->getId(), getId()));
    });
}

void VxButton::trimCardData(VxStack& stack)
{
    if (m_cardHilites.empty())
        return;
    // Keeps the front record, the one used last, and files it under the current card unless the
    // hilite is shared.
    m_cardHilites.resize(1);
    if (!getFlag(VxButtonFlags::SharedHilite) && stack.getCurrentCard())
        m_cardHilites.front()->setId(stack.getCurrentCard()->getId());
}

void VxButton::renumberCardData(uint32_t oldCardId, uint32_t newCardId)
{
    for (const std::shared_ptr<VxCardData>& record : m_cardHilites) {
        if (record->getId() == oldCardId)
            record->setId(newCardId);
    }
}

// Label, icon, mnemonic

VxStringRef VxButton::computeShownLabel() const
{
    // The caller gets a borrowed reference, so the field's text has to be kept in m_label; the
    // local string is released on return. That is why a const method writes to the button here.
    if (m_entryField) {
        const VxOwnedString text = m_entryField->GetText(0);
        const_cast<VxButton*>(this)->m_label = text;
        const_cast<VxButton*>(this)->setFlag(VxButtonFlags::HasLabel, true);
        return m_label;
    }
    if (getFlag(VxButtonFlags::HasLabel))
        return m_label;
    return VxNameGetString(getName());
}

bool VxButton::isMouseInside() const
{
    return VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
}

void VxButton::installMnemonic()
{
    if (!isOpen() || m_mnemonic == 0 || isDisabled())
        return;
    const VxStringRef label = computeShownLabel();
    // The mnemonic is a position counted from 1. For the label "Save", 1 stands for S, while 5
    // lies past the end and installs nothing.
    if (m_mnemonic > VxStringGetLength(label))
        return;
    const char32_t character = VxStringGetCharAtIndex(label, m_mnemonic - 1);
    if (VxStack* stack = getStack())
        stack->addMnemonic(*this, character);
    // A button with a menu is registered a second time, in the list that covers all stacks.
    if (!VxStringIsEmpty(m_menuText) || !VxNameIsEmpty(m_menuName))
        Vxstacks.addMenuMnemonic(*this, character);
}

void VxButton::removeMnemonic()
{
    // Both places are told the button and not the character, so this still works after the label
    // or the mnemonic has changed.
    if (VxStack* stack = getStack())
        stack->removeMnemonic(*this);
    Vxstacks.removeMenuMnemonic(*this);
}

void VxButton::setDefaultShown(bool shown)
{
    // Measured before the state changes. When the default look is taken away the width falls, for
    // example from 4 to 0, and the old ring outside the button still has to be redrawn.
    const uint16_t outset = getFocusBorderWidth();
    if (changeState(VxButtonState::ShownAsDefault, shown) && isOpen())
        layerRedrawOutset(outset);
}

void VxButton::installAccelerators(VxStack& stack)
{
    if (m_acceleratorKey != 0)
        Vxstacks.addAccelerator(*this, stack, m_acceleratorKey, m_acceleratorModifiers);
}

void VxButton::removeAccelerators(VxStack& stack)
{
    // Names one stack, where close() and the destructor pass null.
    if (m_acceleratorKey != 0)
        Vxstacks.removeAccelerator(*this, &stack);
}

// Selected chunks

uint32_t VxButton::getNumberOnCard() const
{
    // Counts the card's buttons with this one as the stop. The answer is 0 for a button without a
    // card.
    uint32_t number = 0;
    if (VxCard* card = getCard())
        card->countObjects(VxObjectType::Button, VxControlFilter::None, this, number);
    return number;
}

VxOwnedString VxButton::getSelectedChunkText() const
{
    std::optional<VxRange> range;
    getMenuLine(m_menuHistory, &range);
    const uint32_t number = getNumberOnCard();
    // The range stays unset when the history number lies past the last line, and the answer is
    // then empty.
    if (!range)
        return VxRetained(kVxEmptyString);
    // The range counts from 0 and the chunk from 1: offset 6 and length 5 give "char 7 to 11".
    return VxStringFormatted("char %u to %u of button %u", range->offset + 1, range->offset + range->length, number);
}

VxOwnedString VxButton::getSelectedLineText() const
{
    const uint32_t number = getNumberOnCard();
    return VxStringFormatted("line %u of button %u", unsigned(m_menuHistory), number);
}

VxOwnedString VxButton::getSelectedText() const
{
    // A combo box answers with the text in its field, which need not be one of its menu lines.
    if (m_entryField)
        return m_entryField->GetText(0);
    return getMenuLine(m_menuHistory);
}
