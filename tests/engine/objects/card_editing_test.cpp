/*
 * Checks that editing a card keeps its controls in the right order, open the right number of times
 * and under unique ids. Each test changes the layers, copies, pastes, undoes, or edits and
 * dissolves a group, and then compares the card with a short outline such as "aG(xy)b", where
 * brackets hold the children of a group. Objects that a test takes off the card for good are
 * handed over with scheduleDeletion at its end.
 */
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/editing/undo_list.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Calls itself for the children of a group, so nested groups give nested brackets and an empty
// group gives "B()".
std::string outline(const VxControl& control)
{
    std::string text = shortName(&control);
    if (control.isGroup()) {
        text += '(';
        for (const VxControl& child : static_cast<const VxGroup&>(control).getControls())
            text += outline(child);
        text += ')';
    }
    return text;
}

std::string outline(VxCard& card)
{
    std::string text;
    for (const VxControl* control : card.getControls())
        text += outline(*control);
    return text;
}

bool hasUniqueIds(VxStack& stack)
{
    std::set<uint32_t> ids;
    // Returning false ends the visit, so an id of 0 or one already in the set makes the whole
    // check fail. The set is shared by all the visits, which also catches duplicates between
    // different groups.
    VxEachObjectVisitor visitor(
        [&](VxObject& object) { return object.getId() != 0 && ids.insert(object.getId()).second; });
    for (VxControl& control : stack.getControls()) {
        if (!control.visit(VxVisitStyle::Recursive, 0, visitor))
            return false;
    }
    return true;
}

// An open card with a, G(x y) and b.
struct CardEditing : testing::Test {
    TestStack stack;
    VxCard& card = *stack->getCard();
    VxControl& a = addControl(card, "a");
    VxGroup& group = addGroup(card, "G");
    VxControl& x = addControl(group, "x");
    VxControl& y = addControl(group, "y");
    VxControl& b = addControl(card, "b");

    // Opening comes after the controls exist, so each of them starts with an open count of 1.
    CardEditing() { stack->open(); }
};

TEST_F(CardEditing, LayersCountIntoGroups)
{
    // Steps build on each other. A group takes one layer and its children the next ones. From
    // "aG(xy)b", a at 4 comes after G, x and y; a at 3 would land between x and y, so without
    // intoGroups it stays before the group. A layer of 99 means the top.
    const struct {
        VxControl& control;
        int32_t layer;
        bool intoGroups;
        const char* expected;
    } steps[] = {
        {b, 1, false, "baG(xy)"}, {b, 99, false, "aG(xy)b"}, {a, 3, false, "aG(xy)b"}, {a, 4, false, "G(xy)ab"},
        {b, 2, true, "G(bxy)a"},  {a, 4, true, "G(bxay)"},   {x, 1, true, "xG(bay)"},  {group, 1, true, "G(bay)x"},
    };
    for (const auto& step : steps) {
        const VxScopedValue relayer(Vxrelayergroupedcontrols, step.intoGroups);
        EXPECT_TRUE(card.setLayer(step.control, step.layer));
        EXPECT_EQ(outline(card), step.expected);
        // Moving into or out of a group must neither leave a control closed nor open it twice.
        EXPECT_EQ(step.control.getOpenCount(), 1u);
        EXPECT_EQ(card.getObjectById(step.control.getId(), VxObjectType::Control), &step.control);
    }
    EXPECT_FALSE(card.setLayer(y, 1));
    stack->close();
    // By now x lies directly on the card, so it is the closed stack that makes this fail.
    EXPECT_FALSE(card.setLayer(x, 1));
}

TEST_F(CardEditing, ClonesShareOnlySharedGroups)
{
    VxGroup& background = addBackground(card, "B");
    const VxHandleOf<VxCard> copy = card.clone(true);
    EXPECT_EQ(stack->getCurrentCard(), copy.get());
    EXPECT_EQ(outline(*copy.get()), "aG(xy)bB()");
    EXPECT_NE(copy->getControls()[1], &group);
    EXPECT_EQ(copy->getControls()[3], &background);
    EXPECT_TRUE(hasUniqueIds(*stack));

    // Even a clone of an empty card receives the shared background.
    EXPECT_EQ(outline(*VxCard().clone(false).get()), "B()");

    const TestStack other({}, "Other");
    // With the second stack in place the clone lands there, and its B belongs to that stack.
    const VxHandleOf<VxCard> foreign = card.clone(true);
    EXPECT_EQ(outline(*foreign.get()), "aG(xy)bB()");
    EXPECT_EQ(foreign->getControls()[3]->getStack(), other.get());
    EXPECT_TRUE(hasUniqueIds(*other));
}

TEST_F(CardEditing, WhatIsPastedGetsNewIds)
{
    // Both copies are made before anything is pasted, so the pasted card lacks the second G.
    std::unique_ptr<VxObject> copies[] = {group.cloneWithIds(), card.cloneDetached()};
    for (std::unique_ptr<VxObject>& copy : copies) {
        // The reference is taken first because the move leaves the pointer empty.
        VxObject& pasted = *copy;
        VxObjectSetAside(std::move(copy));
        pasted.paste();
    }
    EXPECT_EQ(outline(card), "aG(xy)bG(xy)");
    EXPECT_EQ(outline(*stack->getCardByNumber(2)), "aG(xy)b");
    EXPECT_TRUE(hasUniqueIds(*stack));
}

TEST_F(CardEditing, UndoingTwiceRedoes)
{
    b.setRect({50, 50, 10, 10});
    // Undoing subtracts the offset, 50 - 5 = 45 and 50 - 7 = 43, and turns the record round, so
    // the same record then moves the button back.
    VxUndoRecord move{.kind = VxUndoKind::Move, .offset = {5, 7}};
    b.undo(move);
    EXPECT_EQ(b.getRect(), (VxRectangle{45, 43, 10, 10}));
    b.undo(move);
    EXPECT_EQ(b.getRect(), (VxRectangle{50, 50, 10, 10}));

    // The layer has to be read before the deletion, while x still has one.
    VxUndoRecord deletion{.kind = VxUndoKind::Deleted, .layer = card.getLayerOf(x)};
    ASSERT_TRUE(x.deleteObject());
    x.undo(deletion);
    EXPECT_EQ(outline(card), "aG(xy)b");
    x.undo(deletion);
    EXPECT_EQ(outline(card), "aG(y)b");
    x.scheduleDeletion();
}

TEST_F(CardEditing, AGroupIsEditedOnACardOfItsOwn)
{
    VxCard& second = addCard(*stack, "second");
    stack->startEditingGroup(group);
    VxCard& temporary = *stack->getCurrentCard();
    EXPECT_EQ(outline(temporary), "xy");
    EXPECT_EQ(stack->getCardById(card.getId()), &card);
    EXPECT_EQ(card.getObjectById(x.getId(), VxObjectType::Button), &x);
    EXPECT_FALSE(a.isOpen());

    EXPECT_TRUE(temporary.setLayer(x, 2));
    addControl(temporary, "z");
    // Leaving the temporary card ends the editing and puts its controls back into G, with the new
    // order and the added z.
    stack->setCard(second);
    EXPECT_FALSE(stack->isEditingBackground() || x.isOpen());
    EXPECT_EQ(outline(card), "aG(yxz)b");
    // These are a, G and b: z went to the group and not to the stack.
    EXPECT_EQ(stack->getControls().size(), 3u);

    stack->setCard(card);
    stack->startEditingGroup(group);
    ASSERT_TRUE(group.deleteObject());
    group.scheduleDeletion();
    EXPECT_EQ(outline(*stack->getCurrentCard()), "ab");
}

TEST_F(CardEditing, RegroupingBringsTheGroupBack)
{
    const uint32_t id = group.getId();
    stack->ungroup(group);
    EXPECT_EQ(outline(card), "abxy");
    EXPECT_EQ(x.getOpenCount(), 1u);

    std::vector<std::unique_ptr<VxControl>> controls;
    for (VxControl* control : {&x, &y}) {
        card.removeReference(*control, true);
        controls.push_back(card.takeFromStack(*control));
    }
    // The group set aside by ungroup is used again, which keeps its id and brings it back between
    // a and b instead of on top.
    EXPECT_EQ(VxGroup::adoptControls(VxStack::takeUngroupedGroup(), std::move(controls), card)->getId(), id);
    EXPECT_EQ(outline(card), "aG(xy)b");
    EXPECT_EQ(x.getOpenCount(), 1u);
}

} // namespace
