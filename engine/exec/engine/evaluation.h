// Running text as script: the do command and the value function.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxObject;

// The position is that of the do statement.
void VxEngineExecDo(VxExecutionContext& context, VxStringRef text, uint32_t line, uint32_t column);
// With the variables of the handler that called the running one.
void VxEngineExecDoInCaller(VxExecutionContext& context, VxStringRef text, uint32_t line, uint32_t column);

// An absent or empty text has the empty value.
void VxEngineEvalValue(VxExecutionContext& context, VxStringRef text, VxOwnedValue& value);
void VxEngineEvalValueWithObject(VxExecutionContext& context, VxStringRef text, VxObject& object, VxOwnedValue& value);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineEvalValue, "Engine.Value");
VX_EXEC_METHOD(VxEngineEvalValueWithObject, "Engine.ValueWithObject");
VX_EXEC_METHOD(VxEngineExecDo, "Engine.Do");
VX_EXEC_METHOD(VxEngineExecDoInCaller, "Engine.DoInCaller");
