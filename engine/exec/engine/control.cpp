/*
 * Runs a script's waits, its quit requests, its assertions and its message and error locks. Waits
 * go through the screen device and check finished sounds first; a wait on a condition alternates
 * between evaluating it and waiting briefly. Assertions compare an outcome with the expected one
 * and message the running object when they differ. The locks are plain global flags, so one unlock
 * undoes any number of locks.
 */
#include "engine/exec/engine/control.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/global_names.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/media/sound_playback.h"
#include "engine/objects/object.h"
#include "engine/program/run_loop.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

constexpr double kTicksPerSecond = 60;
constexpr double kConditionInterval = 0.25;

// The condition is tested before the first wait, so one that already holds costs no delay. After
// that it is tested again at least every quarter of a second, unless handling a message takes
// longer.
void waitForCondition(VxExecutionContext& context, VxExpression& condition, bool wanted, bool withMessages)
{
    for (;;) {
        VxSoundCheckPlaybackFinished();
        bool holds;
        // A failed evaluation ends the wait too, and then `holds` is never read.
        if (!context.evalExprAsBool(condition, VxExecErrors::WaitOperand, holds) || holds == wanted)
            return;
        if (Vxscreen->wait(kConditionInterval, withMessages, true))
            return context.throwError(VxExecErrors::WaitAborted);
    }
}

void reportFailedAssertion(VxExecutionContext& context)
{
    // Clears the list even when there is no object to tell, so an expected failure leaves nothing
    // behind.
    Vxexecerrors.clear();
    VxObject* object = context.object();
    if (!object)
        return;
    const VxArgument arguments[] = {
        VxArgument(VxRunningHandlerName(context)),
        VxArgument(static_cast<double>(context.line())),
        VxArgument(static_cast<double>(context.column())),
        VxArgument(VxExecValue(object->getLongId())),
    };
    object->sendMessage(VxNames::AssertError, arguments);
}

} // namespace

double VxDurationInSeconds(double duration, VxFunctionId unit)
{
    // For example, 90 ticks and 1500 milliseconds both give 1.5, while 1.5 with None comes back
    // unchanged.
    if (unit == VxFunctionId::Ticks)
        return duration / kTicksPerSecond;
    return unit == VxFunctionId::Milliseconds ? duration / 1000 : duration;
}

void VxEngineExecWaitFor(VxExecutionContext& context, double duration, VxFunctionId unit, bool withMessages)
{
    VxSoundCheckPlaybackFinished();
    const bool isForEvent = unit == VxFunctionId::None;
    const bool aborted = Vxscreen->wait(VxDurationInSeconds(duration, unit), withMessages, isForEvent && withMessages);
    // Vxabortscript counts only for a wait for an event; a timed wait relies on what the device
    // returns.
    if (aborted || (isForEvent && Vxabortscript))
        context.throwError(VxExecErrors::WaitAborted);
}

void VxEngineExecWaitUntil(VxExecutionContext& context, VxExpression& condition, bool withMessages)
{
    waitForCondition(context, condition, true, withMessages);
}

void VxEngineExecWaitWhile(VxExecutionContext& context, VxExpression& condition, bool withMessages)
{
    waitForCondition(context, condition, false, withMessages);
}

void VxEngineExecQuit(VxExecutionContext&, int32_t exitCode)
{
    VxEngineHandleQuitRequest(exitCode);
}

void VxEngineExecAssert(VxExecutionContext& context, VxAssertKind kind, bool wasEvaluated, bool value)
{
    const bool checksValue = kind == VxAssertKind::True || kind == VxAssertKind::False;
    // A check of a value that could not be evaluated is an error of the script, not a failed
    // assertion, so no message is sent.
    if (checksValue && !wasEvaluated)
        return context.setError();

    // For example, False with a false value compares false with false and passes. Failure passes
    // in the same way when the evaluation failed.
    const bool passes =
        checksValue ? value == (kind == VxAssertKind::True) : wasEvaluated == (kind == VxAssertKind::Success);
    if (!passes)
        reportFailedAssertion(context);
    else if (!wasEvaluated)
        Vxexecerrors.clear(); // The expected failure must not show up in a later, real one.
}

void VxEngineExecLockErrors(VxExecutionContext& context)
{
    Vxlockerrors = true;
    Vxerrorlockobject = context.object();
}

void VxEngineExecUnlockErrors(VxExecutionContext&)
{
    Vxlockerrors = false;
}

void VxEngineExecLockMessages(VxExecutionContext&)
{
    Vxlockmessages = true;
}

void VxEngineExecUnlockMessages(VxExecutionContext&)
{
    Vxlockmessages = false;
}
