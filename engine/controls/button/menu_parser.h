// Menu text: one item per line, with a little mark-up for nesting, marks, disabled items, mnemonics, accelerators and
// tags. The parser hands each line to a callback as a VxMenuItem; buttons build their menus from it, and the desktop
// builds the menus that it shows itself.
//
//     File
//     <tab>(!cSave/^S|save      depth 1, disabled, marked, label "Save", Ctrl+S, tag "save"
//
// No text is an error: mark-up that does not fit is read as part of the label.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <vector>

enum class VxButtonMenuMode : uint8_t {
    None = 0,
    Tabbed = 1,
    Pulldown = 7,
    Popup = 8,
    Option = 9,
    Cascade = 10,
    ComboBox = 11,
};

namespace VxMenuItemFlags {
constexpr uint8_t Disabled = 0x01;
constexpr uint8_t Radio = 0x02;
constexpr uint8_t Marked = 0x04; // Checked, or the radio item that is on.
constexpr uint8_t Spare = 0x08;  // The callback's own; the parser clears it.
} // namespace VxMenuItemFlags

// The bits of an accelerator's modifiers, as buttons store them.
namespace VxAcceleratorModifiers {
constexpr uint8_t Shift = 0x01;
constexpr uint8_t Command = 0x02;
constexpr uint8_t Alt = 0x04;
constexpr uint8_t Control = 0x08;
} // namespace VxAcceleratorModifiers

struct VxMenuItem {
    uint32_t depth = 0; // Leading tabs.
    VxOwnedString label;
    uint8_t flags = 0;
    uint32_t acceleratorKey = 0;   // A key symbol; 0 for none.
    VxOwnedString acceleratorName; // The key's name when the line named one ("f1"), else empty.
    uint8_t acceleratorModifiers = 0;
    uint32_t mnemonic = 0; // Position in the label from 1; 0 for none.
    VxOwnedString tag;     // What a pick of the item reports; the label unless the line gives one.
    VxButtonMenuMode mode = VxButtonMenuMode::None;
};

class VxMenuParseCallback {
public:
    virtual ~VxMenuParseCallback() = default;
    virtual void start() {}
    virtual void item(VxMenuItem& item) = 0;
    // True when some line had text.
    virtual void end(bool /* hasTags */) {}
};

// The syntax depends on the mode: option menus take most mark-up literally, and only pulldown and tabbed menus read
// accelerators.
void VxMenuParse(VxStringRef text, VxMenuParseCallback& callback, VxButtonMenuMode mode);

// The names of the levels of a menu down to an item, between bars, as a pick reports them: "File|Open".
VxOwnedString VxMenuJoinPath(const std::vector<VxOwnedString>& names);

// The named keys. The first row whose name equals the text, ignoring case; 0 for none.
uint32_t VxMenuAcceleratorKeyFromName(VxStringRef name);
// The name of the first row with exactly this key; null for none.
const char* VxMenuAcceleratorNameFromKey(uint32_t key);
// The code under which the table keeps a key that the keyboard sends: the keypad's cursor keys are stored one apart
// from the codes that arrive.
uint32_t VxMenuAcceleratorKeyOfKeysym(uint32_t keysym);
