// Reads menu text line by line. See menu_parser.h for the mark-up.

#include "engine/controls/button/menu_parser.h"

#include "engine/objects/object_keys.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

using Mode = VxButtonMenuMode;
namespace Modifiers = VxAcceleratorModifiers;

// Words are kept in lower case because beginsWithCaseless folds the text and not the word. A word
// that begins with another must stand before it: with "opt" ahead of "option", "option S" would
// leave "ion S", which names no key.
struct ModifierWord {
    std::u16string_view word;
    uint8_t bit;
};

// Tried in this order at each place.
constexpr ModifierWord kModifierWords[] = {
    {u"shift", Modifiers::Shift},     {u"@", Modifiers::Shift},      {u"option", Modifiers::Alt},
    {u"opt", Modifiers::Alt},         {u"alt", Modifiers::Alt},      {u"#", Modifiers::Alt},
    {u"control", Modifiers::Control}, {u"ctrl", Modifiers::Control}, {u"%", Modifiers::Control},
    {u"command", Modifiers::Command}, {u"cmd", Modifiers::Command},  {u"^", Modifiers::Command},
};

// A key can have several rows, and their order then decides its name in
// VxMenuAcceleratorNameFromKey, which stops at the first: kF1 + 10 gives "f11", not "l1", while
// kF1 + 32 gives "r13", not "f33". Names must be in lower case for equalsCaseless.
struct KeyName {
    uint32_t key;
    const char* name;
};

constexpr uint32_t kF1 = VxKeys::F1;

// Stack files hold these codes. The keypad's cursor keys are shifted from the X11 codes of the same keys; dispatch
// matches them against the real keys.
constexpr KeyName kKeyNames[] = {
    {kF1 + 0, "f1"},          {kF1 + 1, "f2"},         {kF1 + 2, "f3"},
    {kF1 + 3, "f4"},          {kF1 + 4, "f5"},         {kF1 + 5, "f6"},
    {kF1 + 6, "f7"},          {kF1 + 7, "f8"},         {kF1 + 8, "f9"},
    {kF1 + 9, "f10"},         {kF1 + 10, "f11"},       {kF1 + 10, "l1"},
    {kF1 + 11, "f12"},        {kF1 + 11, "l2"},        {kF1 + 12, "f13"},
    {kF1 + 12, "l3"},         {kF1 + 13, "f14"},       {kF1 + 13, "l4"},
    {kF1 + 14, "f15"},        {kF1 + 14, "l5"},        {kF1 + 15, "f16"},
    {kF1 + 15, "l6"},         {kF1 + 16, "f17"},       {kF1 + 16, "l7"},
    {kF1 + 17, "f18"},        {kF1 + 17, "l8"},        {kF1 + 18, "f19"},
    {kF1 + 18, "l9"},         {kF1 + 19, "f20"},       {kF1 + 19, "l10"},
    {kF1 + 20, "f21"},        {kF1 + 20, "r1"},        {kF1 + 21, "f22"},
    {kF1 + 21, "r2"},         {kF1 + 22, "f23"},       {kF1 + 22, "r3"},
    {kF1 + 23, "f24"},        {kF1 + 23, "r4"},        {kF1 + 24, "f25"},
    {kF1 + 24, "r5"},         {kF1 + 25, "f26"},       {kF1 + 25, "r6"},
    {kF1 + 26, "f27"},        {kF1 + 26, "r7"},        {kF1 + 27, "f28"},
    {kF1 + 27, "r8"},         {kF1 + 28, "f29"},       {kF1 + 28, "r9"},
    {kF1 + 29, "f30"},        {kF1 + 29, "r10"},       {kF1 + 30, "f31"},
    {kF1 + 30, "r11"},        {kF1 + 31, "f32"},       {kF1 + 31, "r12"},
    {kF1 + 32, "r13"},        {kF1 + 32, "f33"},       {kF1 + 33, "f34"},
    {kF1 + 33, "r14"},        {kF1 + 34, "f35"},       {kF1 + 34, "r15"},
    {0xFF08, "backspace"},    {0xFF09, "tab"},         {0xFF0A, "linefeed"},
    {0xFF0B, "clear"},        {0xFF0D, "return"},      {0xFF13, "pause"},
    {0xFF14, "scroll_lock"},  {0xFF15, "sys_req"},     {0xFF1B, "escape"},
    {0xFFFF, "delete"},       {0xFF50, "home"},        {0xFF51, "left"},
    {0xFF52, "up"},           {0xFF53, "right"},       {0xFF54, "down"},
    {0xFF57, "end"},          {0xFF55, "page_up"},     {0xFF55, "pgup"},
    {0xFF56, "page_down"},    {0xFF56, "pgdown"},      {0xFF58, "begin"},
    {0xFF60, "select"},       {0xFF61, "print"},       {0xFF62, "execute"},
    {0xFF63, "insert"},       {0xFF65, "undo"},        {0xFF66, "redo"},
    {0xFF67, "menu"},         {0xFF68, "find"},        {0xFF69, "cancel"},
    {0xFF6B, "break"},        {0xFF7E, "mode_switch"}, {0xFF7E, "script_switch"},
    {0xFF7F, "num_lock"},     {0x1004FF6A, "help"},    {0xFF80, "kp_space"},
    {0xFF89, "kp_tab"},       {0xFF8D, "kp_enter"},    {0xFF8D, "enter"},
    {0xFF91, "kp_f1"},        {0xFF92, "kp_f2"},       {0xFF93, "kp_f3"},
    {0xFF94, "kp_f4"},        {0xFF95, "kp_begin"},    {0xFF96, "kp_home"},
    {0xFF97, "kp_left"},      {0xFF98, "kp_up"},       {0xFF99, "kp_right"},
    {0xFF9A, "kp_down"},      {0xFF9D, "kp_end"},      {0xFF9E, "kp_insert"},
    {0xFF9F, "kp_delete"},    {0xFF9B, "kp_page_up"},  {0xFF9C, "kp_page_down"},
    {0xFFBD, "kp_equal"},     {0xFFAA, "kp_multiply"}, {0xFFAB, "kp_add"},
    {0xFFAC, "kp_separator"}, {0xFFAD, "kp_subtract"}, {0xFFAE, "kp_decimal"},
    {0xFFAF, "kp_divide"},    {0xFFB0, "kp_0"},        {0xFFB1, "kp_1"},
    {0xFFB2, "kp_2"},         {0xFFB3, "kp_3"},        {0xFFB4, "kp_4"},
    {0xFFB5, "kp_5"},         {0xFFB6, "kp_6"},        {0xFFB7, "kp_7"},
    {0xFFB8, "kp_8"},         {0xFFB9, "kp_9"},        {0x20, "space"},
};
// Pins the number of rows, so a row added or lost by accident stops the build; change it together
// with the table.
static_assert(std::size(kKeyNames) == 132);

// Folds A to Z and nothing else, which is enough to compare with tables of ASCII words.
char16_t lowered(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

bool equalsCaseless(std::u16string_view text, std::string_view ascii)
{
    if (text.size() != ascii.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (lowered(text[i]) != char16_t(ascii[i]))
            return false;
    }
    return true;
}

// Nothing has to separate the word from what follows it: "ctrlS" begins with "ctrl" and leaves "S"
// as the key.
bool beginsWithCaseless(std::u16string_view text, std::u16string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (lowered(text[i]) != word[i])
            return false;
    }
    return true;
}

// The result points into the constant table, so it stays valid and is not the caller's to free.
const KeyName* findKeyByName(std::u16string_view name)
{
    for (const KeyName& row : kKeyNames) {
        if (equalsCaseless(name, row.name))
            return &row;
    }
    return nullptr;
}

VxOwnedString fromUnits(std::u16string_view units)
{
    return VxStringFromUTF16(units);
}

// Splits one line into the item's fields in two passes that share m_pos and m_label. scanPrefix
// takes the tabs, marks and brackets at the front; scanLabel goes on from where it stopped and
// hands the rest to readAccelerator at the first unescaped slash. A reader serves one line, since
// nothing resets its position or label.
class LineReader {
public:
    LineReader(std::u16string_view line, Mode mode, VxMenuItem& item) : m_line(line), m_mode(mode), m_item(item) {}

    void read()
    {
        scanPrefix();
        scanLabel();
        // Stored last, because both passes add to m_label: a doubled mark in the prefix already
        // puts its literal character there.
        m_item.label = fromUnits(m_label);
    }

private:
    bool isOption() const { return m_mode == Mode::Option; }
    // Counts the unit at m_pos too, so has(2) means that m_pos + 1 can be read.
    bool has(size_t count) const { return m_pos + count <= m_line.size(); }

    void scanPrefix()
    {
        while (m_pos < m_line.size()) {
            const char16_t unit = m_line[m_pos];
            if (unit == u'\t') {
                // The first run of tabs sets the depth, even after a mark or a bracket. Later
                // tabs, and the tabs of option menus and combo boxes, are label text but do not
                // end the prefix: a "(" after them still disables the item.
                if (m_item.depth == 0 && !isOption() && m_mode != Mode::ComboBox) {
                    const size_t start = m_pos;
                    while (m_pos < m_line.size() && m_line[m_pos] == u'\t')
                        ++m_pos;
                    m_item.depth = uint32_t(m_pos - start);
                } else {
                    m_label.push_back(unit);
                    ++m_pos;
                }
            } else if (unit == u'!') {
                // A mark needs a character after the one that says which mark it is.
                const bool hasMark = m_item.flags & (VxMenuItemFlags::Radio | VxMenuItemFlags::Marked);
                // The line "!c" is a plain label, while "!cSave" is a marked "Save". Once a mark
                // has set a flag, the next "!" ends the prefix and is left to scanLabel; "!n" and
                // "!!" set none, so another mark may follow them.
                if (hasMark || isOption() || !has(3))
                    return;
                applyMark(m_line[m_pos + 1]);
                m_pos += 2;
            } else if (unit == u'(') {
                // Read before the flag can change below. The first single bracket disables the
                // item and lets the scan go on, so "(!cSave" is both disabled and marked; a
                // bracket met on an item already disabled is the last thing the prefix takes.
                const bool wasDisabled = m_item.flags & VxMenuItemFlags::Disabled;
                // A doubled bracket is a literal one and disables nothing. "(((Save" gives the
                // label "(Save" from the first two, and the third disables the item.
                if (has(2) && m_line[m_pos + 1] == u'(') {
                    m_label.push_back(u'(');
                    m_pos += 2;
                } else {
                    m_item.flags |= VxMenuItemFlags::Disabled;
                    ++m_pos;
                }
                if (wasDisabled)
                    return;
            } else {
                return;
            }
        }
    }

    void applyMark(char16_t which)
    {
        switch (which) {
        case u'c': m_item.flags |= VxMenuItemFlags::Marked; break;
        case u'n': break;
        case u'r': m_item.flags |= VxMenuItemFlags::Radio | VxMenuItemFlags::Marked; break;
        case u'!': m_label.push_back(u'!'); break;
        // Any letter without a case of its own makes a radio item that is off; 'r' makes one that
        // is on. The caller steps over the letter whichever it was.
        default: m_item.flags |= VxMenuItemFlags::Radio; break;
        }
    }

    // These stand for themselves when doubled. An option menu keeps "&&", "!!" and "//" as two
    // characters, because a single one is already literal there.
    bool isEscape(char16_t unit) const
    {
        if (unit == u'(')
            return true;
        return !isOption() && (unit == u'!' || unit == u'&' || unit == u'/');
    }

    void scanLabel()
    {
        // A line that is just a backslash keeps it as its label. In a longer line a backslash
        // makes the next character literal, and one at the very end is dropped: m_pos then passes
        // the size by one, which ends the loop.
        const bool escapes = m_line.size() >= 2;
        while (m_pos < m_line.size()) {
            const char16_t unit = m_line[m_pos];
            if (escapes && has(2) && isEscape(unit) && m_line[m_pos + 1] == unit) {
                m_label.push_back(unit);
                m_pos += 2;
            } else if (escapes && unit == u'\\') {
                if (has(2))
                    m_label.push_back(m_line[m_pos + 1]);
                m_pos += 2;
            } else if (unit == u'&' && !isOption() && m_item.mnemonic == 0 && has(2)) {
                // Counted in the label built so far, not in the line: at the ampersand of "E&xit"
                // the label holds one unit, so the mnemonic is 2 and the label becomes "Exit". A
                // second single ampersand finds the mnemonic set and is label text.
                m_item.mnemonic = uint32_t(m_label.size() + 1);
                ++m_pos;
            } else if (unit == u'/' && !isOption()) {
                readAccelerator(m_line.substr(m_pos + 1));
                return;
            } else {
                m_label.push_back(unit);
                ++m_pos;
            }
        }
    }

    void readAccelerator(std::u16string_view part)
    {
        // Only a bar after the slash starts a tag, and only when something follows it.
        if (const size_t bar = part.rfind(u'|'); bar != part.npos && bar + 1 < part.size()) {
            // The last bar splits the part, so a tag cannot contain one: "^S|save" gives the tag
            // "save" and leaves "^S" for the accelerator.
            m_item.tag = fromUnits(part.substr(bar + 1));
            part = part.substr(0, bar);
        }
        // Checked after the tag, because popup, cascade and combo box menus have tags too;
        // whatever precedes the bar is ignored for them.
        if (m_mode != Mode::Pulldown && m_mode != Mode::Tabbed)
            return;

        // A single unit that is left over is not tried as a modifier, so a modifier's sign can be
        // the key itself: "^^" gives Command with the key "^".
        while (part.size() > 1) {
            while (!part.empty() && part.front() == u' ')
                part.remove_prefix(1);
            const ModifierWord* match = nullptr;
            for (const ModifierWord& word : kModifierWords) {
                if (beginsWithCaseless(part, word.word)) {
                    match = &word;
                    break;
                }
            }
            if (match == nullptr)
                break;
            m_item.acceleratorModifiers |= match->bit;
            part.remove_prefix(match->word.size());
        }

        bool isNamed = false;
        if (part.size() == 1) {
            m_item.acceleratorKey = part.front();
        } else if (part.size() > 1) {
            if (const KeyName* row = findKeyByName(part)) {
                // Keeps the low 16 bits: "help", 0x1004FF6A in the table, is stored as 0xFF6A.
                // VxMenuAcceleratorKeyFromName returns the whole code.
                m_item.acceleratorKey = row->key & 0xFFFF;
                m_item.acceleratorName = fromUnits(part);
                isNamed = true;
            } else {
                // For an unknown name the key stays 0 and the modifiers read before it are
                // dropped, so "^foo" leaves the item without an accelerator.
                m_item.acceleratorModifiers = 0;
            }
        }
        // Shift is part of a letter's accelerator, and of a named key's; for other characters it is implied.
        if (!isNamed && !VxUnicodeIsAlphabetic(char32_t(m_item.acceleratorKey)))
            m_item.acceleratorModifiers &= ~Modifiers::Shift;
    }

    // A view into the text that VxMenuParse converted, which has to outlive the reader.
    std::u16string_view m_line;
    Mode m_mode;
    VxMenuItem& m_item;
    std::u16string m_label;
    size_t m_pos = 0;
};

} // namespace

void VxMenuParse(VxStringRef text, VxMenuParseCallback& callback, VxButtonMenuMode mode)
{
    // Owns the units that every view below looks into, so it must live until the loop is done.
    const std::u16string units = VxStringConvertToUnicode(text);
    const std::u16string_view all(units);
    callback.start();
    bool hasTags = false;
    size_t start = 0;
    // A line end after the last line does not begin another.
    while (start < all.size()) {
        // A blank line between others is an item with an empty label: "A\n\nB" gives three items
        // and "A\n" gives one. Empty text gives none, though start and end are still called.
        size_t end = all.find(u'\n', start);
        if (end == all.npos)
            end = all.size();
        VxMenuItem item;
        item.mode = mode;
        item.tag = VxRetained(kVxEmptyString);
        item.acceleratorName = VxRetained(kVxEmptyString);
        LineReader(all.substr(start, end - start), mode, item).read();
        // Done before hasTags is updated, so a label alone makes it true. Both come before the
        // callback, whose own changes to the item therefore do not count.
        if (VxStringIsEmpty(item.tag))
            item.tag = item.label;
        hasTags |= !VxStringIsEmpty(item.tag);
        item.flags &= ~VxMenuItemFlags::Spare;
        callback.item(item);
        start = end + 1;
    }
    callback.end(hasTags);
}

uint32_t VxMenuAcceleratorKeyFromName(VxStringRef name)
{
    const std::u16string units = VxStringConvertToUnicode(name);
    const KeyName* row = findKeyByName(units);
    return row ? row->key : 0;
}

// Compares the whole code, so "help" is found by 0x1004FF6A and not by 0xFF6A.
const char* VxMenuAcceleratorNameFromKey(uint32_t key)
{
    for (const KeyName& row : kKeyNames) {
        if (row.key == key)
            return row.name;
    }
    return nullptr;
}

uint32_t VxMenuAcceleratorKeyOfKeysym(uint32_t keysym)
{
    // The keypad's Home, Left, Up, Right, Down, Prior, Next, End and Begin, as they arrive and as they are stored.
    constexpr std::pair<uint32_t, uint32_t> kKeypad[] = {
        {0xFF95, 0xFF96}, {0xFF96, 0xFF97}, {0xFF97, 0xFF98}, {0xFF98, 0xFF99}, {0xFF99, 0xFF9A},
        {0xFF9A, 0xFF9B}, {0xFF9B, 0xFF9C}, {0xFF9C, 0xFF9D}, {0xFF9D, 0xFF95},
    };
    // Apply this once to a code as it arrives. The two ranges overlap, so a stored code sent
    // through again moves on: 0xFF95 becomes 0xFF96, and a second call would make that 0xFF97.
    for (const auto& [arriving, stored] : kKeypad) {
        if (keysym == arriving)
            return stored;
    }
    return keysym;
}

VxOwnedString VxMenuJoinPath(const std::vector<VxOwnedString>& names)
{
    std::u16string joined;
    // A bar goes before each name but the first, and a null name leaves its place empty: "File",
    // null and "Open" give "File||Open", so the number of levels can still be read from the path.
    for (size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            joined.push_back(u'|');
        // An item indented deeper than the one before it has parents without names.
        if (names[i])
            joined += VxStringConvertToUnicode(names[i]);
    }
    return VxStringFromUTF16(joined);
}
