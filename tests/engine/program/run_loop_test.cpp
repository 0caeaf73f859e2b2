/*
 * Steps the engine's run loop by hand and checks what it delivers, when it asks to quit and that a
 * lock set around a wait survives it. Each test queues ping with delayMessage, lets the engine
 * run, then reads the gLog global that the script's handlers wrote.
 */
#include <gtest/gtest.h>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/run_loop.h"
#include "foundation/name.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(RunLoop, EndsOnceNothingIsLeftToRun)
{
    const TestStack stack(R"(
        global gLog
        on ping
           put "ping " after gLog
        end ping
        on shutDown
           put "shutDown" after gLog
        end shutDown)");
    const VxScopedValue base(Vxbasedefaultstack, stack.get());
    const VxScopedValue quit(Vxquit);
    Vxscreen->delayMessage(*stack, VxNAME("ping"));

    // With ping still queued the first pass must not quit; the second finds nothing left, so
    // shutDown is sent and Vxquit set.
    VxEngineRunLoopIteration();
    EXPECT_FALSE(Vxquit);
    VxEngineRunLoopIteration();
    EXPECT_TRUE(Vxquit);
    EXPECT_EQ(takeGlobal("gLog"), "ping shutDown");
}

TEST(RunLoop, APendingMessageNeitherSeesNorDisturbsTheWaitingHandlersLocks)
{
    const TestStack stack("global gLog\non ping\nput 1 into gLog\nend ping");
    const VxScopedValue lock(Vxlockmessages, true);
    Vxscreen->delayMessage(*stack, VxNAME("ping"));
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(takeGlobal("gLog"), "1");
    EXPECT_TRUE(Vxlockmessages);
}

} // namespace
