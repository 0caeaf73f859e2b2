/*
 * Checks the way a message takes through behaviours, front scripts and the object's own handler,
 * and how errors in scripts are reported. The test scripts append entries to the global gLog, and
 * takeGlobal reads it and leaves it empty for the next check, so one string shows which handlers
 * ran and in what order. Several tests change engine globals such as Vxlockmessages or Vxnoui and
 * put them back, because the other tests run on the same state. Reports and messages that are
 * queued arrive only once Vxscreen->wait has run.
 */
#include <gtest/gtest.h>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/objects/message_path.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

namespace {

// A handler that logs a text, and then runs its last lines.
std::string logging(const std::string& head, const std::string& entry, const std::string& last = "")
{
    // The name is the second word of head: "setprop keyed [pKey] pValue" gives "keyed". In "on
    // ping" there is no second space, so the length comes from npos and is huge, and substr cuts
    // it to the rest, "ping".
    const std::string name = head.substr(head.find(' ') + 1, head.find(' ', head.find(' ') + 1) - head.find(' ') - 1);
    return head + "\nglobal gLog\nput " + entry + " & \";\" after gLog\n" + last + "\nend " + name + "\n";
}

TEST(MessageSending, BehavioursSurroundAndFollowTheOwnHandler)
{
    // The parent's own handler logs the short name of me, which comes out as Child: a behaviour
    // runs on behalf of the object that uses it. The grandparent does not pass ping on, so the
    // result is Normal.
    TestStack grandparent(logging("on ping", "\"grandparent\""), "Grandparent");
    TestStack parent(logging("before ping", "\"before\"") + logging("on ping", "the short name of me", "pass ping") +
                         logging("after ping", "\"after\""),
                     "Parent");
    TestStack child(logging("on ping", "\"own\"", "pass ping") + "on relay\nping\nend relay", "Child");
    ASSERT_TRUE(parent->setParentScript(grandparent.get()));
    ASSERT_TRUE(child->setParentScript(parent.get()));

    // The relay handler calls ping from within the script, and that call has to take the same path
    // as a message sent from outside.
    for (const VxNameRef message : {VxNAME("ping"), VxNAME("relay")}) {
        EXPECT_EQ(child->sendMessage(message), VxExecStatus::Normal);
        EXPECT_EQ(takeGlobal("gLog"), "before;own;Child;grandparent;after;");
    }
}

TEST(MessageSending, APassedMessageStaysPassedWhenTheBehaviourLacksIt)
{
    // The parent has a script but no ping handler, so the search there finds nothing, and this
    // must not turn Pass into NotHandled.
    TestStack parent("on other\nend other", "Parent");
    TestStack child("on ping\npass ping\nend ping", "Child");
    ASSERT_TRUE(child->setParentScript(parent.get()));
    EXPECT_EQ(child->sendMessage(VxNAME("ping")), VxExecStatus::Pass);
}

TEST(MessageSending, EachUserOfABehaviourHasItsOwnScriptLocals)
{
    TestStack parent("local sCount = 0\non ping\nbump\nend ping\n"
                     "private on bump\nglobal gLog\nadd 1 to sCount\nput sCount after gLog\nend bump",
                     "Parent");
    TestStack first({}, "First");
    TestStack second({}, "Second");
    ASSERT_TRUE(first->setParentScript(parent.get()) && second->setParentScript(parent.get()));

    // The first ping logs 1. After the fragment, second and parent each start from their own 0 and
    // log 1, while first goes on from its kept 1 and logs 2, which makes 1112. A count shared by
    // all would give 1234.
    first->sendMessage(VxNAME("ping"));
    EXPECT_TRUE(parent->runScriptFragment(VxSTR("get 1"))); // Parsing a fragment leaves the copies alone.
    for (VxStack* stack : {second.get(), parent.get(), first.get()})
        stack->sendMessage(VxNAME("ping"));
    EXPECT_EQ(takeGlobal("gLog"), "1112");
}

TEST(MessageSending, FrontScriptsSeeCallsThatWentStraightBefore)
{
    TestStack front(logging("on ping", "\"front\"", "pass ping"), "Front");
    TestStack stack(logging("on ping", "\"own\"") + "on relay\nping\nend relay");
    // This first relay runs ping with no front script in place. The second one has to notice the
    // newly inserted script although the same call has already been made without it.
    stack->sendMessage(VxNAME("relay"));
    Vxfrontscripts.insert(*front);
    stack->sendMessage(VxNAME("relay"));
    // The list of front scripts is global and front is local to this test, so it has to come out
    // before the test ends.
    Vxfrontscripts.remove(*front);
    VxUtilPurgeScripts();
    EXPECT_EQ(takeGlobal("gLog"), "own;front;own;");
}

TEST(MessageSending, LockedMessagesAreNotHandled)
{
    TestStack stack(logging("on ping", "1"));
    // The handler exists and would log "1;", so NotHandled and the empty log come from the lock
    // alone. The old value returns when locked goes out of scope.
    const VxScopedValue locked(Vxlockmessages, true);
    EXPECT_EQ(stack->sendMessage(VxNAME("ping")), VxExecStatus::NotHandled);
    EXPECT_EQ(takeGlobal("gLog"), "");
}

TEST(MessageSending, HandlersAreAnnouncedOnRequest)
{
    // The messageHandled handler is a handler itself, yet the log has no entry for it, so
    // announcing does not announce itself.
    TestStack stack(logging("on messageHandled pKind, pName", "pKind && pName") +
                    "on ping\nget answer_()\nend ping\nfunction answer_\nend answer_");
    const VxScopedValue announced(Vxmessagemessages, true);
    stack->sendMessage(VxNAME("ping"));
    EXPECT_EQ(takeGlobal("gLog"), "message ping;function answer_;");
}

TEST(MessageSending, ABrokenScriptIsReportedOnce)
{
    // The listener is the behaviour of the broken stack, which is how it hears of the error
    // although the script of that stack cannot run. It logs the last line of the report, which
    // names the stack.
    TestStack listener(logging("on scriptParsingError pErrors", "line -1 of pErrors"), "Listener");
    TestStack broken({}, "Broken");
    broken->replaceScriptText(VxSTR("on ping\nend pong"));
    ASSERT_TRUE(broken->setParentScript(listener.get()));
    broken->sendMessage(VxNAME("ping"));
    // The second ping meets the same broken script, but the log must still hold a single entry.
    broken->sendMessage(VxNAME("ping"));
    EXPECT_EQ(takeGlobal("gLog"), "1,0,0,stack \"Broken\";");
}

TEST(MessageSending, ABrokenScriptThatNoHandlerHearsOfIsToldOnTheCommandLine)
{
    const VxScopedValue commandLine(Vxnoui, true);
    TestStack broken({}, "Broken");
    broken->replaceScriptText(VxSTR("on ping\nput 1 +\nend ping"));
    testing::internal::CaptureStderr();
    broken->sendMessage(VxNAME("ping"));
    broken->sendMessage(VxNAME("ping"));
    const std::string told = testing::internal::GetCapturedStderr();
    // The text before the first colon is left out of the comparison. All that follows must be one
    // line, so a second report would fail here too. Column 5 of "put 1 +" is the 1, where the
    // expression begins.
    EXPECT_EQ(told.substr(told.find(':')), ": Script parsing error at line 2, column 5\n");
    EXPECT_TRUE(Vxparseerrors.isEmpty());
}

TEST(MessageSending, AnUncaughtErrorGoesLaterToTheObjectThatLockedErrorsOrElseFailed)
{
    const VxScopedValue withWindows(Vxnoui, false);
    const std::string listening = logging("on errorDialog pErrors", "the short name of me && item 1 of pErrors");
    TestStack failing(listening + "on ping\nget 1 / 0\nend ping", "Failing");
    TestStack locker(listening, "Locker");

    std::string shown;
    // The cast gives both entries of the list the type VxStack*; with a bare nullptr the type of
    // the list could not be deduced.
    for (VxStack* lockingObject : {static_cast<VxStack*>(nullptr), locker.get()}) {
        Vxerrorlockobject = lockingObject;
        EXPECT_EQ(failing->sendMessage(VxNAME("ping")), VxExecStatus::Error);
        // By the time sendMessage returns, the error is gone from the global state but no
        // errorDialog has run. The report waits in the queue until the wait below delivers it.
        EXPECT_TRUE(Vxexecerrors.isEmpty() && !Vxerrorobject);
        EXPECT_EQ(takeGlobal("gLog"), "");
        Vxscreen->wait(0, true, false);
        shown += takeGlobal("gLog");
    }
    // Set back by hand, as no VxScopedValue guards this global and locker ends with the test.
    Vxerrorlockobject = nullptr;
    EXPECT_EQ(shown, "Failing 379;Locker 379;");
}

TEST(MessageSending, APropertyHandlerGetsTheKeyOnlyWhenItNamesOne)
{
    TestStack stack(logging("setprop keyed [pKey] pValue", "pKey & pValue") +
                    logging("setprop plain pValue", "pValue & the paramCount"));
    // The key comes first and the value second. The plain handler names no key, so its pValue gets
    // the second argument, yet the paramCount still counts both: "value2".
    const VxArgument arguments[] = {VxArgument(VxSTR("key")), VxArgument(VxSTR("value"))};
    stack->dispatchHandler(VxHandlerKind::SetProp, VxNAME("keyed"), arguments);
    stack->dispatchHandler(VxHandlerKind::SetProp, VxNAME("plain"), arguments);
    EXPECT_EQ(takeGlobal("gLog"), "keyvalue;value2;");
}

TEST(MessageSending, FragmentsAndExpressionsReportOnlyThatTheyFailed)
{
    TestStack stack;
    // One fragment fails to parse and the other fails as it runs, since nothing handles missing.
    // Both return false and leave the error lists empty.
    EXPECT_FALSE(stack->runScriptFragment(VxSTR("get 1 +")));
    EXPECT_FALSE(stack->runScriptFragment(VxSTR("missing")));
    EXPECT_TRUE(Vxexecerrors.isEmpty() && Vxparseerrors.isEmpty());

    VxExecutionContext context(stack.get());
    VxOwnedValue value;
    double product = 0;
    stack->evalExpression(context, VxSTR("6 * 7"), value);
    EXPECT_TRUE(context.convertToReal(value, product) && product == 42);
    // An expression that does not parse sets the error on the context and puts a fixed text into
    // value, replacing the 42 of the call before.
    stack->evalExpression(context, VxSTR("6 *"), value);
    EXPECT_TRUE(context.hasError());
    EXPECT_TRUE(VxValueIsEqualTo(value, VxSTR("Error parsing expression\n")));
    Vxparseerrors.clear();
}

} // namespace

namespace {

// Only what a script sent in a time runs as a statement when nobody handles it; what the engine queues never does.
TEST(MessageSending, OnlyAMessageThatAScriptSentRunsAsAStatement)
{
    TestStack stack;
    // Reads cRan through a new context each time. A failed read gives "(none)", so it cannot pass
    // for a property that is merely empty.
    const auto ran = [&] {
        VxExecutionContext context;
        VxExecValue value;
        VxOwnedString text;
        return stack->getCustomProperty(context, kVxEmptyName, VxNAME("cRan"), value) &&
                       context.convertExecValue(value, text)
                   ? VxStringConvertToUTF8(text)
                   : std::string("(none)");
    };
    const VxOwnedString parameters = VxStringFromNative("the cRan of me to \"yes\"");
    // The engine's way: the text would make a complete set statement, but as no handler takes the
    // message it is dropped and cRan stays empty.
    Vxscreen->delayMessage(*stack, VxNAME("set"), parameters);
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(ran(), "");

    VxArgumentList arguments;
    // The same text goes as the only argument of a message sent in time. Unhandled, it runs as set
    // the cRan of me to "yes", with the stack as me.
    arguments.add(VxExecValue(VxRetained(parameters.get())));
    ASSERT_TRUE(Vxscreen->sendInTime(*stack, VxNAME("set"), 0, std::move(arguments)));
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(ran(), "yes");
}

} // namespace
