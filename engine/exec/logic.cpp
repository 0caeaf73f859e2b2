#include "engine/exec/logic.h"

#include "engine/core/machine_stack.h"
#include "engine/exec/context.h"
#include "engine/exec/exec_errors.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

bool hasElements(const VxExecValue& value)
{
    return value.isArray() && !VxArrayIsEmpty(value.asArray());
}

bool readsAsNumberForEquality(const VxExecutionContext& context, const VxExecValue& value, double& number)
{
    return (value.isNone() || !value.isEmpty()) && context.tryConvertToReal(value, number);
}

bool arraysAreEqual(VxExecutionContext& context, VxArrayRef left, VxArrayRef right)
{
    if (VxArrayGetCount(left) != VxArrayGetCount(right))
        return false;
    if (VxMachineStackExhausted()) {
        context.throwError(VxExecErrors::RecursionLimit);
        return false;
    }

    bool equal = true;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; equal && VxArrayIterate(left, cursor, key, element);) {
        const VxValueRef other = VxArrayFindValue(right, context.caseSensitive(), key);
        if (other == nullptr)
            return false;
        VxLogicEvalIsEqualTo(context, VxExecValue(VxRetained(element)), VxExecValue(VxRetained(other)), equal);
    }
    return equal;
}

bool areEqual(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right)
{
    if (left.isValueRef() && right.isValueRef() && left.asValue() == right.asValue())
        return true;
    if (hasElements(left) || hasElements(right))
        return left.isArray() && right.isArray() && arraysAreEqual(context, left.asArray(), right.asArray());

    // Empty text never reads as a number here, so text that meets it need not be scanned for one.
    const bool leftIsEmpty = left.isEmpty();
    const bool rightIsEmpty = right.isEmpty();
    if (leftIsEmpty != rightIsEmpty && !left.isNone() && !right.isNone())
        return false;
    double leftNumber, rightNumber;
    if (readsAsNumberForEquality(context, left, leftNumber) && readsAsNumberForEquality(context, right, rightNumber))
        return VxLogicNumbersAreEqual(leftNumber, rightNumber);
    if (leftIsEmpty != rightIsEmpty)
        return false;
    if (left.kind() == VxExecValueKind::DataRef && right.kind() == VxExecValueKind::DataRef)
        return VxDataIsEqualTo(left.asData(), right.asData());

    VxOwnedString leftText, rightText;
    return context.convertExecValue(left, leftText) && context.convertExecValue(right, rightText) &&
           VxStringIsEqualTo(leftText, rightText, context.compareOptions());
}

} // namespace

void VxLogicEvalIsEqualTo(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, bool& result)
{
    result = areEqual(context, left, right);
}

void VxLogicEvalCompare(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right, int& order)
{
    double leftNumber, rightNumber;
    VxOwnedString leftText, rightText;
    if (context.tryConvertToReal(left, leftNumber) && context.tryConvertToReal(right, rightNumber))
        order = VxLogicCompareNumbers(leftNumber, rightNumber);
    else if (context.convertExecValue(left, leftText) && context.convertExecValue(right, rightText))
        order = VxStringCompareTo(leftText, rightText, context.compareOptions());
}
