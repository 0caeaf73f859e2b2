/*
 * Drives the engine between events and decides when it ends. Each iteration waits, then clears up
 * what the scripts left behind, and once nothing can run any more it sends "shutDown" and sets
 * Vxquit. A quit request reaches the same end from inside a handler, after asking first. Both
 * share shutDownSent, which keeps "shutDown" from being sent twice.
 */
#include "engine/program/run_loop.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/nested_state.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/signals.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/machine_stack.h"
#include "engine/core/settings/system.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/system/sockets/socket.h"
#include "platform/pending_messages.h"

namespace {

// Set as "shutDown" is sent, which happens once: a request that comes while its handler runs does not start another.
bool shutDownSent = false;

void sendShutDown(bool force)
{
    shutDownSent = true;
    VxEngineSendToDefaultCard(VxNames::ShutDown, {}, force);
}

bool anythingCanStillRun()
{
    // One of these is enough: with no stack open, a pending message still keeps the loop going.
    return Vxiconifiedstacks > 0 || !Vxstacks.isEmpty() || !Vxscreen->pendingMessages().isEmpty() || VxSocketsAnyOpen();
}

void endTrace()
{
    if (VxObject* traced = Vxtracedobject.get()) {
        traced->sendMessage(VxNames::TraceDone);
        Vxtracedobject.reset();
    }
}

void destroyQueuedStacks()
{
    if (Vxtodestroy.isEmpty())
        return;
    // Cleared only when stacks are about to go, so an ordinary iteration leaves a tip alone.
    if (Vxtooltip)
        Vxtooltip->clearTip();
    Vxtodestroy.destroyAll();
}

} // namespace

VxExecStatus VxEngineSendToDefaultCard(VxNameRef message, VxArguments arguments, bool force)
{
    if (!Vxdefaultstack)
        return VxExecStatus::NotHandled;
    return Vxdefaultstack->ensureCurrentCard().sendMessage(message, arguments, true, false, force);
}

void VxEngineRunLoopIteration()
{
    VxMachineStackRecordBase();
    // Asked before the wait. Vxquit is set even if the "shutDown" handler opens a new stack.
    if (!anythingCanStillRun()) {
        if (!shutDownSent)
            sendShutDown(true);
        Vxquit = true;
        return;
    }

    Vxscreen->wait(Vxmaxwait, true, true);

    VxUtilStateReset(true);
    VxUtilRunDeferredActions(kVxDeferredRedraw);
    Vxabortscript = false;
    endTrace();
    destroyQueuedStacks();
    VxUtilPurgeScripts();
    VxDispatchPendingSignals();
    // Comes last, since signal handlers may run scripts too: a default stack chosen by a script
    // lasts no longer than the iteration.
    Vxdefaultstack = Vxbasedefaultstack;
}

bool VxEngineIsShuttingDown()
{
    return shutDownSent;
}

VxExecStatus VxEngineHandleQuitRequest(std::optional<int32_t> exitCode)
{
    // A quit in the "shutDown" handler itself only ends it, with the exit code it gives.
    VxExecStatus answer = VxExecStatus::Pass;
    if (!shutDownSent) {
        answer = VxEngineSendToDefaultCard(VxNames::ShutDownRequest);
        // NotHandled counts as consent, so with no default stack the quit is granted.
        if (answer != VxExecStatus::Pass && answer != VxExecStatus::NotHandled)
            return answer;
    }
    // Set before "shutDown" is sent, so that its handler can override it: after a quit with 3, a
    // quit with 5 in that handler leaves 5.
    Vxexitcode = exitCode.value_or(Vxexitcode);
    // The request's handler may have quit itself.
    if (!shutDownSent)
        sendShutDown(false);

    Vxquit = true;
    Vxexittop = true;
    Vxtracestack.reset();
    Vxtraceabort = true;
    Vxtracereturn = true;
    return answer;
}
