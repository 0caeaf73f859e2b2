// The engine module: scripts and their objects as modules see them.

#include "engine/core/defined_above/screen_device.h"
#include "engine/objects/stack/stack.h"
#include "modules/engine/script_objects.h"
#include "platform/runloop_actions.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_objects.h"

namespace {

constexpr BuiltinCalls engine{"engine", "VxEngine"};

Value resolve(const char* text)
{
    return engine("ExecResolveScriptObject", text);
}

// A wait of no length still delivers the messages that were posted or held back until then.
void runPendingWork()
{
    Vxscreen->wait(0, true, false);
}

TEST(EngineModule, ReferencesFollowTheirObjects)
{
    // The stack is optional so that it can be destroyed halfway, while the references to it are
    // still held.
    std::optional<TestStack> stack(std::in_place);
    const Value self = resolve("this stack"), card = resolve("card 1");
    // A main stack has no owner. The answer is the same reference that an empty text resolves to,
    // not an error.
    EXPECT_TRUE(areEqual(engine("EvalOwnerOfScriptObject", resolve("stack \"Test\"")), resolve("")));
    EXPECT_EQ(engine("ExecGetPropertyOfScriptObject", "name", engine("EvalOwnerOfScriptObject", card)),
              "'stack \"Test\"'");
    addSubstack(**stack, "Sub");
    engine("ExecExecuteScript", "create button \"B\"");
    const auto namesOfChildren = [](const Value& parent) {
        std::string names;
        const Value children = engine("EvalChildrenOfScriptObject", parent);
        // Each name is followed by a space, which is why the expected texts end in one.
        for (const VxValueRef child : VxProperListGetElements(static_cast<VxProperListRef>(children.ref.get())))
            names += show(engine("ExecGetPropertyOfScriptObject", "name", Value(VxRetained(child))).ref) + " ";
        return names;
    };
    // Substacks come first, then each card followed by its controls.
    EXPECT_EQ(namesOfChildren(self), "'stack \"Sub\"' 'card id 1002' 'button \"B\"' ");
    EXPECT_EQ(namesOfChildren(card), "'button \"B\"' ");
    EXPECT_EQ(
        engine("ExecGetPropertyOfScriptObject", "name", engine("EvalOwnerOfScriptObject", resolve("stack \"Sub\""))),
        "'stack \"Test\"'");
    // An unknown object, or words left over after a valid one, still give a reference, merely one
    // whose object does not exist.
    for (const char* text : {"", "button 9", "this stack and more"})
        EXPECT_EQ(engine("EvalScriptObjectDoesNotExist", resolve(text)), "true") << text;

    stack.reset();
    EXPECT_EQ(engine("EvalScriptObjectExists", self), "false");
    // References to different objects stay different even when both objects are gone.
    EXPECT_FALSE(areEqual(self, card));
    EXPECT_EQ(engine("ExecSendToScriptObject", false, "any", self), "'error: object does not exist'");
}

TEST(EngineModule, APropertyIsBuiltInOnlyWhenItsNameIsOneKeyword)
{
    const TestStack stack;
    const Value self = resolve("this stack");
    engine("ExecSetPropertyOfScriptObject", 123, "width", self);
    // Two keywords are not one property name, so this makes a custom property. It can hold the
    // list, which comes back as an array numbered from 1.
    engine("ExecSetPropertyOfScriptObject", list({"a"}), "width height", self);
    EXPECT_EQ(engine("ExecGetPropertyOfScriptObject", "width", self), "123");
    EXPECT_EQ(engine("ExecGetPropertyOfScriptObject", "width height", self), "{1:'a'}");
    EXPECT_EQ(engine("ExecSetPropertyOfScriptObject", "wide", "width", self), "'error: script error'");
    // A reference to an object has no counterpart among script values, so it is refused before any
    // property is set.
    EXPECT_EQ(engine("ExecSetPropertyOfScriptObject", self, "other", self), "'error: unrepresentable value'");
}

TEST(EngineModule, MessagesAreSentAndPosted)
{
    const TestStack stack("function joined a, b, c\nreturn a & b & c[2]\nend joined\n"
                          "on note a\nglobal g\nput a after g\nend note\non failing\nthrow 1\nend failing");
    const Value self = resolve("this stack");
    // With true the message is sent as a function call. The inner list arrives as an array
    // numbered from 1, so c[2] is 3 and the result is 1, x and 3 joined.
    EXPECT_EQ(engine("ExecSendToScriptObjectWithArguments", true, "joined", self, list({1, "x", list({2, 3})})),
              "'1x3'");
    EXPECT_EQ(engine("EvalMessageWasHandled"), "true");
    // With false it is sent as a command, for which the function of that name is no handler.
    EXPECT_EQ(engine("ExecSendToScriptObject", false, "joined", self), "nothing");
    EXPECT_EQ(engine("EvalMessageWasNotHandled"), "true");
    EXPECT_EQ(engine("ExecSendToScriptObject", false, "failing", self), "'error: script error'");

    // Posting only queues the message. The script on the next line runs first, hence the order
    // "first posted" at the end.
    engine("ExecPostToScriptObjectWithArguments", "note", self, list({"posted"}));
    EXPECT_EQ(engine("ExecExecuteScript", "note \"first \"\nreturn \"done\""), "'done'");
    {
        // While the lock is held, modules cannot reach scripts: calls give nothing rather than an
        // error, and the posted message is dropped, or a 2 would end up in the global.
        const VxEngineScriptAccessLock lock;
        EXPECT_EQ(resolve("this stack"), "nothing");
        EXPECT_EQ(engine("ExecGetPropertyOfScriptObject", "name", self), "nothing");
        EXPECT_EQ(engine("ExecExecuteScript", "note 1"), "nothing");
        engine("ExecPostToScriptObjectWithArguments", "note", self, list({2}));
    }
    runPendingWork();
    EXPECT_EQ(takeGlobal("g"), "first posted");
}

TEST(EngineModule, LoggedLinesArriveTogether)
{
    // The brackets mark off each message, so the result shows which lines came in the same one.
    const TestStack stack("on logChanged pLog\nglobal g\nput \"[\" & pLog & \"]\" after g\nend logChanged");
    engine("ExecLog", "1");
    engine("ExecLog", nullptr);
    engine("ExecLog", engine("ExecResolveScriptObject", ""));
    // Two values meet three placeholders: the third becomes <overflow>, and a percent sign without
    // a placeholder stays as it is.
    engine("ExecLogWithValues", "%@ %@ %@ 5%", list({2, resolve("")}));
    runPendingWork();
    engine("ExecLog", true);
    runPendingWork();
    EXPECT_EQ(takeGlobal("g"), "[\"1\"\n<null>\n2 <unknown> <overflow> 5%][true]");
}

TEST(EngineModule, ARunloopActionCanBreakAWait)
{
    Library module("com.example.test", {"com.norvane.engine"});
    module.foreignHandler("_find", {{"pLibrary", "optional Pointer"}, {"pName", "ZStringNative"}}, "Pointer", "dlsym");
    module.handler("run", {}, "Boolean", [](Code& code) {
        const auto nothing = code.constant(kVxNull), action = code.temporary();
        // With no library given, dlsym looks the name up in the running program, which yields the
        // address of the engine's own function to use as the callback.
        const auto callback = code.call("_find", {nothing, code.text("VxEngineRunloopBreakWait")});
        code.call("VxEngineAddRunloopAction", {callback, nothing, action});
        // The action is called while the wait runs and ends it; that the wait returns at all is
        // half of the test.
        const auto outcome = code.call("VxEngineRunloopWait");
        // The action stays registered until removed, and would go on breaking later waits.
        code.call("VxEngineRemoveRunloopAction", {action});
        code.returnValue(outcome);
    });
    EXPECT_EQ(call(*module.instance(), "run"), "true");
    EXPECT_TRUE(Vxscreen->runloopActions().isEmpty());
}

} // namespace
