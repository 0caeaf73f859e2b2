// For nodes that answer evalNumber from a value that is kept elsewhere, such as a variable's.

#pragma once

#include "engine/core/values/exec_value.h"
#include "engine/script/expression.h"
#include "foundation/name.h"
#include "foundation/number.h"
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
    // An element put into a variable shares the number that the array holds.
    if (value.kind() == VxExecValueKind::NumberRef) {
        if (const double number = VxNumberFetchAsReal(value.asNumber()); VxIsNumber(number))
            return number;
    }
    // A variable that was given a written number holds it as a name, which remembers what it reads as, as text that
    // was read as a number does, such as a loop's piece; a number is kept only where convertOctals plays no part.
    const VxStringRef text = value.kind() == VxExecValueKind::NameRef     ? VxNameGetString(value.asName())
                             : value.kind() == VxExecValueKind::StringRef ? value.asString()
                                                                          : nullptr;
    if (double number; text != nullptr && VxStringGetNumericValue(text, number) && VxIsNumber(number))
        return number;
    return VxConvertToNumberOrOther(context, value, other);
}
