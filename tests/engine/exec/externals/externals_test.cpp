// Plug-in libraries as the engine holds them: shared between lists, started and stopped by the count of lists that
// hold them, and safe to call back into while no handler runs.

#include "engine/core/defined_above/screen_device.h"
#include "engine/exec/externals/external.h"
#include "engine/exec/externals/external_variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "include/norvane/external_v0.h"
#include "include/norvane/external_v1.h"
#include "platform/runloop_actions.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// NORVANE_TEST_PLUGINS must be a string literal, since it is joined to the file name at compile
// time. The classic sample offers itself through getXtable, the handle sample through
// VxExternalDescribe.
const std::string kClassic = NORVANE_TEST_PLUGINS "/classic_sample.so";
const std::string kHandle = NORVANE_TEST_PLUGINS "/handle_sample.so";

using CallOutside = char*(int slot, const void* first, const void* second, const void* third, int* code);

// Finds an exported function of a library that is already loaded. RTLD_NOLOAD makes dlopen answer
// null for a library that is not in the process, so a list must load it first. The handle is not
// closed, which keeps the library mapped and the pointer callable after the last list has gone.
// The caller's Function type is taken on trust: dlsym knows nothing of signatures.
template<typename Function>
Function* symbol(const std::string& library, const char* name)
{
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return module ? reinterpret_cast<Function*>(dlsym(module, name)) : nullptr;
}

// A failed load is reported with EXPECT, because ASSERT returns without a value and cannot be used
// in a function that returns one. The list comes back in either case, so callers check the symbols
// they look up before they call them.
std::unique_ptr<VxExternalHandlerList> listWith(const std::string& path)
{
    auto list = std::make_unique<VxExternalHandlerList>();
    EXPECT_TRUE(list->loadExternal(VxStringFromUTF8(path)));
    return list;
}

// The counters live in the library and keep their values between tests of one process, so every
// check is relative to the two numbers read while the first list holds the library. From there the
// second list adds no start, dropping the first adds no stop, dropping the second adds one stop,
// and the third list adds one start.
TEST(Externals, StartOnceForAllListsAndStopWithTheLast)
{
    auto first = listWith(kHandle);
    auto initializations = symbol<int()>(kHandle, "handleSampleInitializations");
    auto finalizations = symbol<int()>(kHandle, "handleSampleFinalizations");
    ASSERT_TRUE(initializations && finalizations);
    const int started = initializations();
    const int stopped = finalizations();

    auto second = listWith(kHandle);
    EXPECT_EQ(initializations(), started);
    first.reset();
    EXPECT_EQ(finalizations(), stopped);
    // The library's own counter is read after its last list is gone, which works because symbol()
    // holds a reference to the module.
    second.reset();
    EXPECT_EQ(finalizations(), stopped + 1);

    // Still loaded, and started again by the next list.
    auto third = listWith(kHandle);
    EXPECT_EQ(initializations(), started + 1);
}

// The two names fail at different stages: libm.so.6 is a real library that lacks the entry points
// of a plug-in, while the other cannot be opened at all. Neither may leave anything behind in the
// list.
TEST(Externals, RefuseModulesThatAreNoPlugIns)
{
    VxExternalHandlerList list;
    EXPECT_FALSE(list.loadExternal(VxSTR("libm.so.6")));
    EXPECT_FALSE(list.loadExternal(VxSTR("no_such_library.so")));
    EXPECT_TRUE(list.isEmpty());
}

TEST(Externals, FindHandlersByNameInEitherCase)
{
    auto list = listWith(kClassic);
    uint32_t index;
    EXPECT_TRUE(list->lookupHandler(VxNAME("XECHO"), index));
    EXPECT_TRUE(list->hasHandler(VxNAME("xecho"), VxExternalHandlerType::Function));
    // A name belongs to one kind of handler: xEcho is in the table as a function, so asking for a
    // command of that name finds nothing.
    EXPECT_FALSE(list->hasHandler(VxNAME("xEcho"), VxExternalHandlerType::Command));
    EXPECT_FALSE(list->lookupHandler(VxNAME("xNobody"), index));
    // "XVARIABLES" came second and lost its name to the command "xVariables".
    EXPECT_TRUE(list->hasHandler(VxNAME("XVARIABLES"), VxExternalHandlerType::Command));
}

// Loads into the dispatcher's own list instead of a private one, so that a script can reach the
// handler by its plain name. The answer goes into a global, which takeGlobal can still read once
// the fragment has ended. "1|2" also shows which of the two xEcho entries ran, as the other would
// answer "the native twin".
TEST(Externals, ReachTheEngineListAtTheEndOfTheMessagePath)
{
    ASSERT_TRUE(Vxdispatcher->loadExternal(VxStringFromUTF8(kClassic)));
    TestStack stack("on startUp\nend startUp\n");
    ASSERT_TRUE(stack->runScriptFragment(VxSTR("global gEcho\nput xEcho(1, 2) into gEcho")));
    EXPECT_EQ(takeGlobal("gEcho"), "1|2");
    EXPECT_FALSE(Vxdispatcher->loadExternal(VxSTR("no_such_library.so")));
}

// Strings that the engine frees when a call returns cannot be handed out while none is in progress.
TEST(Externals, AnswerFailureToCallbacksOutsideAHandler)
{
    auto list = listWith(kClassic);
    auto callOutside = symbol<CallOutside>(kClassic, "classicSampleCallOutside");
    ASSERT_TRUE(callOutside);
    // These slots answer with text or a display handle. The code is set anew for each slot, so
    // that the outcome of one cannot pass for that of the next.
    for (int slot : {VX_XCB_CONVERT_TO_UTF8, VX_XCB_CONVERT_FROM_UTF8, VX_XCB_EVALUATE, VX_XCB_EVALUATE_UTF8,
                     VX_XCB_GET_VARIABLE, VX_XCB_GET_VARIABLE_UTF8, VX_XCB_GET_DISPLAY_HANDLE}) {
        int code = -1;
        EXPECT_EQ(callOutside(slot, "abc", nullptr, nullptr, &code), nullptr) << slot;
        EXPECT_EQ(code, VX_X_FAILED) << slot;
    }
    int code = -1;
    EXPECT_EQ(callOutside(VX_XCB_CONVERT_TO_UTF8, nullptr, nullptr, nullptr, &code), nullptr);
    // A count of 0 with null buffers is a well-formed request for the number of elements, the same
    // one that xVariables makes. The failure therefore comes from the missing handler and not from
    // the array.
    VxXArray array = {0, nullptr, nullptr};
    callOutside(VX_XCB_GET_ARRAY, "anything", nullptr, &array, &code);
    EXPECT_EQ(code, VX_X_FAILED);
}

// The run loop hands back the pointer given at registration, here the test's own counter.
void countPass(void* passes)
{
    ++*static_cast<int*>(passes);
}

// These services do not depend on a running handler, so they must work from outside one. Results
// come back through the pointer arguments and the code, which is why the returned text is ignored
// throughout.
TEST(Externals, LendModulesAndRunLoopActionsToLibraries)
{
    auto list = listWith(kClassic);
    auto call = symbol<CallOutside>(kClassic, "classicSampleCallOutside");
    ASSERT_TRUE(call);

    int code = -1;
    void* module = nullptr;
    call(VX_XCB_LOAD_MODULE, "libm.so.6", &module, nullptr, &code);
    ASSERT_EQ(code, VX_X_OK);
    void* cosine = nullptr;
    call(VX_XCB_RESOLVE_SYMBOL, module, "cos", &cosine, &code);
    EXPECT_EQ(code, VX_X_OK);
    // The cosine of 0 is exactly 1, so calling the pointer shows that the right function was found
    // and needs no tolerance.
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(cosine)(0), 1.0);
    call(VX_XCB_RESOLVE_SYMBOL, module, "no_such_function", &cosine, &code);
    EXPECT_EQ(code, VX_X_FAILED);
    call(VX_XCB_LOAD_MODULE, "no_such_library.so", &module, nullptr, &code);
    EXPECT_EQ(code, VX_X_FAILED);

    int passes = 0;
    void* action = nullptr;
    // The slots take data pointers, so the function pointer has to be cast. The action keeps the
    // address of the local variable passes and must be removed before the test returns, or a later
    // pass would write to a dead stack frame.
    call(VX_XCB_ADD_RUNLOOP_ACTION, reinterpret_cast<const void*>(&countPass), &passes, &action, &code);
    ASSERT_EQ(code, VX_X_OK);
    std::ignore = Vxscreen->wait(0.01, false, false);
    EXPECT_GT(passes, 0);
    call(VX_XCB_REMOVE_RUNLOOP_ACTION, action, nullptr, nullptr, &code);
    // The count is taken after the removal, so passes made during the first wait do not matter.
    // The second wait gives a leftover action the chance to show itself.
    const int counted = passes;
    std::ignore = Vxscreen->wait(0.01, false, false);
    EXPECT_EQ(passes, counted);

    // No stack owns a window that is not one.
    VxXRectangle rectangle = {1, 2, 3, 4};
    // The address of passes stands in for a window: it is a valid pointer, but belongs to no
    // stack.
    call(VX_XCB_STACK_TO_WINDOW_RECT, &passes, &rectangle, nullptr, &code);
    EXPECT_EQ(code, VX_X_FAILED);
}

// The interface pointer is the one the library stored in VxExternalInitialize, so the list has to
// stay alive while it is used. Queries that can give a neutral answer succeed here, while those
// that need a handler's context fail.
TEST(Externals, AnswerEmptyOrFailureToEntriesOutsideAHandler)
{
    auto list = listWith(kHandle);
    auto interface = symbol<const VxExternalInterface*()>(kHandle, "handleSampleInterface");
    ASSERT_TRUE(interface && interface());
    const VxExternalInterface& engine = *interface();

    VxExternalVariableRef it = nullptr;
    // Asking for "it" without a handler still yields a usable handle, bound to an empty variable,
    // so a library need not treat the case apart.
    ASSERT_EQ(engine.ContextQuery(VX_EXTERNAL_CONTEXT_IT, 0, &it), 0u);
    bool empty = false;
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(engine.VariableQuery(it, VX_EXTERNAL_QUERY_IS_EMPTY, &empty), 0u);
    EXPECT_TRUE(empty);

    char delimiter = 'x';
    EXPECT_EQ(engine.ContextQueryDelimiter(VX_EXTERNAL_CONTEXT_ITEM_DELIMITER, &delimiter),
              uint32_t(VX_EXTERNAL_ERROR_INVALID_CONTEXT_QUERY));
    EXPECT_EQ(engine.ContextExecute("put 1 into x", 0, nullptr, 0), uint32_t(VX_EXTERNAL_ERROR_FAILED));
    VxExternalVariableRef value = nullptr;
    ASSERT_EQ(engine.VariableCreate(&value), 0u);
    EXPECT_EQ(engine.ContextEvaluate("1", 0, nullptr, 0, value), uint32_t(VX_EXTERNAL_ERROR_FAILED));
    // The missing result variable is reported ahead of the missing handler: the same call with a
    // variable gives VX_EXTERNAL_ERROR_FAILED.
    EXPECT_EQ(engine.ContextEvaluate("1", 0, nullptr, 0, nullptr), uint32_t(VX_EXTERNAL_ERROR_NO_PROPERTY_VALUE));

    // A character of empty text is 0, not what lies beyond it.
    char first = 'x';
    EXPECT_EQ(engine.VariableFetch(value, VX_EXTERNAL_VALUE_CHAR, &first), 0u);
    EXPECT_EQ(first, '\0');
    EXPECT_EQ(engine.VariableRelease(value), 0u);
}

// Conversions

struct RealCase {
    const char* text;
    uint32_t options;
    // 0 means success, here and in every other check of a VxExternalError.
    VxExternalError error;
    // Compared only when error is 0; the rows that fail carry a 0 that nobody reads.
    double value;
};

// With octal conversion a leading zero selects base 8, so "010" is 1 * 8 + 0 = 8, and "0.5" fails
// because a point is no octal digit. Spaces around a number are skipped, but a lone sign or
// trailing letters make the text no number.
TEST(ExternalConversions, ReadTextAsAReal)
{
    const RealCase cases[] = {
        {"1e3", 0, 0, 1000},
        {"0x10", 0, 0, 16},
        {"-0x10", 0, 0, -16},
        {"010", VX_EXTERNAL_OPTION_CONVERT_OCTAL, 0, 8},
        {"010", VX_EXTERNAL_OPTION_NO_OCTAL, 0, 10},
        {"0.5", VX_EXTERNAL_OPTION_CONVERT_OCTAL, VX_EXTERNAL_ERROR_NOT_A_NUMBER, 0},
        {"  2.5  ", 0, 0, 2.5},
        {"", 0, VX_EXTERNAL_ERROR_NOT_A_NUMBER, 0},
        {"-", 0, VX_EXTERNAL_ERROR_NOT_A_NUMBER, 0},
        {"1.5x", 0, VX_EXTERNAL_ERROR_NOT_A_NUMBER, 0},
    };
    for (const RealCase& test : cases) {
        double value = 0;
        EXPECT_EQ(VxExternalStringToReal({test.options}, VxStringFromUTF8(test.text), value), test.error) << test.text;
        if (test.error == 0) {
            EXPECT_EQ(value, test.value) << test.text;
        }
    }
    // A long number followed by rubbish is no number, however far the rubbish lies.
    double value = 0;
    // 500 ones are also far beyond the largest double, about 1.8e308. The rubbish must still win:
    // the answer is neither infinity nor an overflow, and a reader that looked at just the first
    // part of the text would miss the "x".
    EXPECT_EQ(VxExternalStringToReal({0}, VxStringFromUTF8(std::string(500, '1') + "x"), value),
              uint32_t(VX_EXTERNAL_ERROR_NOT_A_NUMBER));
}

// Signed and unsigned results share one 32-bit pattern, so -2147483648 is expected as 0x80000000.
// Without the signed option a minus sign is an overflow even for "-0". "0x" without digits counts
// as 0, and "017" is 1 * 8 + 7 = 15 in octal but 17 without it.
TEST(ExternalConversions, ReadTextAsAnInteger)
{
    constexpr uint32_t kNotANumber = VX_EXTERNAL_ERROR_NOT_A_NUMBER, kNotAnInteger = VX_EXTERNAL_ERROR_NOT_AN_INTEGER,
                       kOverflow = VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW;
    const struct {
        const char* text;
        uint32_t options;
        uint32_t error;
        // The default lets rows that expect an error leave the bits out.
        uint32_t bits = 0;
    } cases[] = {
        {" 42 ", 0, 0, 42},
        {"42abc", 0, kNotANumber},
        {"4.0", 0, 0, 4},
        {"4.5", 0, kNotAnInteger},
        {".", 0, kNotANumber},
        {"0x1A", 0, 0, 26},
        {"0x", 0, 0, 0},
        {"-2147483648", VX_EXTERNAL_OPTION_SIGNED, 0, 0x80000000u},
        {"2147483648", VX_EXTERNAL_OPTION_SIGNED, kOverflow},
        {"-0", 0, kOverflow},
        {"+", 0, kNotANumber},
        {"   ", 0, kNotANumber},
        {"017", VX_EXTERNAL_OPTION_CONVERT_OCTAL, 0, 15},
        {"017", VX_EXTERNAL_OPTION_NO_OCTAL, 0, 17},
    };
    for (const auto& row : cases) {
        uint32_t bits = 0;
        EXPECT_EQ(VxExternalStringToInteger({row.options}, VxStringFromUTF8(row.text), bits), row.error) << row.text;
        if (row.error == 0) {
            EXPECT_EQ(bits, row.bits) << row.text;
        }
    }
}

// Doubles between 2 and 4 lie 2^-51 apart, about 4.4e-16, so the first two inputs are the direct
// neighbours of 3 and must both round to it, while 2.5 is refused. The limits are 2^32 - 1
// unsigned and 2^31 - 1 signed, so 2147483648.0 is one too many for a signed result. NaN counts as
// an overflow.
TEST(ExternalConversions, TurnNumbersIntoIntegers)
{
    uint32_t bits = 0;
    const VxExternalOptions isSigned{VX_EXTERNAL_OPTION_SIGNED};
    EXPECT_EQ(VxExternalNumberToInteger(isSigned, 3.0000000000000004, bits), 0u);
    EXPECT_EQ(bits, 3u);
    EXPECT_EQ(VxExternalNumberToInteger(isSigned, 2.9999999999999996, bits), 0u);
    EXPECT_EQ(bits, 3u);
    EXPECT_EQ(VxExternalNumberToInteger(isSigned, 2.5, bits), uint32_t(VX_EXTERNAL_ERROR_NOT_AN_INTEGER));
    EXPECT_EQ(VxExternalNumberToInteger({0}, -1, bits), uint32_t(VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW));
    EXPECT_EQ(VxExternalNumberToInteger({0}, 4294967295.0, bits), 0u);
    EXPECT_EQ(VxExternalNumberToInteger(isSigned, 2147483648.0, bits), uint32_t(VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW));
    EXPECT_EQ(VxExternalNumberToInteger(isSigned, NAN, bits), uint32_t(VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW));
    EXPECT_EQ(VxExternalStringToInteger({0}, VxSTR("-0"), bits), uint32_t(VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW));
    EXPECT_EQ(VxExternalStringToInteger({0}, VxSTR("4294967296"), bits), uint32_t(VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW));
}

// Values pass by address in both directions, and the option word says what the address points to:
// a number, a char pointer, or a pointer and length pair. One variable is used throughout, and
// each store replaces what it held, whatever the type.
TEST(ExternalConversions, AppendAndFetchText)
{
    VxExternalTemporaryVariable variable(VxSTR("abc"));
    const int32_t five = 5;
    EXPECT_EQ(variable.append({VX_EXTERNAL_VALUE_INTEGER}, &five), 0u);
    VxOwnedString text;
    ASSERT_EQ(variable.convertToString({0}, text), 0u);
    EXPECT_EQ(VxStringConvertToUTF8(text), "abc5");

    const double tenth = 0.1;
    ASSERT_EQ(variable.store({VX_EXTERNAL_VALUE_REAL}, &tenth), 0u);
    const char* general = nullptr;
    ASSERT_EQ(variable.fetch({VX_EXTERNAL_VALUE_C_STRING | VX_EXTERNAL_OPTION_NUMBER_FORMAT_GENERAL}, &general), 0u);
    EXPECT_STREQ(general, "0.1");

    // Each native fetch replaces the text that the one before handed out.
    ASSERT_EQ(variable.store({VX_EXTERNAL_VALUE_C_DATA}, &(const VxExternalString&)VxExternalString{"a\0b", 3}), 0u);
    const char* withNul = "x";
    EXPECT_EQ(variable.fetch({VX_EXTERNAL_VALUE_C_STRING}, &withNul), uint32_t(VX_EXTERNAL_ERROR_NOT_A_C_STRING));

    char* utf8 = nullptr;
    // The byte 8E is e acute in the native set and becomes the two bytes C3 A9 in UTF-8.
    ASSERT_EQ(variable.store({VX_EXTERNAL_VALUE_C_STRING}, &(const char* const&)"caf\x8E"), 0u);
    ASSERT_EQ(variable.fetch({VX_EXTERNAL_VALUE_UTF8_STRING}, &utf8), 0u);
    EXPECT_STREQ(utf8, "caf\xC3\xA9");
    // Text fetched as UTF-8 belongs to the caller, unlike the native text above, which stays with
    // the variable.
    std::free(utf8);

    VxOwnedArray array;
    ASSERT_TRUE(VxArrayCreateMutable(array.out()));
    ASSERT_TRUE(variable.setValueRef(array));
    EXPECT_EQ(variable.append({VX_EXTERNAL_VALUE_INTEGER}, &five), uint32_t(VX_EXTERNAL_ERROR_NOT_A_STRING));
    EXPECT_EQ(variable.fetch({VX_EXTERNAL_VALUE_UTF8_STRING}, &utf8), uint32_t(VX_EXTERNAL_ERROR_NOT_A_STRING));
}

} // namespace
