// The commands with which scripts talk to one another: send, call, dispatch and cancel.
//
// Each delivers its message even while messages are locked. A null target stands for "me".

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/function_id.h"
#include "engine/core/handler_kind.h"
#include "engine/exec/method_info.h"
#include "engine/exec/variables/arguments.h"
#include "foundation/unicode/text_view.h"
#include "foundation/value.h"

#include <vector>

class VxExecutionContext;
class VxObject;

namespace VxExecErrors {
constexpr VxExecError SendFailed{529};
}

// Splits "name a, b" into a name and arguments. Each argument is evaluated, or else is its own text.
[[nodiscard]] bool VxEngineSplitMessage(VxExecutionContext& context, VxStringRef text, VxOwnedName& name,
                                        VxArgumentList& arguments);

// What a message text splits into where that needs no evaluation, so that a script's written message is split once:
// a name of one word, which a message of arguments has before its first space (false for text that is empty or has a
// space); an argument of written digits alone, which is the name of its digits (false, having added nothing, for any
// other text); a whole text whose arguments are all such digits (false for any other).
[[nodiscard]] bool VxEngineMessageNameOfWord(VxStringRef word, VxOwnedName& name);
[[nodiscard]] bool VxEngineAddWrittenArgument(VxTextView text, VxArgumentList& arguments);
// The argument that the written digits of an index from 0 to 999 give, without the digits.
[[nodiscard]] bool VxEngineAddIndexArgument(int32_t index, VxArgumentList& arguments);
[[nodiscard]] bool VxEngineSplitWrittenMessage(VxStringRef text, VxOwnedName& name, std::vector<VxOwnedName>& words);

// Sends a message already split as VxEngineSplitMessage splits its text: as send does when `isSend`, else as call.
void VxEngineExecSendSplit(VxExecutionContext& context, VxNameRef name, VxArguments arguments, VxObject* target,
                           bool isSend);

// A message that nobody handles is run as a statement. Only send makes the target's stack the default stack.
void VxEngineExecSend(VxExecutionContext& context, VxStringRef text, VxObject* target);
void VxEngineExecCall(VxExecutionContext& context, VxStringRef text, VxObject* target);

// Leaves the id of the pending message in the result. The unit is Milliseconds, Seconds or Ticks.
void VxEngineExecSendInTime(VxExecutionContext& context, VxStringRef text, VxObject* target, double delay,
                            VxFunctionId unit);
void VxEngineExecCancelMessage(VxExecutionContext& context, uint32_t id);

// Leaves "handled", "passed" or "unhandled" in "it".
void VxEngineExecDispatch(VxExecutionContext& context, VxHandlerKind kind, VxNameRef message, VxObject* target,
                          VxArguments arguments);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecCall, "Engine.Call");
VX_EXEC_METHOD(VxEngineExecCancelMessage, "Engine.CancelMessage");
VX_EXEC_METHOD(VxEngineExecDispatch, "Engine.Dispatch");
VX_EXEC_METHOD(VxEngineExecSend, "Engine.Send");
VX_EXEC_METHOD(VxEngineExecSendInTime, "Engine.SendInTime");
