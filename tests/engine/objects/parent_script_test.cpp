/*
 * Checks objects that borrow another object's script: the handlers run on behalf of the user, with
 * script locals of its own. A behavior is attached either straight to an object, or by id and
 * stack name, to be looked up by resolveParentScripts(). Most tests ping a user and read the log,
 * where the handlers that ran left their text in order.
 */
#include "engine/core/settings/script.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/parent_script.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// The count is logged before it goes up, so a first ping shows the bare name and the second the
// name with 1.
const std::string kCounter = "local sCount\n" + logging("ping", "the short name of me & sCount", "add 1 to sCount");

struct Behaviors : testing::Test {
    static void ping(VxObject& target) { target.sendMessage(makeName("ping")); }

    TestControl& add(const std::string& name, const std::string& script = {})
    {
        TestControl& control = addControl(*stack->getCard(), name);
        setScript(control, script);
        return control;
    }

    TestStack stack;
};

TEST_F(Behaviors, GiveEachUserItsOwnScriptLocals)
{
    TestControl& parent = add("parent", kCounter);
    TestControl& a = add("a");
    ASSERT_TRUE(a.setParentScript(&parent));
    ping(a);
    ping(a);
    // The clone has the same behavior but not its count: b starts empty while a goes on to 2, and
    // the parent counts for itself.
    VxControl& b = attach(*stack->getCard(), a.clone(), "b");
    ping(b);
    ping(a);
    ping(parent);
    EXPECT_EQ(takeLog(), "a a1 b a2 parent ");

    EXPECT_EQ(a.getParentScript(), b.getParentScript());
    ASSERT_TRUE(a.setParentScript(nullptr));
    // One user is left, so the parent keeps its role until b lets go as well.
    EXPECT_TRUE(parent.isParentScript());
    ASSERT_TRUE(b.setParentScript(nullptr));
    EXPECT_FALSE(parent.isParentScript());
}

TEST_F(Behaviors, KeepScriptLocalsAcrossAParseOnlyWhenThoseArePreserved)
{
    TestControl& parent = add("parent", "local sGone\n" + kCounter);
    TestControl& user = add("user");
    ASSERT_TRUE(user.setParentScript(&parent));
    ping(user);
    {
        const VxScopedValue preserve(Vxpreservevariables, true);
        // Values move by name, not position: sCount goes from second local to first and keeps 1,
        // and sNew starts at 7, giving 17.
        setScript(parent, "local sCount, sNew = 7\n" + logging("ping", "sCount & sNew"));
    }
    ping(user);
    setScript(parent, kCounter);
    ping(user);
    EXPECT_EQ(takeLog(), "user 17 user ");
}

TEST_F(Behaviors, ChainsFollowChangesAndRefuseCycles)
{
    TestControl& near = add("near", logging("ping", "\"near\"", "pass ping"));
    TestControl& far = add("far", logging("ping", "\"far\""));
    TestControl& user = add("user");
    ASSERT_TRUE(user.setParentScript(&near));
    ASSERT_TRUE(near.setParentScript(&far));
    ping(user);
    EXPECT_EQ(takeLog(), "near far ");

    // user already leads to far through near, so this link would close a circle.
    EXPECT_FALSE(far.setParentScript(&user));
    EXPECT_FALSE(far.setParentScript(&far));

    ASSERT_TRUE(far.deleteObject());
    far.scheduleDeletion();
    ping(user);
    EXPECT_EQ(takeLog(), "near ");
}

TEST_F(Behaviors, AreResolvedByIdAndStackName)
{
    VxStack& library = addSubstack(*stack, "Library");
    setScript(library, logging("ping", "\"stack\""));
    TestControl& parent = addControl(addGroup(*library.getCard(), "g"), "parent");
    setScript(parent, logging("ping", "\"button\"", "pass ping"));
    TestControl& user = add("user");
    TestControl& lost = add("lost");
    user.setParentScript(parent.getId(), makeName("LIBRARY"));
    // An id of 0 stands for the stack itself.
    parent.setParentScript(0, makeName("library"));
    // Nothing has this id; resolving still succeeds and marks the link unresolvable.
    lost.setParentScript(9999, makeName("Library"));

    ASSERT_TRUE(stack->resolveParentScripts());
    ping(user);
    EXPECT_EQ(takeLog(), "button stack ");
    EXPECT_TRUE(lost.getParentScript()->isUnresolvable());

    VxParentScript::unlinkStack(library);
    ping(user);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Behaviors, ACycleFromAFileIsCutWhereItCloses)
{
    TestControl& user = add("user");
    TestControl& a = add("a", logging("ping", "\"a\"", "pass ping"));
    TestControl& b = add("b", logging("ping", "\"b\"", "pass ping"));
    user.setParentScript(a.getId(), stack->getName());
    a.setParentScript(b.getId(), stack->getName());
    b.setParentScript(a.getId(), stack->getName());

    // Links by id can form a cycle before they are looked up, so resolving has to cut b's way back
    // to a; otherwise the pass in each handler would go round forever.
    ASSERT_TRUE(stack->resolveParentScripts());
    ping(user);
    ping(a);
    EXPECT_EQ(takeLog(), "a b a b ");
}

TEST_F(Behaviors, VariablesOutliveWhatTheirRunningHandlerDoes)
{
    TestControl& parent = add("parent", "local sKept = 5");
    TestControl& user = add("user");
    ASSERT_TRUE(user.setParentScript(&parent));

    VxParentScriptUse& use = *user.getParentScriptUse();
    // Running keeps the use and its variables alive while both the stack's links and the user let
    // go of them.
    const VxParentScriptUse::Running running(use);
    VxParentScript::unlinkStack(*stack);
    ASSERT_TRUE(user.setParentScript(nullptr));
    EXPECT_EQ(use.getVariable(0).name(), makeName("sKept").get());
    EXPECT_FALSE(use.getVariable(0).isClear());
}

} // namespace
