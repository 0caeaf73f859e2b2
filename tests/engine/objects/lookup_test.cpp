/*
 * Checks lookups of controls by ordinal, number, name and id on a card with nested groups, and
 * then lookups of cards, substacks and images across stacks. The control tests share a fixture
 * that builds the same nine controls anew for each test, so a test may add, move or renumber them
 * freely. Results are often compared as short names, where "(none)" stands for a null result. The
 * stack tests build their own stacks and change filters or add objects between checks, so the
 * order of their lines matters.
 */
#include "engine/objects/dispatcher.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxChunkType;

// In layer order: a, background [b, f1], group [c, inner [d]], f2.
struct CardLookup : testing::Test {
    CardLookup()
    {
        addControl(card, "a");
        VxGroup& background = addBackground(card, "background");
        addControl(background, "b");
        addControl(background, "f1", Field);
        group = &addGroup(card, "group");
        addControl(*group, "c");
        deepest = &addControl(addGroup(*group, "inner"), "d");
        addControl(card, "f2", Field);
    }

    TestStack stack;
    // Bound from stack, so stack has to be declared first: members are initialised in the order of
    // their declaration.
    VxCard& card = *stack->getCard();
    VxGroup* group;
    VxControl* deepest;
};

TEST_F(CardLookup, CountsIntoGroups)
{
    // A group counts as a control and what it holds follows it directly. The buttons are a, b, c,
    // d, so the middle one is c and there is no fifth. The controls begin a, background, b, f1,
    // group, so the fifth is the group.
    const std::tuple<VxChunkType, VxObjectType, const char*> cases[] = {
        {First, Button, "a"},   {Middle, Button, "c"},     {Last, Button, "d"},    {Fifth, Button, "(none)"},
        {Last, Group, "inner"}, {Fifth, Control, "group"}, {Any, Image, "(none)"},
    };
    for (const auto& [ordinal, type, expected] : cases)
        EXPECT_EQ(shortName(card.getObjectByOrdinal(ordinal, type)), expected);
    EXPECT_EQ(stack->countObjects(Control), 9u);
    EXPECT_EQ(stack->countObjects(Button, deepest), 4u);
    // Within the group the order is c, inner, d, so the last control is d although it lies a level
    // below the group's own children.
    EXPECT_EQ(shortName(group->findChildByOrdinal(Last, Control)), "d");
    EXPECT_EQ(shortName(group->findChildByOrdinal(First, Group)), "inner");
}

TEST_F(CardLookup, ReadsANameAsANumberOnlyWithinSixteenBits)
{
    // Cut to sixteen bits, 65537 would become 1 and find a, and 65538 would become 2 and find b.
    // Instead the first is found by its name and the second not at all. A plain 2 is read as a
    // number and gives b, the second button, not the control named 2.
    addControl(card, "65537");
    addControl(card, "2");
    const std::pair<const char*, const char*> cases[] = {
        {"D", "d"}, {"button \"d\"", "d"}, {"f1", "(none)"}, {"2", "b"}, {"65537", "65537"}, {"65538", "(none)"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(shortName(card.getObjectByName(makeName(name), Button)), expected);
}

TEST_F(CardLookup, FindsByIdOnlyWhatIsOnTheCard)
{
    VxCard& other = addCard(*stack, "other");
    EXPECT_EQ(card.getObjectById(deepest->getId(), Button), deepest);
    EXPECT_EQ(card.getObjectById(deepest->getId(), Field), nullptr);
    // d lies in a group that is no background, so this filter rules it out although id and type
    // match.
    EXPECT_EQ(card.getObjectById(deepest->getId(), Button, VxControlFilter::Background), nullptr);
    EXPECT_EQ(other.getObjectById(deepest->getId(), Button), nullptr);
    EXPECT_EQ(card.getObjectById(0, Control), nullptr);
    deepest->setAltId(7);
    EXPECT_EQ(card.getObjectById(7, Control), deepest);
}

TEST_F(CardLookup, WithHcAddressingFieldsAreInBackgroundsAndButtonsAreNot)
{
    stack->setFlag(VxStackFlags::HcAddressing, true);
    // Without a filter, fields now come from backgrounds, which leaves out f2, and buttons from
    // the card, which leaves out b, so the second button is c. An explicit filter still decides
    // for itself.
    EXPECT_EQ(shortName(card.getObjectByOrdinal(Last, Field)), "f1");
    EXPECT_EQ(shortName(card.getObjectByNumber(2, Button)), "c");
    EXPECT_EQ(shortName(card.getObjectByNumber(1, Field, VxControlFilter::Card)), "f2");
}

TEST_F(CardLookup, FollowsRelayering)
{
    // The group moves in front of a, so its button c comes first. If a had moved behind the group
    // instead, b would be first.
    card.relayerChild(*group, card.getObjectByName(makeName("a"), Button));
    EXPECT_EQ(shortName(card.getObjectByNumber(1, Button)), "c");
    // f2 leaves the card and enters the group before c, so the controls begin group, f2, c.
    // Nothing is created or lost, and the count stays at nine.
    group->insertChild(card.removeChild(*card.getObjectByName(makeName("f2"), Field)), group->getControls().first());
    EXPECT_EQ(shortName(card.getObjectByNumber(2, Control)), "f2");
    EXPECT_EQ(stack->countObjects(Control), 9u);
}

TEST_F(CardLookup, ACopiedStackHasItsOwnObjectsUnderTheSameIds)
{
    VxStack copy(*stack);
    VxControl* copied = copy.getCard(card.getId())->getObjectById(deepest->getId(), Button);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, deepest);
    EXPECT_EQ(copied->getStack(), &copy);
    EXPECT_EQ(copy.countObjects(Control), 9u);
    // The next new id is the same in both, so the copy also took over how far the numbering had
    // come.
    EXPECT_EQ(copy.newObjectId(), stack->newObjectId());
}

TEST(StackLookup, CardsPassTheMarkedAndBackgroundFilters)
{
    const TestStack stack;
    VxCard& one = *stack->getCard();
    one.setName(makeName("one"));
    VxCard& two = addCard(*stack, "two");
    VxCard& three = addCard(*stack, "three");
    // Card one is current and first, so going back wraps round to the last card.
    EXPECT_EQ(stack->getCardByPosition(Previous), &three);
    EXPECT_EQ(stack->getCardByName(makeName("2")), &two);
    EXPECT_EQ(stack->getCardByName(makeName("65537")), nullptr);

    stack->setMarkedFilter();
    // No card is marked yet, so two is hidden even from a lookup by id, while the current card one
    // is still found by its id.
    EXPECT_EQ(stack->getCardByPosition(Next), nullptr);
    EXPECT_EQ(stack->getCardById(two.getId()), nullptr);
    EXPECT_EQ(stack->getCardById(one.getId()), &one);
    three.setMarked(true);
    EXPECT_EQ(stack->getCardByPosition(Next), &three);
    EXPECT_EQ(stack->getCardByPosition(First), &three);
    stack->clearMarkedFilter();

    stack->setBackgroundFilter(addBackground(two, "background"));
    EXPECT_EQ(stack->countObjects(Card), 1u);
    EXPECT_EQ(stack->getCardByPosition(Last), &two);
}

TEST(StackLookup, GoesFromTheStackToItsFamilyToAllStacks)
{
    const TestStack stranger({}, "Stranger");
    const TestStack stack({}, "Main");
    VxStack& first = addSubstack(*stack, "First");
    VxStack& second = addSubstack(*stack, "Second");
    // A substack finds its sibling by name in any case, but a number finds a substack only when
    // the main stack is asked.
    EXPECT_EQ(first.findSubstackByName(makeName("second")), &second);
    EXPECT_EQ(first.findSubstackByName(makeName("2")), nullptr);
    EXPECT_EQ(stack->findSubstackByName(makeName("2")), &second);
    EXPECT_EQ(first.findSubstackByName(makeName("Stranger")), nullptr);
    EXPECT_EQ(first.findStackByName(makeName("Stranger")), stranger.get());

    const VxObject& far = addControl(*stranger->getCard(), "icon", Image);
    // The search widens until something matches: the stranger's image is found only while no stack
    // of the family has an icon.
    EXPECT_EQ(first.getObjectByName(Image, makeName("icon")), &far);
    const VxObject& near = addControl(*second.getCard(), "icon", Image);
    EXPECT_EQ(first.getObjectByName(Image, makeName("icon")), &near);
    // An id comes before a name.
    addControl(*first.getCard(), std::to_string(near.getId()), Image).setId(5000);
    // The image on the card of first bears this number as its name but has 5000 as its id, so a
    // match by name would return that nearer image instead.
    EXPECT_EQ(first.getObjectByName(Image, makeName(std::to_string(near.getId()))), &near);
}

} // namespace
