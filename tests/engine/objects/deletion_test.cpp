/*
 * Checks that deleting an object happens in two stages. deleteObject() takes the object out of its
 * stack at once, or refuses, and scheduleDeletion() leaves it to the deletion pool, which destroys
 * it later. The tests watch the second stage through a flag that a control sets when it is
 * destroyed, and the first through lookups, handles and the messages collected in the script log.
 * Pool levels, pins and shared groups each change when an object goes or who owns it next.
 */
#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/error_list.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack_list.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// A failed assertion returns from this helper only: the object is then not scheduled, but the
// calling test goes on.
void deleteNow(VxObject& object)
{
    ASSERT_TRUE(object.deleteObject());
    object.scheduleDeletion();
}

void runDeletions()
{
    VxUtilRunDeferredActions(kVxDeferredDeletion);
}

TEST(Deletion, HandlesEmptyAtOnceButTheObjectLivesUntilThePoolDrains)
{
    const TestStack stack;
    bool destroyed = false;
    TestControl& button = addControl(*stack->getCard(), "b");
    button.destroyed = &destroyed;
    const VxObjectHandle handle = &button;

    deleteNow(button);
    // The object is already scheduled. Scheduling it again must not lead to a second destruction.
    button.scheduleDeletion();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(stack->countObjects(VxObjectType::Control), 0u);
    runDeletions();
    EXPECT_TRUE(destroyed);
}

TEST(Deletion, AnObjectWaitsForTheLevelAtWhichItWasMade)
{
    const TestStack stack;
    bool outerDestroyed = false;
    bool innerDestroyed = false;
    bool survivorDestroyed = false;
    TestControl& outer = addControl(*stack->getCard(), "outer");
    outer.destroyed = &outerDestroyed;

    // "outer" was made before this push and the two others after it. Draining inside the level
    // therefore destroys "inner" alone, and "outer" follows once the pop returns to its own level.
    VxDeletionPoolPush();
    TestControl& survivor = addControl(*stack->getCard(), "survivor");
    survivor.destroyed = &survivorDestroyed;
    TestControl& inner = addControl(*stack->getCard(), "inner");
    inner.destroyed = &innerDestroyed;
    deleteNow(outer);
    deleteNow(inner);
    runDeletions();
    EXPECT_TRUE(innerDestroyed);
    EXPECT_FALSE(outerDestroyed);
    VxDeletionPoolPop();
    EXPECT_TRUE(outerDestroyed);

    // Its own level has ended, so it belongs to the enclosing one, and not to a later one at the same depth.
    VxDeletionPoolPush();
    deleteNow(survivor);
    VxDeletionPoolDrain();
    EXPECT_FALSE(survivorDestroyed);
    VxDeletionPoolPop();
    EXPECT_TRUE(survivorDestroyed);
}

TEST(Deletion, APinnedControlKeepsItsDeletedStackAlive)
{
    const TestStack mainStack;
    VxStack& substack = addSubstack(*mainStack, "Sub");
    bool destroyed = false;
    TestControl& button = addControl(addGroup(*substack.getCard(), "g"), "b");
    button.destroyed = &destroyed;
    {
        // Pinning a control two levels down is enough to hold back the whole substack, although
        // the main stack no longer finds it by name. The drain that met the pin does not forget
        // the deletion, since the next one after the pin's scope completes it.
        const VxObjectPin pin(button);
        deleteNow(substack);
        runDeletions();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(mainStack->findSubstackByName(makeName("Sub")), nullptr);
    }
    runDeletions();
    EXPECT_TRUE(destroyed);
}

TEST(Deletion, AControlSetAsideOutlivesItsStackWithoutAnOwner)
{
    VxObject* button = nullptr;
    {
        const TestStack stack;
        button = &addControl(*stack->getCard(), "b");
        // Only the first stage is done here. The button is detached but not scheduled, so the end
        // of the stack's scope must not destroy it, and the pointer stays usable until the pool
        // runs.
        ASSERT_TRUE(button->deleteObject());
    }
    EXPECT_EQ(button->getOwner(), nullptr);
    button->scheduleDeletion();
    runDeletions();
}

TEST(Deletion, ACardTakesItsControlsAlongButLeavesSharedGroups)
{
    const TestStack stack(logging("closeCard", "\"close\"") + logging("deleteCard", "\"delete\""));
    VxCard& first = *stack->getCard();
    VxCard& second = addCard(*stack, "second");
    VxGroup& background = addBackground(first, "bg");
    // The group itself goes onto the second card, not a copy of it, so one object is now shown by
    // two cards.
    second.newControl(background);
    bool destroyed = false;
    TestControl& button = addControl(first, "b");
    button.destroyed = &destroyed;
    const uint32_t buttonId = button.getId();
    stack->open();

    deleteNow(first);
    // The current card is closed before it is told of its deletion.
    EXPECT_EQ(takeLog(), "close delete ");
    EXPECT_EQ(stack->getControlById(VxObjectType::Control, buttonId), nullptr);
    runDeletions();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(stack->getCurrentCard(), &second);
    // The group passes to the card that still shows it, and is open once, for that card.
    EXPECT_EQ(background.getOwner(), &second);
    EXPECT_EQ(background.getOpenCount(), 1u);

    // A stack is never left without a card.
    deleteNow(second);
    runDeletions();
    EXPECT_EQ(stack->getCards().size(), 1u);
    EXPECT_TRUE(stack->getCurrentCard()->isOpen());
    // With no card left to show it, the group falls to the stack and is closed, but it is not
    // deleted.
    EXPECT_EQ(background.getOwner(), stack.get());
    EXPECT_FALSE(background.isOpen());
    // Discards the messages of the second deletion, so they do not stay in the log.
    takeLog();
}

TEST(Deletion, ASharedGroupVanishesFromEveryCard)
{
    const TestStack stack;
    VxCard& other = addCard(*stack, "other");
    VxGroup& background = addBackground(*stack->getCard(), "bg");
    const uint32_t childId = addControl(background, "child").getId();
    other.newControl(background);
    ASSERT_NE(other.getObjectById(childId, VxObjectType::Button), nullptr);

    // The group's children must be out of reach on each card at once, before the pool has run.
    deleteNow(background);
    for (VxCard& card : stack->getCards()) {
        EXPECT_EQ(card.getObjectById(childId, VxObjectType::Button), nullptr);
        EXPECT_TRUE(card.getReferences().empty());
    }
    runDeletions();
}

TEST(Deletion, AStackClosesItsFamilyAndStopsBeingDefaultOrLibrary)
{
    const TestStack watcher(logging("closeStack", "the short name of this stack") +
                            logging("deleteStack", "\"delete\""));
    // As a back script, the watcher sees messages that the stacks being deleted do not handle. It
    // is never opened, so the list of open stacks can be empty at the end.
    Vxbackscripts.insert(*watcher);
    VxStack& doomed = Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    doomed.setName(makeName("Doomed"));
    VxStack& substack = addSubstack(doomed, "Sub");
    doomed.open();
    substack.open();
    Vxlibrarystacks.insert(substack);
    Vxdefaultstack = &substack;

    deleteNow(doomed);
    // Both stacks are closed, but deleteStack is sent only once, for the stack that was deleted
    // itself.
    EXPECT_EQ(takeLog(), "Doomed delete Sub ");
    EXPECT_EQ(Vxdefaultstack, Vxdispatcher->getHomeStack());
    EXPECT_TRUE(Vxlibrarystacks.objects().empty());
    EXPECT_TRUE(Vxstacks.isEmpty());
    runDeletions();
}

TEST(Deletion, IsRefusedForObjectsInUseOrProtected)
{
    const TestStack stack;
    VxCard& card = *stack->getCard();
    VxGroup& group = addGroup(card, "g");
    TestControl& button = addControl(group, "b");
    // Expects error 347 and then empties the error list, so that each refusal is judged by its own
    // error.
    const auto expectRefusal = [](VxObject& object) {
        EXPECT_FALSE(object.deleteObject());
        EXPECT_TRUE(VxStringConvertToUTF8(Vxexecerrors.copyAsString()).starts_with("347,0,0"));
        Vxexecerrors.clear();
    };
    {
        // A handler running in the button also protects the group that holds it.
        const VxRunningHandlerScope running(button);
        expectRefusal(button);
        expectRefusal(group);
    }
    stack->setFlag(VxStackFlags::CantModify | VxStackFlags::CantDelete, true);
    expectRefusal(button);
    expectRefusal(card);
    expectRefusal(*stack);

    // The home stack refuses without recording an error, unlike the cases above.
    EXPECT_FALSE(Vxdispatcher->getHomeStack()->deleteObject());
    EXPECT_TRUE(Vxexecerrors.isEmpty());
}

} // namespace
