// The result as any layer sets it (core/defined_above/result.h): the script's variable that scripts read as "the
// result".

#include "engine/core/defined_above/result.h"

#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "foundation/string.h"

// Most commands clear the result, which is nearly always clear already.
void VxResultSetToEmpty()
{
    if (!Vxresult->isClear())
        Vxresult->clear();
}

void VxResultSetToValue(VxValueRef value)
{
    VxExecutionContext::setTheResultToExecValue(VxExecValue(VxRetained(value)));
}

void VxResultSetToCString(const char* text)
{
    Vxresult->assign(VxExecValue(VxStringFromNative(text ? text : "")));
}

void VxResultSetToNumber(double number)
{
    Vxresult->setNumber(number);
}

bool VxResultIsEmpty()
{
    return Vxresult->value().isEmpty();
}
