/*
 * Sends one message and reads from the log which scripts it visited and in what order. Every stop
 * of the fixture logs its name and passes, so a test sees the full path unless it replaces a
 * script with one that handles or throws.
 */
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/script_lists.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

const std::string kPasses = logging("ping", "the short name of me", "pass ping");
const std::string kHandles = logging("ping", "the short name of me");

struct MessagePath : testing::Test {
    MessagePath()
    {
        for (VxObject* stop : std::initializer_list<VxObject*>{&substack, &card, &lower, &upper, &group, &button})
            setScript(*stop, kPasses);
    }

    VxExecStatus ping(VxObject& target) { return target.sendMessage(makeName("ping")); }

    TestStack mainStack{kPasses, "main"};
    VxStack& substack = addSubstack(*mainStack, "sub");
    VxCard& card = addCard(substack, "card");
    // Added later means asked earlier: upper gets the message before lower.
    VxGroup& lower = addBackground(card, "lower");
    VxGroup& upper = addBackground(card, "upper");
    VxGroup& group = addGroup(card, "group");
    TestControl& button = addControl(group, "button");
};

TEST_F(MessagePath, RunsFromTheFrontScriptsToTheBackScripts)
{
    const TestStack front(kPasses, "front");
    const TestStack older(kPasses, "older");
    const TestStack newer(kPasses, "newer");
    const TestStack back(kPasses, "back");
    Vxfrontscripts.insert(*front);
    Vxlibrarystacks.insert(*older);
    Vxlibrarystacks.insert(*newer);
    Vxbackscripts.insert(*back);

    // Pass is the result when handlers ran but none kept the message; NotHandled means that no
    // handler was found.
    EXPECT_EQ(ping(button), VxExecStatus::Pass);
    EXPECT_EQ(takeLog(), "front button group card upper lower sub main newer older back ");
    EXPECT_EQ(button.sendMessage(makeName("other")), VxExecStatus::NotHandled);
}

TEST_F(MessagePath, SkipsTheBackgroundThatTheMessageCameFrom)
{
    // As owner of the control, upper is visited before the card and left out when the card's
    // backgrounds follow.
    ping(addControl(upper, "inside"));
    EXPECT_EQ(takeLog(), "upper card lower sub main ");
}

TEST_F(MessagePath, GoesOnWhenOneBackgroundPassedWhatAnotherHandles)
{
    setScript(lower, kHandles);
    // The pass by upper outweighs the handling by lower, so the message goes on to the stacks;
    // when upper itself handles it, lower is not asked.
    ping(card);
    EXPECT_EQ(takeLog(), "card upper lower sub main ");

    setScript(upper, kHandles);
    EXPECT_EQ(ping(card), VxExecStatus::Normal);
    EXPECT_EQ(takeLog(), "card upper ");
}

TEST_F(MessagePath, EndsWithAFailureEvenAfterAPass)
{
    const TestStack failing(logging("ping", "\"failing\"", "throw 1"), "failing");
    const VxErrorLock quiet;
    Vxbackscripts.insert(*failing);
    EXPECT_EQ(ping(*mainStack), VxExecStatus::Error);
    EXPECT_EQ(takeLog(), "main failing ");

    // A throw differs from handling: it ends the path even though upper has passed.
    setScript(lower, logging("ping", "\"lower\"", "throw 1"));
    EXPECT_EQ(ping(card), VxExecStatus::Error);
    EXPECT_EQ(takeLog(), "card upper lower ");
    Vxexecerrors.clear();
}

TEST_F(MessagePath, TakesInTheDynamicCardOnce)
{
    VxCard& dynamic = addCard(substack, "dynamic");
    setScript(dynamic, kPasses);
    // The dynamic card gets its turn after the backgrounds and before the stack that holds it.
    const VxScopedValue dynamicCard(Vxdynamiccard, &dynamic);
    group.dispatchHandler(VxHandlerKind::Command, makeName("ping"), {});
    EXPECT_EQ(takeLog(), "group card upper lower dynamic sub main ");
}

} // namespace
