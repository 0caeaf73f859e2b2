/*
 * Loads the data that a button or field keeps for one card from hand-made bytes, saves it again
 * and compares the result. The records go in without their leading tag byte and come out with it,
 * so a test that feeds output back in strips the first byte. The last test follows a field's text
 * through a pickle into another stack.
 */
#include "engine/controls/field/field.h"
#include "engine/objects/card_data.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/system/memory_file.h"
#include "engine/text/paragraph_list.h"
#include "foundation/bytes.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kVersion = 7000;

// The type of the owner decides how the bytes after the card id are read, as a hilite or as text.
VxCardData read(const std::string& bytes, VxObjectType owner)
{
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxCardData data;
    EXPECT_EQ(data.load(file, TestControl(owner), kVersion), VxIOStatus::Normal);
    return data;
}

std::string written(VxCardData& data, VxRecordTag tag, uint32_t cardId)
{
    VxMemoryFileHandle file;
    EXPECT_EQ(data.save(file, tag, cardId, kVersion), VxIOStatus::Normal);
    return std::string(VxTextOf(file.bytes()));
}

TEST(CardData, OneCardsRecordIsWrittenAloneAndWithoutItsId)
{
    VxCardData data = read(fromHex("000003ED 7F"), VxObjectType::Button);
    // The id 000003ED is 1005. Card id 0 writes the record with its id, 1005 writes it with the id
    // zeroed, and 1006 writes nothing because the record belongs to another card. The hilite byte
    // 7F comes back as 01.
    EXPECT_EQ(written(data, VxRecordTag::ButtonData, 0), fromHex("09 000003ED 01"));
    EXPECT_EQ(written(data, VxRecordTag::ButtonData, 1005), fromHex("09 00000000 01"));
    EXPECT_EQ(written(data, VxRecordTag::ButtonData, 1006), "");
}

TEST(CardData, LegacyTextIsKeptUntilItIsCopied)
{
    // The high bit of the id marks legacy text. The length 05 includes the closing zero byte.
    const std::string record = fromHex("800003ED 05 610A0A62 00");
    VxCardData data = read(record, VxObjectType::Field);
    EXPECT_EQ(written(data, VxRecordTag::FieldData, 0).substr(1), record);

    // The added zero byte starts no paragraph and so ends the record. The two line feeds of the
    // legacy text have become a single break.
    VxCardData copy = read(written(data, VxRecordTag::FieldData, 1005).substr(1) + '\0', VxObjectType::Field);
    EXPECT_EQ(copy.getId(), 0u);
    EXPECT_EQ(VxStringConvertToUTF8(copy.getParagraphs()->getText()), "a\nb");
}

// The byte after the last paragraph belongs to whatever follows, and text that was never set is one empty paragraph.
TEST(CardData, AFieldRecordStopsAtTheFirstByteThatStartsNoParagraph)
{
    const std::string bytes = fromHex("000003ED 07");
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxCardData data;
    ASSERT_EQ(data.load(file, TestControl(VxObjectType::Field), kVersion), VxIOStatus::Normal);
    // Only the four bytes of the id are consumed, and 07 is left for the next reader.
    EXPECT_EQ(file.tell(), 4);
    ASSERT_TRUE(data.getParagraphs());
    EXPECT_EQ(data.getParagraphs()->count(), 1u);
    EXPECT_EQ(VxStringConvertToUTF8(data.getParagraphs()->getText()), "");
}

TEST(CardData, ANewIdKeepsTheMarkOfLegacyText)
{
    VxCardData data = read(fromHex("800003ED 02 6100"), VxObjectType::Field);
    // 1006 is 000003EE. The high bit is kept beside it, or the text would be read back as
    // paragraphs.
    data.setId(1006);
    EXPECT_EQ(written(data, VxRecordTag::FieldData, 0), fromHex("0B 800003EE 02 6100"));
}

TEST(CardData, AnUnpickledFieldShowsItsTextOnTheTargetsCard)
{
    const TestStack source;
    VxField& field = attach(*source->getCurrentCard(), std::make_unique<VxField>(), "Text");
    const uint32_t otherId = addCard(*source, "Other").getId();
    field.SetText(source->getCurrentCard()->getId(), VxSTR("not copied"));
    field.SetText(otherId, VxSTR("copied"));
    VxOwnedData pickle;
    // Takes only the text of the card "Other". Unpickling files it under the current card of the
    // target, whatever id that has.
    ASSERT_TRUE(VxPickleObject(field, otherId, pickle));

    const TestStack target("", "Target");
    const auto objects = VxUnpickleObjects(pickle, *target);
    ASSERT_EQ(objects.size(), 1u);
    const VxParagraphList& text =
        static_cast<VxField&>(*objects[0]).getParagraphsForCard(target->getCurrentCard()->getId());
    EXPECT_EQ(VxStringConvertToUTF8(text.getText()), "copied");
}

} // namespace
