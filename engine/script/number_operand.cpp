/*
 * Holds the out-of-line halves of the inline readers in the header, which come here when a value
 * is not plainly a number.
 */
#include "engine/script/number_operand.h"

#include "engine/exec/context.h"

double VxNumberOfWrittenValue(const VxExecValue& value)
{
    VxNameRef name = nullptr;
    if (value.kind() == VxExecValueKind::NameRef)
        name = value.asName();
    else if (value.isValueRef() && VxValueGetTypeCode(value.asValue()) == VxValueTypeCode::Name)
        name = static_cast<VxNameRef>(value.asValue());
    double number;
    return name != nullptr && VxStringGetNumericValue(VxNameGetString(name), number) ? number : kVxNoNumber;
}

double VxConvertToNumberOrOther(VxExecutionContext& context, const VxExecValue& value, VxExecValue& other)
{
    if (double number; context.tryConvertToReal(value, number) && VxIsNumber(number))
        return number;
    // The copy lets the caller go on with the value without fetching it again.
    other = value;
    return kVxNoNumber;
}
