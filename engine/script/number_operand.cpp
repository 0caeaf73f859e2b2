#include "engine/script/number_operand.h"

#include "engine/exec/context.h"

double VxConvertToNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other)
{
    if (double number; context.tryConvertToReal(value, number) && VxIsNumber(number))
        return number;
    other = value;
    return kVxNoNumber;
}
