#include "engine/exec/context.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/stack/card_search.h"
#include "engine/script/expression.h"
#include "engine/script/handler_list.h"
#include "engine/script/script_reader.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// Its name is its text, in which anything is found at most once.
struct SearchedField final : VxControl {
    SearchedField() : VxControl(VxObjectType::Field) {}
    std::unique_ptr<VxControl> clone() const override { return nullptr; }
    void draw(VxDrawingContext&, const VxRectangle&, bool, bool) override {}
    void clearFoundText() override { Vxfoundfield.reset(); }
    bool find(VxValueContext&, uint32_t, VxFindMode, VxStringRef text, bool record) override
    {
        // A field that is already the found one refuses a recorded find, which pushes a repeated
        // search on to the next field. Without record it may match again.
        if ((record && VxGetFoundField() == this) ||
            shortName(this).find(VxStringConvertToUTF8(text)) == std::string::npos)
            return false;
        if (record)
            static_cast<VxObjectHandle&>(Vxfoundfield) = this;
        return true;
    }
};

struct CardSearch : testing::Test {
    TestStack stack;
    VxExecutionContext context;
    VxCard& first = *stack->getCard();
    VxCard& second = addCard(*stack, "second");
    VxCard& third = addCard(*stack, "third");

    CardSearch()
    {
        addField(first, "red apple");
        addField(second, "red pear");
        addField(addGroup(second, "open"), "red plum");
        VxGroup& closed = addGroup(third, "closed");
        // This keeps "red cherry" out of each search, although its card can be searched.
        closed.setFlag(VxGroupFlags::DontSearch, true);
        addField(closed, "red cherry");
        stack->open();
    }

    static void addField(VxObject& owner, const std::string& text)
    {
        attach(owner, std::make_unique<SearchedField>(), text);
    }

    std::string find(const char* text, VxFindMode mode = VxFindMode::Normal)
    {
        VxStackFind(*stack, context, mode, VxStringFromUTF8(text), nullptr);
        return shortName(VxGetFoundField());
    }
};

TEST_F(CardSearch, FindingAgainGoesOnFromTheLastFind)
{
    // The fourth find wraps round to the first card, passing over the closed group on the third.
    for (const char* expected : {"red apple", "red pear", "red plum", "red apple"})
        EXPECT_EQ(find("red"), expected);
    EXPECT_EQ(find("cherry"), "(none)");
    // A find without result leaves the user on the card where it started, and that card open.
    EXPECT_EQ(stack->getCurrentCard(), &first);
    EXPECT_TRUE(first.isOpen());
}

TEST_F(CardSearch, AllWordsMustBeOnOneCard)
{
    EXPECT_EQ(find("apple pear"), "(none)");
    EXPECT_EQ(find("plum pear", VxFindMode::String), "(none)");
    // Words are split at any white space and may lie in different fields of a card. The found
    // field is that of the first word, plum, though pear comes earlier on the card. String mode
    // wants the text in one piece.
    EXPECT_EQ(find("  plum\tpear "), "red plum");
    EXPECT_EQ(stack->getCurrentCard(), &second);

    first.setFlag(VxCardFlags::DontSearch, true);
    VxStackMarkCardsByFind(*stack, context, VxFindMode::Normal, VxSTR("red"), nullptr, true);
    EXPECT_TRUE(!first.isMarked() && second.isMarked() && !third.isMarked());
    // Marking records no match and also clears the one left by the find above.
    EXPECT_EQ(VxGetFoundField(), nullptr);
}

TEST_F(CardSearch, SortsByWhatEachCardSays)
{
    first.setName(makeName("first"));
    addCard(*stack, "fourth");
    const auto sorted = [&](const std::string& command) {
        setScript(*stack, "on check\n" + command + "\nend check");
        EXPECT_EQ(stack->sendMessage(VxNAME("check")), VxExecStatus::Normal);
        // A sort ends on the card that is now first.
        EXPECT_TRUE(stack->getCards().first()->isOpen());
        std::string names;
        for (const VxCard& card : stack->getCards())
            names += shortName(&card) + " ";
        return names;
    };
    EXPECT_EQ(sorted("sort cards descending by the short name of this card"), "third second fourth first ");

    // Ties are broken from the current card on.
    stack->setCard(first);
    // The lengths are 5 for first and third, 6 for second and fourth. Counting from first, the old
    // order is first, third, second, fourth, and ties keep it.
    EXPECT_EQ(sorted("sort cards numeric by the length of the short name of this card"), "first third second fourth ");

    third.setMarked(true);
    second.setMarked(true);
    // Marked cards are sorted and go to the front; the others follow in their old order.
    EXPECT_EQ(sorted("sort marked cards by the short name of this card"), "second third first fourth ");
}

TEST_F(CardSearch, MarksWhereAConditionHolds)
{
    // It fails on the first card.
    VxScriptHandlerList script;
    context.setHandler(&script, nullptr);
    // The first card divides by zero, the second gives 1 < 1, which is false, and the third 1/2 <
    // 1, which is true.
    VxScriptReader reader = VxScriptReader::createForContext(context, VxSTR("1 / (the number of this card - 1) < 1"));
    VxExpressionPtr condition;
    ASSERT_EQ(reader.parseExpression(condition), VxParseStatus::Normal);
    VxStackMarkCardsWhere(*stack, context, condition.get(), true);
    EXPECT_TRUE(!first.isMarked() && !second.isMarked() && third.isMarked());
    // The failure on the first card counts as no match and must not stay behind in the context.
    EXPECT_FALSE(context.hasError());
    EXPECT_EQ(stack->getCurrentCard(), &first);
}

} // namespace
