// The menu-text parser: marks, nesting, mnemonics, accelerators, tags and the named keys.

#include "engine/controls/button/menu_parser.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mode = VxButtonMenuMode;
namespace ItemFlags = VxMenuItemFlags;
namespace Mods = VxAcceleratorModifiers;

// A copy of a parsed item with its strings in UTF-8. Both the tables and the collector fill it by
// position, so the order of the fields matters.
struct Parsed {
    uint32_t depth;
    std::string label;
    uint8_t flags;
    uint32_t key;
    std::string keyName;
    uint8_t modifiers;
    uint32_t mnemonic;
    std::string tag;

    // Compares all fields, so a stray flag or modifier fails a case even if the label is right.
    bool operator==(const Parsed&) const = default;
};

class Collector final : public VxMenuParseCallback {
public:
    void start() override { ++starts; }
    void item(VxMenuItem& item) override
    {
        items.push_back({item.depth, VxStringConvertToUTF8(item.label), item.flags, item.acceleratorKey,
                         VxStringConvertToUTF8(item.acceleratorName), item.acceleratorModifiers, item.mnemonic,
                         VxStringConvertToUTF8(item.tag)});
    }
    void end(bool tags) override { hasTags = tags; }

    // A count and not a flag, so that a test can tell one call from several.
    int starts = 0;
    bool hasTags = false;
    std::vector<Parsed> items;
};

// For text that gives a single item. With no items it records a failure and returns an empty
// value, because front() on an empty vector is undefined.
Parsed parseLine(const char* line, Mode mode = Mode::Pulldown)
{
    Collector collector;
    VxMenuParse(VxStringFromUTF8(line), collector, mode);
    EXPECT_EQ(collector.items.size(), 1u) << line;
    return collector.items.empty() ? Parsed{} : collector.items.front();
}

TEST(MenuParser, ReadsTheMarkUpOfALine)
{
    // Without a tag of its own an item takes its label as the tag. A mark with no text behind it,
    // such as "!c", stays part of the label.
    struct Case {
        const char* line;
        Mode mode;
        Parsed expected;
    };
    // In "&&a&b&c" the doubled sign gives a literal one and the next single sign makes b the
    // mnemonic, at position 3 of "&ab&c" counted from 1; the last sign stays as text. Option mode
    // keeps the line as it is, and Popup drops the accelerator but keeps the tag. An unknown key
    // name clears the modifiers too, and shift is dropped before a digit.
    const Case kCases[] = {
        {"\t(!cSave", Mode::Pulldown, {1, "Save", ItemFlags::Disabled | ItemFlags::Marked, 0, "", 0, 0, "Save"}},
        {"!c", Mode::Pulldown, {0, "!c", 0, 0, "", 0, 0, "!c"}},
        {"a!", Mode::Pulldown, {0, "a!", 0, 0, "", 0, 0, "a!"}},
        {"!", Mode::Pulldown, {0, "!", 0, 0, "", 0, 0, "!"}},
        {"!rOn", Mode::Pulldown, {0, "On", ItemFlags::Radio | ItemFlags::Marked, 0, "", 0, 0, "On"}},
        {"!uOff", Mode::Pulldown, {0, "Off", ItemFlags::Radio, 0, "", 0, 0, "Off"}},
        {"((x", Mode::Pulldown, {0, "(x", 0, 0, "", 0, 0, "(x"}},
        {"\t&a/b!c", Mode::Option, {0, "\t&a/b!c", 0, 0, "", 0, 0, "\t&a/b!c"}},
        {"&&a&b&c", Mode::Pulldown, {0, "&ab&c", 0, 0, "", 0, 3, "&ab&c"}},
        {"a\\/b", Mode::Pulldown, {0, "a/b", 0, 0, "", 0, 0, "a/b"}},
        {"Save/cmd shift s", Mode::Pulldown, {0, "Save", 0, 's', "", Mods::Command | Mods::Shift, 0, "Save"}},
        {"Go/shift return", Mode::Pulldown, {0, "Go", 0, 0xFF0D, "return", Mods::Shift, 0, "Go"}},
        {"Go/shift 3", Mode::Pulldown, {0, "Go", 0, '3', "", 0, 0, "Go"}},
        {"Go/ctrl nokey", Mode::Pulldown, {0, "Go", 0, 0, "", 0, 0, "Go"}},
        {"Open/^O|open", Mode::Pulldown, {0, "Open", 0, 'O', "", Mods::Command, 0, "open"}},
        {"Open/^O|open", Mode::Popup, {0, "Open", 0, 0, "", 0, 0, "open"}},
        {"A|B/^Q", Mode::Pulldown, {0, "A|B", 0, 'Q', "", Mods::Command, 0, "A|B"}},
        {"Help/help", Mode::Pulldown, {0, "Help", 0, 0xFF6A, "help", 0, 0, "Help"}},
        {"Quit/Q|", Mode::Pulldown, {0, "Quit", 0, 0, "", 0, 0, "Quit"}},
    };
    for (const auto& [line, mode, expected] : kCases)
        EXPECT_EQ(parseLine(line, mode), expected) << line;
}

TEST(MenuParser, GivesOneItemForEachLine)
{
    Collector collector;
    VxMenuParse(VxStringFromUTF8("File\n\tOpen\n\n-\nQuit\n"), collector, Mode::Pulldown);
    // The empty line in the middle counts as an item, but the newline at the end adds none. This
    // is an assertion because the next lines index into the list.
    ASSERT_EQ(collector.items.size(), 5u);
    EXPECT_EQ(collector.items[1].depth, 1u);
    EXPECT_EQ(collector.items[2].label, "");
    // The flag is true here although no line has a bar.
    EXPECT_TRUE(collector.hasTags);

    Collector empty;
    VxMenuParse(kVxEmptyString, empty, Mode::Pulldown);
    // Empty text still calls start once, but gives no item.
    EXPECT_EQ(empty.starts, 1);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_FALSE(empty.hasTags);
}

TEST(MenuParser, NamesKeys)
{
    // Names are found in capitals too. The table's value is the long one, so looking up the short
    // 0xFF6A below finds no name.
    EXPECT_EQ(VxMenuAcceleratorKeyFromName(VxSTR("HELP")), 0x1004FF6Au);
    EXPECT_EQ(VxMenuAcceleratorKeyFromName(VxSTR("nothing")), 0u);
    EXPECT_EQ(VxMenuAcceleratorNameFromKey(0xFF6A), nullptr);
    // X11 has more than one name for some of these keys: 0xFFDE is also F33, 0xFF55 also Prior and
    // 0xFFC8 also L1. The checks fix which name is given back.
    EXPECT_STREQ(VxMenuAcceleratorNameFromKey(0xFFDE), "r13");
    EXPECT_STREQ(VxMenuAcceleratorNameFromKey(0xFF8D), "kp_enter");
    EXPECT_STREQ(VxMenuAcceleratorNameFromKey(0xFF55), "page_up");
    EXPECT_STREQ(VxMenuAcceleratorNameFromKey(0xFFC8), "f11");
}

} // namespace

namespace {

TEST(MenuParser, StoresTheKeypadsCursorKeysApartFromWhatArrives)
{
    // A keypad Home that arrives is the key that the table calls kp_home.
    EXPECT_EQ(VxMenuAcceleratorKeyOfKeysym(0xFF95), VxMenuAcceleratorKeyFromName(VxSTR("kp_home")));
    // Both sides come from the parser's own functions, so this demands that they agree and doesn't
    // fix a number.
    EXPECT_EQ(VxMenuAcceleratorKeyOfKeysym(0xFF9D), VxMenuAcceleratorKeyFromName(VxSTR("kp_begin")));
    EXPECT_EQ(VxMenuAcceleratorKeyOfKeysym(0xFF9C), VxMenuAcceleratorKeyFromName(VxSTR("kp_end")));
    // An ordinary character passes through unchanged.
    EXPECT_EQ(VxMenuAcceleratorKeyOfKeysym('q'), uint32_t('q'));
}

} // namespace

namespace {

TEST(MenuParser, JoinsPathsWithoutLosingCharacters)
{
    // Cyrillic letters and the ellipsis lie outside ASCII, so the join has to keep Unicode text.
    // One bar separates the two parts.
    const VxOwnedString path = VxMenuJoinPath({VxStringFromUTF8("Файл"), VxStringFromUTF8("Открыть…")});
    EXPECT_EQ(VxStringConvertToUTF8(path), "Файл|Открыть…");
}

} // namespace
