/*
 * Checks what paragraphs and fields look like when written to a file and what is read back, across
 * several format versions. Expected records are written as hex, turned into bytes and loaded
 * through a memory file; the loaded text is then saved again or described as runs. In those
 * descriptions parentheses hold plain runs, square brackets bold ones, and a slash parts two
 * paragraphs. Damaged or old input is covered too, as are whole fields sent through a pickle.
 */
#include "engine/controls/field/styled_text.h"
#include "engine/objects/files/font_table.h"
#include "engine/objects/files/object_pickle.h"
#include "tests/support/files.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

namespace {

// Empty when the text is refused.
std::string bytesOf(VxParagraphList& text, uint32_t version)
{
    const VxFontTableScope fonts;
    VxMemoryFileHandle file;
    return text.save(file, version) == VxIOStatus::Normal ? std::string(file.bytes().begin(), file.bytes().end()) : "";
}

// Adds a zero byte behind the records to mark their end. The loader must stop exactly in front of
// it, so a text counts as read when one byte is left. A failed load or leftover bytes give null.
std::unique_ptr<VxParagraphList> textFromHex(const std::string& hex, uint32_t version)
{
    const std::string bytes = fromHex(hex + "00");
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    auto text = std::make_unique<VxParagraphList>();
    return text->load(file, version) == VxIOStatus::Normal && file.tell() + 1 == file.getSize() ? std::move(text)
                                                                                                : nullptr;
}

// Writes the object to memory and reads it into the target stack, then takes the first object out
// of the result and passes its ownership to the caller. The cast relies on getting back the type
// that went in.
template<typename Object>
std::unique_ptr<Object> pickled(Object& object, VxStack& target, uint32_t cardId = 0)
{
    VxOwnedData data;
    EXPECT_TRUE(VxPickleObject(object, cardId, data));
    return std::unique_ptr<Object>(static_cast<Object*>(VxUnpickleObjects(data, target).at(0).release()));
}

TEST(ParagraphRecord, HasTheBytesOfEachFormat)
{
    const auto text = VxParagraphList::fromText(VxSTR("ab"));
    text->first()->changeRuns({1, 2}, [](VxTextRun& run) {
        run.setStyle(
            {.foreColor = VxColorFromComponents(1, 2, 3), .metadata = VxRetained(VxSTR("m")), .textShift = -1});
    });
    text->first()->setAttributes({.textAlign = VxTextAlign::Right,
                                  .listStyle = VxListStyle::Decimal,
                                  .listDepth = 1,
                                  .listIndex = 9,
                                  .tabStops = {5},
                                  .tabAligns = {{VxTabAlign::Center}},
                                  .borderWidth = 7,
                                  .hGrid = true,
                                  .hidden = true});

    // The first number counts the bytes after it, here 16.
    const std::string attributes = "0010 0A83 0852 07 0001 0005 000D 0009 0001 01";
    // The two older versions count a closing zero in the text's length, 3 for "ab"; version 7000
    // writes 2 and no zero. It also doubles the start and size of runs, so the second letter is
    // 0002 0002 there and 0001 0001 before.
    const std::pair<uint32_t, std::string> formats[] = {
        {2700, "0C 0003 616200  0D 00000000 0000 0001  0D 00014000 000100020003 FFFF 0001 0001"},
        {5500, "1A 0003 616200" + attributes +
                   "0D 00000000 0000 0001  1B 0010 0001C000 000100020003 FFFF 0002 6D00 0001 0001"},
        {7000, "1A 0002 6162" + attributes +
                   "0D 27000008 0000 0000 0002  1B 0011 2701C008 0000 000100020003 FFFF 0001 6D 0002 0002"},
    };
    // Saving what was loaded must give the same bytes again, which shows that loading lost nothing
    // the format holds.
    for (const auto& [version, hex] : formats) {
        EXPECT_EQ(bytesOf(*text, version), fromHex(hex)) << version;
        const auto loaded = textFromHex(hex, version);
        ASSERT_TRUE(loaded) << version;
        EXPECT_EQ(bytesOf(*loaded, version), fromHex(hex)) << version;
    }
}

TEST(ParagraphRecord, RunsCoverTheTextWhateverTheFileSays)
{
    const struct {
        uint32_t version;
        const char* hex;
        const char* runs;
    } cases[] = {
        {7000, "0C 0004 61626364", "(abcd)"},
        {7000, "0C 0004 61626364  0D 00010000 0001 0002 0002", "(a)[b](cd)"},
        {7000, "0C 0004 61626364  0D 00000000 0000 0004  0D 00010000 0001 0002 FFFE  0D 00000000 0100 0002",
         "(ab)[cd]"},
        {7000, "1A 0001 61 0007 0002 003C 0000 FF  1B 0006 00000000 EEEE 0000 0002", "(a)"},
        {2700, "0C 0005 61 03B1 62 00  0D 00000000 0000 0001  0D 20000000 0001 0002  0D 00010000 0001 0003 0009",
         "(a)(\u03B1)[b]"},
        {1300, "0C 0002 6100  0D 00000008 0002 4600 000C 0057 0000 0001", "(a)"},
    };
    for (const auto& test : cases) {
        const auto text = textFromHex(test.hex, test.version);
        ASSERT_TRUE(text) << test.hex;
        EXPECT_EQ(runsOf(*text), test.runs);
        EXPECT_FALSE(text->first()->hasAttributes());
    }
    // Alignment codes that no version writes read as left.
    const auto aligned = textFromHex("1A 0001 61 0008 0000 0008 0002 07FF", 7000);
    ASSERT_TRUE(aligned);
    EXPECT_EQ(aligned->first()->getAttributes().tabAligns, (std::vector{VxTabAlign::Left, VxTabAlign::Left}));
    // The run starts at byte 2, past the only letter. This older text is refused, while the 7000
    // case above just drops such a run.
    EXPECT_FALSE(textFromHex("0C 0002 6100  0D 00000000 0002 0001", 2700));
    EXPECT_FALSE(textFromHex("1A 0001 61 0004 0080 0009", 7000));
}

// Older files can hold a line feed inside a paragraph, which every line of a field must end.
TEST(ParagraphRecord, ALineFeedThatAFileKeepsInAParagraphEndsIt)
{
    const struct {
        uint32_t version;
        const char* hex;
        const char* runs;
    } cases[] = {
        {7000, "0C 0006 610A62630A64  0D 00010000 0001 0004 0004", "(a)/[bc]/(d)"},
        {7000, "0C 0002 0A0A", "()/()/()"},
        {7000, "0C 0003 610A62  0C 0002 630A", "(a)/(b)/(c)/()"},
    };
    for (const auto& test : cases) {
        const auto text = textFromHex(test.hex, test.version);
        ASSERT_TRUE(text) << test.hex;
        EXPECT_EQ(runsOf(*text), test.runs) << test.hex;
    }
    // A text beyond the native characters, as a file of today holds it.
    const auto written = VxParagraphList::fromText(VxSTR("x"));
    // Setting the text directly keeps the line feeds inside one paragraph, so the loader has
    // something to split.
    written->first()->setText(VxStringFromUTF8("a\n\u03B1\n"));
    const std::string bytes = bytesOf(*written, 7000) + std::string(1, '\0');
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxParagraphList read;
    ASSERT_EQ(read.load(file, 7000), VxIOStatus::Normal);
    EXPECT_EQ(runsOf(read), "(a)/(\u03B1)/()");

    // Each piece keeps the paragraph's own settings.
    const auto aligned = textFromHex("1A 0003 610A62 0008 0000 0008 0002 07FF", 7000);
    ASSERT_TRUE(aligned);
    ASSERT_EQ(aligned->count(), 2u);
    for (const VxParagraph& paragraph : *aligned)
        EXPECT_EQ(paragraph.getAttributes().tabAligns, (std::vector{VxTabAlign::Left, VxTabAlign::Left}));
}

TEST(ParagraphRecord, LongParagraphsKeepTheirStylesOrAreRefused)
{
    const TestField field;
    VxStyledText text;
    text.setOwner(&*field);
    text.setParagraphs(VxParagraphList::fromText(VxStringFromUTF8(std::string(150000, 'x'))));
    // Both ends of the styled range are above 65535, the most that a sixteen-bit position can
    // hold.
    setTextStyle(*text.getParagraphs().first(), {70000, 140000});
    EXPECT_EQ(bytesOf(text.getParagraphs(), 5500), "");

    // The unpickled object is gone at the end of this statement, so its paragraphs are taken out
    // of it first.
    const auto loaded = pickled(text, *field.stack)->takeParagraphs(nullptr);
    // Neighbouring runs of equal style are joined before counting. Three must remain: plain up to
    // 70000, bold up to 140000 and plain to the end.
    loaded->first()->mergeEqualRuns();
    ASSERT_EQ(loaded->first()->getRuns().size(), 3u);
    EXPECT_EQ(loaded->first()->getRuns()[1].getRange(), (VxIndexRange{70000, 140000}));
    EXPECT_EQ(loaded->first()->getRuns()[1].getStyle(), VxRunStyle{.textStyle = kTestBold});
}

TEST(FieldRecord, KeepsSettingsAndTheTextOfOneCard)
{
    const TestField field;
    setTextStyle(field.show("ab\n\u03B1"), {1, 2});
    field->SetText(9999, VxSTR("elsewhere"));
    field->setMargins({1, 2, 3, 4});
    field->setFirstIndent(-5);
    field->setTextDirection(VxBidiDirection::RightToLeft);
    field->setTabAlignments({VxTabAlign::Right});

    // The first pass copies a field with a text for each card: the copy holds the current card's
    // text under id 0 and nothing for card 9999. In the second pass the text is shared, and the
    // data of card 9999 comes along.
    for (const bool isShared : {false, true}) {
        const auto copy = pickled(*field, *field.stack, field.stack->getCard()->getId());
        EXPECT_EQ(runsOf(copy->getParagraphsForCard(0)), isShared ? "(shared)" : "(a)[b]/(\u03B1)");
        EXPECT_EQ(copy->findCardData(9999, false) != nullptr, isShared);
        EXPECT_EQ(copy->getMargins(), field->getMargins());
        EXPECT_EQ(copy->getFirstIndent(), -5);
        EXPECT_EQ(copy->getTextDirection(), VxBidiDirection::RightToLeft);
        EXPECT_EQ(copy->getTabAlignments().size(), 1u);
        EXPECT_EQ(copy->getOwnTabStops(), field->getOwnTabStops());

        // Prepares the second pass, which also compares tab stops that were set explicitly.
        field->setTabStops({10, 30});
        field->setFlag(VxFieldFlags::SharedText, true);
        field->SetText(0, VxSTR("shared"));
    }
}

} // namespace
