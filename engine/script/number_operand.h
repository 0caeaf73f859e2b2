// For nodes that answer evalNumber from a value that is kept elsewhere, such as a variable's.

#pragma once

#include "engine/exec/exec_value.h"
#include "engine/script/expression.h"

double VxConvertToNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other);

// The number that the value reads as; or kVxNoNumber, with the value copied into `other`.
inline double VxNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other)
{
    if (value.isDouble() && VxIsNumber(value.asDouble())) [[likely]]
        return value.asDouble();
    return VxConvertToNumberOrOther(context, value, other);
}
