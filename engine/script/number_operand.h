// For nodes that answer evalNumber from a value that is kept elsewhere, such as a variable's.

#pragma once

#include "engine/core/values/exec_value.h"
#include "engine/script/expression.h"
#include "foundation/name.h"
#include "foundation/string.h"

double VxConvertToNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other);

// The number that a variable given a written number reads as, holding it as a name; kVxNoNumber for any other value.
// A name is read in line, since recursive handlers pass their written numbers down as the names that they are.
double VxNumberOfWrittenValue(const VxExecValue& value);
[[gnu::always_inline]] inline double VxNumberOfWrittenName(const VxExecValue& value)
{
    if (value.kind() != VxExecValueKind::NameRef) [[unlikely]]
        return VxNumberOfWrittenValue(value);
    double number;
    return VxStringGetNumericValue(VxNameGetString(value.asName()), number) ? number : kVxNoNumber;
}

// The number that the value reads as; or kVxNoNumber, with the value copied into `other`.
inline double VxNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other)
{
    if (value.isDouble() && VxIsNumber(value.asDouble())) [[likely]]
        return value.asDouble();
    // A variable that was given a written number holds it as a name, which remembers what it reads as.
    if (double number; value.kind() == VxExecValueKind::NameRef &&
                       VxStringGetNumericValue(VxNameGetString(value.asName()), number) && VxIsNumber(number))
        return number;
    return VxConvertToNumberOrOther(context, value, other);
}
