/*
 * Sends one message to another stack by send, call and dispatch while messages are locked, and
 * reads from a global which stack was the default during each.
 */
#include "engine/exec/engine/messages.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, ArriveDespiteTheLockAndOnlyCallKeepsTheDefaultStack)
{
    const TestStack receiver("on note\nglobal gSeen\nput the short name of this stack & space after gSeen\nend note",
                             "To");
    const TestStack sender({}, "From");
    VxExecutionContext context(sender.get());
    const VxScopedValue locked(Vxlockmessages, true);

    VxEngineExecSend(context, VxSTR("note"), receiver.get());
    VxEngineExecCall(context, VxSTR("note"), receiver.get());
    VxEngineExecDispatch(context, VxHandlerKind::Command, VxNAME("note"), receiver.get(), {});

    EXPECT_FALSE(context.hasError());
    // Send and dispatch make the receiver the default while its handler runs, giving "To". Call
    // leaves the sender, giving "From".
    EXPECT_EQ(takeGlobal("gSeen"), "To From To ");
    EXPECT_TRUE(Vxlockmessages);
    EXPECT_EQ(Vxdefaultstack, sender.get());
}

} // namespace
