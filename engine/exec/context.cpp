// The context's "it".

#include "engine/exec/context.h"

#include "foundation/string.h"

void VxExecutionContext::setItToValue(VxValueRef value)
{
    setItToExecValue(VxExecValue(VxRetained(value)));
}

void VxExecutionContext::setItToEmpty()
{
    setItToValue(kVxEmptyString);
}
