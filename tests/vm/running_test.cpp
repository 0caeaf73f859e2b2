// Bytecode at work: calls, groups, variables, errors, and C.

#include <gmock/gmock.h>

#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "tests/support/module_calls.h"
#include "vm/loaded_module.h"

using testing::HasSubstr;
using testing::StartsWith;

VX_EXPORT double TestSumOfTwenty(int32_t a, double b, int32_t c, double d, int32_t e, double f, int32_t g, double h,
                                 int32_t i, double j, int32_t k, double l, int32_t m, double n, int32_t o, double p,
                                 int32_t q, double r, int32_t s, float t)
{
    return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p + q + r + s + t;
}

VX_EXPORT int32_t TestCallTwice(int32_t (*callback)(int32_t), int32_t first, int32_t second)
{
    const int32_t answer = callback(first);
    return answer + callback(second);
}

VX_EXPORT VxStringRef TestNameOfCurrentModule()
{
    return VxValueRetain(VxNameGetString(VxScriptGetNameOfModule(*VxScriptGetCurrentModule())));
}

namespace {

// Runs a body as the handler "Run", which takes nothing and may return anything.
std::string run(Library& library, const Library::Body& body)
{
    library.handler("Run", {}, "optional any", body);
    return call(*library.instance(), "Run");
}

std::string run(const Library::Body& body)
{
    Library library("t");
    return run(library, body);
}

TEST(Bytecode, RecursesAndPassesArgumentsBothWays)
{
    Library library;
    library.declare("CountDown");
    library.handler(
        "CountDown", {{"pFrom", "Number"}, {"xSeen", "List", InOut}, {"rLast", "Number", Out}}, "nothing",
        [](Code& code) {
            code.call("VxListExecPushSingleElementOnto", {code["pFrom"], code.constant(kVxFalse), code["xSeen"]});
            code.assign(code["rLast"], code["pFrom"]);
            code.when(code.evaluate("VxArithmeticEvalNumberIsGreaterThanNumber", {code["pFrom"], code.number(1)}), [&] {
                const auto next = code.evaluate("VxArithmeticEvalIntegerMinusInteger", {code["pFrom"], code.number(1)});
                code.call("CountDown", {next, code["xSeen"], code["rLast"]});
            });
        });
    const Value seen = list({"x"});
    EXPECT_EQ(call(*library.instance(), "CountDown", {3, seen}), "['x' 3 2 1] 1");
    EXPECT_EQ(show(seen.ref), "['x']");
}

TEST(Bytecode, ChangingAValueLeavesItsOtherHoldersAlone)
{
    EXPECT_EQ(run([](Code& code) {
                  const auto items = code.list({code.number(1)});
                  const auto copy = code.temporary();
                  code.assign(copy, items);
                  code.call("VxListExecPushSingleElementOnto", {code.number(2), code.constant(kVxFalse), items});
                  code.call("VxListExecPushSingleElementOnto", {items, code.constant(kVxFalse), items});
                  code.call("VxListSpliceAfter", {copy, copy});
                  code.returnValue(code.list({items, copy}));
              }),
              "[[1 2 [1 2]] [1 1]]");

    EXPECT_EQ(run([](Code& code) {
                  const auto count = code.number(3);
                  const auto all = code.list({});
                  code.repeatWhile(
                      [&] { return code.call("RepeatCounted", {count}); },
                      [&] {
                          const auto text = code.text("a");
                          code.call("VxStringExecPutStringAfter", {code.text("b"), text});
                          code.call("VxListExecPushSingleElementOnto", {text, code.constant(kVxTrue), all});
                      });
                  code.returnValue(code.array({code.text("k"), code.list({}), code.text("K"), all}));
              }),
              "{k:['ab' 'ab' 'ab']}");
}

TEST(Bytecode, AGroupTakesTheClosestMemberAndThenTheFirst)
{
    Library library;
    for (const auto& [name, type] :
         {std::pair{"Any", "any"}, {"Int", "CInt"}, {"Num", "Number"}, {"Opt", "optional Data"}})
        library.handler(name, {{"p", type}}, "String",
                        [name = name](Code& code) { code.returnValue(code.text(name)); });
    library.group("all", {"Any", "Int", "Num", "Opt"});
    library.group("numbers", {"Int", "Num"});
    for (const char* group : {"all", "numbers"}) {
        library.handler(group + std::string("Of"), {{"p", "optional any"}}, "String",
                        [&](Code& code) { code.returnValue(code.call(group, {code["p"]})); });
    }
    const VxScriptInstanceRef instance = library.instance();
    EXPECT_EQ(call(*instance, "allOf", {1}), "'Num'");
    EXPECT_EQ(call(*instance, "allOf", {"a"}), "'Any'");
    EXPECT_EQ(call(*instance, "allOf", {nullptr}), "'Opt'");
    EXPECT_THAT(call(*instance, "numbersOf", {"a"}), testing::EndsWith("string) - possible handlers (Int,Num)"));
}

TEST(Bytecode, ContextVariablesBelongToTheCallingFrame)
{
    Library library;
    library.contextVariable("cA", "Number", kVxZero);
    library.contextVariable("cB", "Number", kVxMinusOne);
    library.handler(
        "SetA", {}, "nothing", [](Code& code) { code.store("cA", code.number(5)); }, VxScriptHandlerScope::Context);
    library.handler("GetA", {}, "Number", [](Code& code) { code.returnValue(code.fetch("cA")); });
    library.handler("Run", {}, "List", [](Code& code) {
        code.call("SetA");
        code.returnValue(code.list({code.fetch("cA"), code.fetch("cB"), code.call("GetA")}));
    });
    const VxScriptInstanceRef instance = library.instance();
    EXPECT_EQ(call(*instance, "Run"), "[5 -1 0]");
    EXPECT_EQ(call(*instance, "SetA"), "error: Cannot call context handler");
}

TEST(Bytecode, MistakesAreErrors)
{
    const std::pair<Library::Body, const char*> cases[] = {
        {[](Code& code) { code.returnValue(code.local("tX", "Number")); }, "used - variable tX in t.Run"},
        {[](Code& code) { code.local("tX", "Number"), code.assign(code["tX"], code.text("")); },
         "to variable tX in t.Run"},
        {[](Code& code) { code.when(code.temporary(), [] {}); }, "Value is not a boolean"},
        {[](Code& code) {
             code.array({code.constant(kVxEmptyName), code.number(1)});
         },
         "Value is not a string"},
        {[](Code& code) { code.callIndirect(code.number(1)); }, "Value is not a handler"},
        {[](Code& code) { code.call("Throw"); }, "Wrong number of arguments passed to handler __builtin__.Throw"},
        {[](Code& code) { code.call("Throw", {code.number(1)}); }, "passing to parameter reason of __builtin__.Throw"},
        {[](Code& code) { code.call("Throw", {code.text("so")}); }, "error: so"},
        {[](Code& code) { code.call("RepeatCounted", {code.number(-1)}); }, "cannot store negative value"},
        {[](Code& code) { code.call("Run"); }, "handlers are nested too deeply"},
    };
    for (const auto& [body, message] : cases)
        EXPECT_THAT(run(body), HasSubstr(message));

    Library library("t");
    library.handler("NoResult", {}, "Number", [](Code&) {});
    library.handler("NoOut", {{"rX", "Number", Out}}, "nothing", [](Code&) {});
    const VxScriptInstanceRef instance = library.instance();
    EXPECT_THAT(call(*instance, "NoResult"), HasSubstr("when returning from t.NoResult"));
    EXPECT_THAT(call(*instance, "NoOut"), HasSubstr("before returning - parameter rX of t.NoOut"));
}

TEST(Bytecode, AnErrorRecordsTheLinesThatItLeft)
{
    Library library;
    const auto at = [&](uint32_t line) { VxScriptBuilderSetPosition(library.builder(), VxNAME("f"), line); };
    library.handler("Inner", {}, "nothing", [&](Code& code) { at(3), code.call("Throw", {code.text("")}), at(4); });
    library.handler("Outer", {}, "nothing", [&](Code& code) { at(7), code.call("Inner"), at(8); });
    VxOwnedValue result;
    VxOwnedError error;
    ASSERT_FALSE(VxScriptCallHandlerOfInstance(*library.instance(), VxNAME("Outer"), {}, result));
    ASSERT_TRUE(VxErrorCatch(error.out()));
    ASSERT_EQ(VxErrorGetDepth(error), 2u);
    EXPECT_EQ(show(VxErrorGetTargetAtLevel(error, 0)), "'f'");
    EXPECT_EQ(VxErrorGetRowAtLevel(error, 0), 3u);
    EXPECT_EQ(VxErrorGetRowAtLevel(error, 1), 8u);
}

TEST(HandlerValues, AreInvokedIndirectlyAndOutliveTheirInstanceSafely)
{
    Library library("t");
    library.handler("Seven", {}, "Number", [](Code& code) { code.returnValue(code.number(7)); });
    library.foreignHandler("Missing", {}, "nothing", "NoSuchFunction");
    library.handler("Run", {}, "List", [](Code& code) {
        const auto abs = code.fetch("VxArithmeticEvalMinusInteger");
        const auto out = code.temporary();
        code.callIndirect(abs, {code.callIndirect(code.fetch("Seven")), out});
        code.returnValue(code.list({out, code.fetch("Missing"), code.fetch("Seven")}));
    });
    VxScriptInstanceRef instance = library.instance();
    EXPECT_EQ(call(*instance, "Run"), "[-7 nothing t.Seven()]");

    VxHandlerRef borrowed;
    ASSERT_TRUE(VxScriptGetHandlerValue(
        *instance, *VxScriptLookupHandlerDefinitionInModule(*instance->module, VxNAME("Seven")), borrowed));
    const VxOwnedHandler handler = VxRetained(borrowed);
    instance.reset();
    VxOwnedValue result;
    EXPECT_FALSE(VxHandlerInvoke(handler, nullptr, 0, result.out()));
    EXPECT_EQ(takeError(), "error: the instance of handler t.Seven() no longer exists");
}

TEST(ForeignHandlers, BindingStringsAreRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abs", "3"},
        {"c:libc.so.6>abs!FastCall", "3"},
        {"abs!backwards", "error: unknown calling convention"},
        {"c:", "error: no function specified in binding string"},
        {"Class.abs", "error: class not allowed in c binding string"},
        {"nowhere>abs", "error: unable to load foreign library"},
        {"cpp:abs", "error: c++ binding not implemented yet"},
        {"objc:abs", "error: objc binding not implemented yet"},
        {"java:abs", "error: java binding not supported on this platform"},
        {"C:abs", "error: Unable to bind foreign handler t.F"},
        {"NoSuchFunction", "error: Unable to bind foreign handler t.F"},
    };
    for (const auto& [binding, outcome] : cases) {
        Library library("t");
        library.foreignHandler("F", {{"p", "CInt"}}, "CInt", binding);
        EXPECT_EQ(call(*library.instance(), "F", {-3}), outcome) << binding;
    }
}

TEST(ForeignHandlers, ConvertWhatCrossesToC)
{
    Library library("t");
    library.foreignHandler("Duplicate", {{"p", "ZStringUTF8"}}, "ZStringNative", "strdup");
    library.foreignHandler("Split", {{"p", "CDouble"}, {"rExponent", "CInt", Out}}, "CDouble", "libm.so.6>frexp");
    library.foreignHandler("Find", {{"p", "ZStringUTF16"}, {"pByte", "CInt"}, {"pSize", "UIntSize"}},
                           "optional Pointer", "memchr");
    library.foreignHandler("Caller", {}, "String", "TestNameOfCurrentModule");
    Library::Parameters twenty;
    for (int index = 0; index < 20; ++index)
        twenty.push_back({"p", index == 19 ? "CFloat" : index % 2 ? "CDouble" : "CInt"});
    library.foreignHandler("Sum", twenty, "CDouble", "TestSumOfTwenty");
    const VxScriptInstanceRef instance = library.instance();

    EXPECT_EQ(call(*instance, "Duplicate", {"é"}), "'√©'");
    EXPECT_EQ(call(*instance, "Duplicate", {Value(VxOwnedValue(VxStringFromNative({"a\0b", 3})))}),
              "error: cannot export char U+0000 in nul-terminated string buffer");
    EXPECT_EQ(call(*instance, "Split", {48}), "6 0.75");
    EXPECT_EQ(call(*instance, "Find", {"ab", 98, 2}), "nothing");
    EXPECT_THAT(call(*instance, "Find", {"ab", 98, 4}), StartsWith("<foreign pointer"));
    EXPECT_EQ(call(*instance, "Sum", std::vector<Value>(20, 2)), "40.0");

    VxErrorThrowGeneric(VxSTR("stale"));
    EXPECT_EQ(call(*instance, "Caller"), "'t'");
}

TEST(ForeignHandlers, CallBackThroughAClosure)
{
    Library library;
    library.defineType("Callback", library.signature({{"p", "CInt"}}, "CInt", true));
    library.foreignHandler("_twice", {{"pCall", "Callback"}, {"pA", "CInt"}, {"pB", "CInt"}}, "CInt", "TestCallTwice");
    library.handler("_divide", {{"p", "CInt"}}, "CInt", [](Code& code) {
        code.returnValue(code.evaluate("VxArithmeticEvalIntegerOverInteger", {code.number(-12), code["p"]}));
    });
    library.handler("Run", {{"pA", "Number"}, {"pB", "Number"}}, "Number", [](Code& code) {
        code.returnValue(code.call("_twice", {code.fetch("_divide"), code["pA"], code["pB"]}));
    });
    const VxScriptInstanceRef instance = library.instance();
    EXPECT_EQ(call(*instance, "Run", {3, 4}), "-7");
    // The second callback must not wipe out the failure of the first.
    EXPECT_EQ(call(*instance, "Run", {0, 4}), "error: division by zero");
}

} // namespace
