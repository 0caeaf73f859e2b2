// The ways in which code outside the scripts joins in: handler hooks and code modules.

#include <gtest/gtest.h>

#include "engine/core/global_names.h"
#include "engine/exec/handler_hooks.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/code_modules.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

namespace {

// The hooks' lambdas capture nothing, so what they record has to live in a variable of static
// storage.
std::string calls;

template<char mark>
constexpr VxHandlerHook kHook{
    [](VxNameRef name) { return VxNameIsEqualToCaseless(name, VxNAME("hooked")); },
    [](VxNameRef, VxArguments, VxExecStatus& status) {
        calls += mark;
        status = VxExecStatus::Normal;
        return true;
    },
};

// Hook a is registered twice, on both sides of b, so the order is a, b, a. Unregistering a first
// has to drop its newest entry, which leaves b to answer the second message. Were the oldest entry
// dropped instead, the second a would answer again.
TEST(HandlerHooks, TheNewestTakesTheCallsThatItClaims)
{
    for (const VxHandlerHook* hook : {&kHook<'a'>, &kHook<'b'>, &kHook<'a'>})
        VxHookRegister(*hook);
    const TestStack stack("on startUp\nhooked\nend startUp");
    for (const VxHandlerHook* hook : {&kHook<'a'>, &kHook<'b'>, &kHook<'a'>}) {
        stack->sendMessage(VxNames::StartUp);
        VxHookUnregister(*hook);
    }
    EXPECT_EQ(calls, "aba");
    EXPECT_FALSE(VxHookClaimsHandler(VxNAME("hooked")));
}

TEST(CodeModules, AreFoundByNameOrThroughTheMapping)
{
    EXPECT_EQ(VxUtilModuleLoad(""), nullptr);
    EXPECT_EQ(VxUtilModuleLoad("arithmetic"), nullptr);
    // An entry has the form name:library. Both names must then lead to the same module.
    Vxdispatcher->addLibraryMapping(VxSTR("arithmetic:libm.so.6"));
    const VxCodeModule module = VxUtilModuleLoad("arithmetic");
    EXPECT_EQ(module, VxUtilModuleLoad("libm.so.6"));
    EXPECT_NE(VxUtilModuleResolveSymbol(module, "cos"), nullptr);
    EXPECT_EQ(VxUtilModuleResolveSymbol(module, "noSuchSymbol"), nullptr);
}

} // namespace
