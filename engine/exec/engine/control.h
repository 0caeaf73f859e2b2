// The operations by which a script waits, quits, checks itself, and locks messages and errors.

#pragma once

#include "engine/script/error_codes.h"
#include "engine/script/function_id.h"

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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecAssert>{"Engine.Assert",
                                                                    VxExecArityOf(&VxEngineExecAssert)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecLockErrors>{"Engine.LockErrors",
                                                                        VxExecArityOf(&VxEngineExecLockErrors)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecLockMessages>{"Engine.LockMessages",
                                                                          VxExecArityOf(&VxEngineExecLockMessages)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecQuit>{"Engine.Quit", VxExecArityOf(&VxEngineExecQuit)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecUnlockErrors>{"Engine.UnlockErrors",
                                                                          VxExecArityOf(&VxEngineExecUnlockErrors)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecUnlockMessages>{"Engine.UnlockMessages",
                                                                            VxExecArityOf(&VxEngineExecUnlockMessages)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecWaitFor>{"Engine.WaitFor",
                                                                     VxExecArityOf(&VxEngineExecWaitFor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecWaitUntil>{"Engine.WaitUntil",
                                                                       VxExecArityOf(&VxEngineExecWaitUntil)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineExecWaitWhile>{"Engine.WaitWhile",
                                                                       VxExecArityOf(&VxEngineExecWaitWhile)};
