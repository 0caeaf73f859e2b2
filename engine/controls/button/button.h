// The button: push buttons in several looks, check boxes, radio buttons, and menu buttons whose menu comes from their
// text or from another stack.
//
// A button keeps its hilite once for all cards (sharedHilite) or for each card apart. While it is open, the state word
// shows the hilite of the current card. A menu is built only when it is first needed, and freed whenever anything that
// it was built from changes. A combo box edits its label in a field that it owns.

#pragma once

#include "engine/controls/button/menu_parser.h"
#include "engine/core/input_state.h"
#include "engine/objects/card_data.h"
#include "engine/objects/control.h"
#include "engine/objects/menu_state.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class VxField;
class VxFont;
class VxImage;

namespace VxButtonFlags {
constexpr uint32_t StyleMask = 0x00000007;
constexpr uint32_t AlignMask = 0x00000600;
constexpr uint32_t AutoArm = 0x00004000;
constexpr uint32_t AutoHilite = 0x00008000;
constexpr uint32_t SharedHilite = 0x00010000;
constexpr uint32_t ShowIcon = 0x00020000;
constexpr uint32_t ShowName = 0x00040000;
constexpr uint32_t Default = 0x00080000;
constexpr uint32_t ShowHilite = 0x00100000;
constexpr uint32_t HasLabel = 0x00200000;
constexpr uint32_t DefaultMargins = 0x00400000; // The record holds no margins.
constexpr uint32_t HasMenuText = 0x00800000;
constexpr uint32_t HasLabelWidth = 0x01000000;
constexpr uint32_t HasIcons = 0x02000000;
constexpr uint32_t HasMenuLines = 0x04000000;
constexpr uint32_t ArmFill = 0x10000000;
constexpr uint32_t ArmBorder = 0x20000000;
constexpr uint32_t HiliteFill = 0x40000000;
constexpr uint32_t HiliteBorder = 0x80000000;

// What a new button adds to the defaults of every object.
constexpr uint32_t New = 0xE005A200;
// A button that a script makes as a menu of the menu bar.
constexpr uint32_t MenuBarButton = 0x20142947;
} // namespace VxButtonFlags

namespace VxButtonState {
constexpr uint32_t Armed = 0x00002000;
constexpr uint32_t MenuShown = 0x00004000;
constexpr uint32_t ShownAsDefault = 0x00010000;
constexpr uint32_t PressHandedOn = 0x00020000; // The entry field or the open menu gets the release.
constexpr uint32_t ListScrolls = 0x00040000;
constexpr uint32_t DeliveringPick = 0x00080000;
constexpr uint32_t Mixed = 0x00100000;
constexpr uint32_t PulldownLeftOpen = 0x00200000;
constexpr uint32_t Visited = 0x00400000;
} // namespace VxButtonState

// The style codes of the flag word.
enum class VxButtonShape : uint8_t {
    Standard = 0,
    RoundRect = 1,
    Unused = 2,
    CheckBox = 3,
    Radio = 4,
    Menu = 5,
    Oval = 6,
    Rectangle = 7,
};

// The words of the style property. Some of them are a standard shape with certain flags.
enum class VxButtonStyle : uint8_t {
    Standard = 0,
    RoundRect = 1,
    CheckBox = 3,
    Radio = 4,
    Menu = 5,
    Oval = 6,
    Rectangle = 7,
    Popup = 8,
    Transparent = 9,
    Shadow = 10,
    Opaque = 11,
};

// What a button is in a menu that was built from text.
enum class VxMenuItemKind : uint8_t { None = 0, Item = 1, Separator = 2 };

enum class VxButtonIconSlot : uint8_t { Armed = 0, Disabled = 1, Hilite = 2, Icon = 3, Visited = 4, Hover = 5 };

// An icon as a script gives it: an image's id, or its name.
struct VxButtonIcon {
    uint32_t id = 0;
    VxOwnedString name; // Set when the icon was named.
};

// Offered every pick of a button's menu before the button's script. True when it takes the pick.
class VxMenuPickListener {
public:
    virtual ~VxMenuPickListener() = default;
    virtual bool menuPicked(VxStringRef text, VxStringRef previous) = 0;
};

class VxButton;

extern VxPropertyTable Vxbuttonproperties;
extern std::unique_ptr<VxButton> Vxtemplatebutton;

// The images a button shows by its state, by id in the order of VxButtonIconSlot, and the one shown now.
struct VxButtonIconSet {
    std::array<uint32_t, 6> ids{};
    VxHandleOf<VxControl> shown;
};

class VxButton final : public VxControl {
public:
    static constexpr uint16_t kNoTab = 0xFFFF;

    VxButton();
    VxButton(const VxButton& source);
    ~VxButton() override;

    // Null for anything else.
    static VxButton* from(VxObject* object)
    {
        return object && object->getType() == VxObjectType::Button ? static_cast<VxButton*>(object) : nullptr;
    }

    // Life (button.cpp)

    std::unique_ptr<VxControl> clone() const override;
    void open() override;
    void close() override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    const VxPropertyTable& getPropertyTable() const override { return Vxbuttonproperties; }
    uint32_t getThemeClass() const override;
    uint32_t getThemeState() const override;
    void timer(VxNameRef message, VxArguments arguments) override;
    void setRect(const VxRectangle& rect) override;
    void setMargins(const VxMargins& margins) override;
    uint16_t getFocusBorderWidth() const override;
    bool imageChanged(VxImage& image, bool deleted) override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force) override;

    VxControl* findByNumber(VxObjectType type, uint32_t& countdown) override;
    VxControl* findByName(VxObjectType type, VxNameRef name) override;
    VxControl* findById(VxObjectType type, uint32_t id, bool alternate) override;
    bool count(VxObjectType type, const VxObject* stop, uint32_t& total) override;
    bool intersectsRect(const VxRectangle& rect) override;

    VxButtonShape getShape() const { return VxButtonShape(m_flags & VxButtonFlags::StyleMask); }
    bool isMenuStyle() const { return getShape() == VxButtonShape::Menu; }
    bool isCheckOrRadio() const { return getShape() == VxButtonShape::CheckBox || getShape() == VxButtonShape::Radio; }
    VxButtonMenuMode getMenuMode() const { return m_menuMode; }
    bool isTabbed() const { return isMenuStyle() && m_menuMode == VxButtonMenuMode::Tabbed; }
    bool isHilitedShown() const { return getState(VxObjectState::Hilited); }
    VxMenuItemKind getMenuItemKind() const { return m_menuItemKind; }
    // Gives a button the flags of a menu of the menu bar.
    void setMenuObjectFlags() { m_flags = VxButtonFlags::MenuBarButton; }

    // Hilites for each card. Card id 0 is the current card; a shared hilite always uses card 0.

    VxTriState getCardHilite(uint32_t cardId);
    // True when the hilite shown on the current card changed.
    bool setCardHilite(uint32_t cardId, VxTriState value);
    // The same, and redraws after a change.
    void setHilite(uint32_t cardId, VxTriState value);
    bool getHiliteOnCard(uint32_t cardId) override;
    void setHiliteOnCard(uint32_t cardId, bool hilited) override;
    bool isRadioButton() const override { return getShape() == VxButtonShape::Radio; }
    uint16_t getFamily() const override { return m_family; }
    // Takes the hilite from the other buttons of the family on the current card.
    void applyFamily();

    void takeCardData(uint32_t cardId, bool copy, VxCardDataList& data) override;
    void putCardData(VxCardDataList& data, uint32_t cardId) override;
    void purgeCardData() override;
    void trimCardData(VxStack& stack) override;
    void renumberCardData(uint32_t oldCardId, uint32_t newCardId) override;

    // Label, icon, mnemonic

    // The text that is shown: a combo box's entry text, else the label, else the name.
    VxStringRef computeShownLabel() const;
    void updateIcon();
    VxImage* getShownIcon() const;
    void installMnemonic();
    void removeMnemonic();
    void setDefaultShown(bool shown);
    void setDefaultLook(bool shown) override { setDefaultShown(shown); }
    VxStack* getCascadeMenu() const override { return m_menuMode == VxButtonMenuMode::Cascade ? getMenu() : nullptr; }
    // A key, an accelerator or a mnemonic works the button.
    void activate(uint32_t key);
    void activateByKey(uint32_t key) override { activate(key); }
    void installAccelerators(VxStack& stack) override;
    void removeAccelerators(VxStack& stack) override;

    // What the selectedChunk, selectedLine and selectedText of a focused button say.
    VxOwnedString getSelectedChunkText() const;
    VxOwnedString getSelectedLineText() const;
    VxOwnedString getSelectedText() const;
    uint32_t getNumberOnCard() const;

    // Events (button_events.cpp)

    void focusIn() override;
    void focusOut() override;
    bool focusNext(bool fromTop) override;
    bool focusPrevious(bool fromBottom) override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;

    // Menus (button_menus.cpp)

    bool hasMenu() const { return m_menu != nullptr; }
    VxStack* getMenu() const;
    bool prepareMenu(bool quick);
    void openMenu(bool grab);
    // Shows the menu at the mouse in the stack, as the popup command does.
    void popUpAt(VxStack& stack);
    void closeMenu(bool giveFocusBack, bool disarm) override;
    void freeMenu(bool force);
    void sendMenuPick(VxStringRef text);
    VxExecStatus deliverMenuPick(VxStringRef text, VxStringRef previous = nullptr);
    void setMenuHistory(uint16_t number);
    void storeMenuHistory(uint16_t number);
    // True when the label changed.
    bool updateFromMenuText();
    uint16_t getTabUnderMouse() const;
    int32_t measureTabs() const;
    // What a tab of the classic Macintosh look adds to the width of its text.
    static int32_t getClassicTabRoom(const VxFont* font);
    const std::vector<VxOwnedString>& getTabs() const { return m_menuLines; }
    void splitMenuLines();
    void setMenuPicksByName(bool byName);
    void setPickListener(VxMenuPickListener* listener) { m_pickListener = listener; }
    void createEntryField();
    void releaseEntryField();
    VxField* getEntryField() const { return m_entryField.get(); }
    // The text of a menu-history line, with its character range; empty past the last line.
    VxOwnedString getMenuLine(uint16_t number, std::optional<VxRange>* range = nullptr) const;
    // A menu item of a built menu that was chosen.
    VxStringRef getItemText() const;
    // The path of the named item through its cascades, joined by "|"; for the accelerators of a menu.
    bool findAcceleratedItem(uint32_t key, uint8_t modifiers, VxOwnedString& text, bool& disabled);

    // Drawing (button_drawing.cpp)

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    VxThemeWidgetInfo getThemeInfo(VxThemeWidgetType type) const override;
    void getShape(VxObjectShape& shape) override;
    void releaseShape(VxObjectShape& shape) override;
    void redrawOnStateChange();
    static uint16_t getCheckMarkWidth();

    // Properties (button_properties.cpp)

    VxButtonStyle GetStyle() const;
    void SetStyle(VxButtonStyle style);
    void SetAutoArm(bool on);
    void SetArmBorder(bool on);
    void SetHiliteBorder(bool on);
    void SetShowIcon(bool on);
    void SetShowName(bool on);
    bool GetArmed() const { return getState(VxButtonState::Armed); }
    void SetArmed(bool on);
    bool GetVisited() const { return getState(VxButtonState::Visited); }
    void SetVisited(bool on);
    VxStringRef GetLabel() const;
    VxStringRef GetEffectiveLabel() const { return computeShownLabel(); }
    void SetLabel(VxStringRef label);
    VxOwnedData GetUnicodeLabel(VxValueContext& context) const;
    VxOwnedData GetEffectiveUnicodeLabel(VxValueContext& context) const;
    void SetUnicodeLabel(VxValueContext& context, VxDataRef data);
    uint16_t GetLabelWidth() const { return m_labelWidth; }
    void SetLabelWidth(uint16_t width);
    void SetFamily(uint16_t family) { m_family = family; }
    uint16_t GetMenuHistory() const { return m_menuHistory; }
    void SetMenuHistory(uint16_t number) { setMenuHistory(number); }
    uint16_t GetMenuLines() const { return m_menuLineCount; }
    void SetMenuLines(std::optional<uint16_t> count);
    uint16_t GetMenuMouseButton() const { return m_menuMouseButton; }
    void SetMenuMouseButton(uint16_t button);
    VxNameRef GetMenuName() const { return m_menuName; }
    void SetMenuName(VxNameRef name);
    VxButtonMenuMode GetMenuMode() const { return m_menuMode; }
    void SetMenuMode(VxButtonMenuMode mode);
    VxStringRef GetAccelText() const { return m_acceleratorText; }
    void SetAccelText(VxStringRef text);
    VxOwnedData GetUnicodeAcceleratorText(VxValueContext& context) const;
    VxOwnedString GetAccelKey() const;
    void SetAccelKey(std::optional<VxOwnedString> key);
    uint8_t GetAccelMods() const { return m_acceleratorModifiers; }
    uint16_t getAcceleratorKey() const { return m_acceleratorKey; }
    void SetAccelMods(uint8_t modifiers);
    uint16_t GetMnemonic() const { return m_mnemonic; }
    void SetMnemonic(uint16_t mnemonic);
    int16_t GetFormattedWidth();
    int16_t GetFormattedHeight();
    bool GetDefault() const { return getFlag(VxButtonFlags::Default); }
    void SetDefault(bool on);
    VxStringRef GetText() const { return m_menuText; }
    void SetText(VxStringRef text);
    VxOwnedData GetUnicodeText(VxValueContext& context) const;
    void SetUnicodeText(VxValueContext& context, VxDataRef data);
    uint8_t GetIconGravity() const { return m_iconGravity; }
    void SetIconGravity(uint8_t gravity);
    uint32_t getIconId(VxButtonIconSlot slot) const { return m_icons ? m_icons->ids[size_t(slot)] : 0; }
    void setIcon(VxButtonIconSlot slot, const VxButtonIcon& icon);
    VxTriState GetHilited(uint32_t part);
    void SetHilited(uint32_t part, VxTriState value);
    void editMenuLineMark(VxValueContext& context, uint32_t start, bool hilite);
    void editMenuLineEnabled(VxValueContext& context, uint32_t start, bool disabled);

    void SetName(VxValueContext& context, VxStringRef name) override;
    void SetShowBorder(bool show) override;
    void SetTextFont(VxNameRef name) override;
    void SetTextSize(uint16_t size) override;
    void SetTextStyle(uint16_t style) override;
    void SetTextHeight(uint16_t height) override;
    void SetDisabled(uint32_t part, bool disabled) override;
    void SetCantSelect(bool cantSelect) override;

    // Stack files (button_record.cpp)

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    friend class VxButtonMenuBuilder;
    friend class VxButtonPainter;

    uint32_t storedCardId(uint32_t cardId) const;
    // The latest looked up is the likeliest, and stays first.
    VxCardData& findCardHilite(uint32_t cardId)
    {
        const uint32_t id = cardId != 0 && !getFlag(VxButtonFlags::SharedHilite) ? cardId : storedCardId(cardId);
        if (!m_cardHilites.empty() && m_cardHilites.front()->getId() == id) [[likely]]
            return *m_cardHilites.front();
        return findOtherCardHilite(id);
    }
    VxCardData& findOtherCardHilite(uint32_t storedId);
    void applyShownHilite();
    void relayout();
    void takeLabelFromEntryField();
    void layoutEntryField();
    bool isInsideEntryField() const;
    bool isMouseInside() const;
    bool isMacLook() const;
    bool opensMenuWith(uint16_t button) const;

    // The parts of the mouse handling.
    void pressInBrowse();
    void releaseInBrowse(bool releasedOutside);
    bool trackOpenMenu(int16_t x, int16_t y);
    void armUnderMouse(int16_t x, int16_t y);
    void disarmAway();
    void followPressHilite(bool inside);
    void showHover();
    // The open menu, among this one and its submenus, that lies under a point of the button's stack.
    VxButton* findMenuLevelAt(VxPoint point);
    // The item of this button's open menu under a point of the button's stack whose submenu is open.
    VxButton* cascadeItemAt(VxPoint point);
    bool pressWithMenuOpen(uint16_t button);
    bool releaseWithMenuOpen(uint16_t button);
    bool pressToOpenMenu(uint16_t button);
    void chooseTab(uint16_t tab);
    bool keyWithMenuOpen(VxStringRef text, uint32_t key);
    bool pickByMnemonic(uint32_t key);
    VxButton* findNeighbourPulldown(bool forwards);
    void resolvePick(VxStringRef text, uint16_t number, bool fromKeyboard);
    bool buildListMenu();
    bool buildButtonMenu();
    void registerMenuAccelerators();
    void unregisterMenuAccelerators();

    std::unique_ptr<VxButtonIconSet> m_icons;
    VxOwnedString m_label;
    VxOwnedName m_menuName;
    VxOwnedString m_menuText;
    std::unique_ptr<VxField> m_entryField;
    std::unique_ptr<VxStack> m_builtMenu; // A menu made from the text.
    VxHandleOf<VxStack> m_menu;           // That one, or the named stack.
    VxOwnedString m_acceleratorText;
    std::vector<VxOwnedString> m_menuLines; // One tab each.
    VxCardDataList m_cardHilites;           // The latest looked up comes first.
    VxMenuPickListener* m_pickListener = nullptr;
    uint16_t m_menuHistory = 1;
    uint16_t m_menuLineCount = 5;
    uint16_t m_acceleratorKey = 0;
    uint16_t m_labelWidth = 0;
    uint16_t m_family = 0;
    uint8_t m_menuDepth = 0;
    uint8_t m_menuMouseButton = VxMouseButton::Left;
    VxButtonMenuMode m_menuMode = VxButtonMenuMode::None;
    uint8_t m_acceleratorModifiers = 0;
    uint8_t m_mnemonic = 0;
    VxMenuItemKind m_menuItemKind = VxMenuItemKind::None;
    uint8_t m_iconGravity = 0;
    bool m_pickByName = false;
    bool m_hover = false;
    bool m_pressHilite = false;     // The hilite that the present press gave.
    uint16_t m_pressedTab = kNoTab; // The tab that the present press began on.
    uint16_t m_hoveredTab = kNoTab; // The tab under the pointer, while the button shows its hover look.
    bool m_isAnimationPending = false;
    bool m_menuAcceleratorsRegistered = false;
    bool m_leavesRoomForMark = false; // An item that leads to a submenu, among items with marks.
};
