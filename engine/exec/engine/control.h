// The operations by which a script waits, quits, checks itself, and locks messages and errors.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/function_id.h"

#include "engine/exec/method_info.h"
#include <cstdint>

class VxExecutionContext;
class VxExpression;

namespace VxExecErrors {
constexpr VxExecError WaitAborted{624};
constexpr VxExecError WaitOperand{625};
} // namespace VxExecErrors

// The unit is Ticks, Milliseconds or Seconds. With None the duration, in seconds, only limits a wait for an event.
void VxEngineExecWaitFor(VxExecutionContext& context, double duration, VxFunctionId unit, bool withMessages);
void VxEngineExecWaitUntil(VxExecutionContext& context, VxExpression& condition, bool withMessages);
void VxEngineExecWaitWhile(VxExecutionContext& context, VxExpression& condition, bool withMessages);

// A duration in Ticks or Milliseconds, converted; any other unit is seconds already.
double VxDurationInSeconds(double duration, VxFunctionId unit);

void VxEngineExecQuit(VxExecutionContext& context, int32_t exitCode);

enum class VxAssertKind : uint8_t { True, False, Success, Failure };

// A check that fails sends "assertError" to the running object.
void VxEngineExecAssert(VxExecutionContext& context, VxAssertKind kind, bool wasEvaluated, bool value);

// Locks do not nest.
void VxEngineExecLockErrors(VxExecutionContext& context);
void VxEngineExecUnlockErrors(VxExecutionContext& context);
void VxEngineExecLockMessages(VxExecutionContext& context);
void VxEngineExecUnlockMessages(VxExecutionContext& context);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecAssert, "Engine.Assert");
VX_EXEC_METHOD(VxEngineExecLockErrors, "Engine.LockErrors");
VX_EXEC_METHOD(VxEngineExecLockMessages, "Engine.LockMessages");
VX_EXEC_METHOD(VxEngineExecQuit, "Engine.Quit");
VX_EXEC_METHOD(VxEngineExecUnlockErrors, "Engine.UnlockErrors");
VX_EXEC_METHOD(VxEngineExecUnlockMessages, "Engine.UnlockMessages");
VX_EXEC_METHOD(VxEngineExecWaitFor, "Engine.WaitFor");
VX_EXEC_METHOD(VxEngineExecWaitUntil, "Engine.WaitUntil");
VX_EXEC_METHOD(VxEngineExecWaitWhile, "Engine.WaitWhile");
