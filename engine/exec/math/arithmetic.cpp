/*
 * Applies the number operators to arrays, and computes powers. Each array form names its number
 * operation, and one of two shared loops does the work: one pairs every element with the same
 * number, the other pairs elements of two arrays by key. Both build a separate array and hand it
 * over at the end, so an error on the way leaves the caller's result as it was.
 */
#include "engine/exec/math/arithmetic.h"

#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/number.h"

namespace VxExecErrors {
// One code for each operator, used where two arrays do not fit together. The forms with a number
// have no such case.
constexpr VxExecError AddArrayMismatch{8};
constexpr VxExecError DivArrayMismatch{147};
constexpr VxExecError SubtractArrayMismatch{311};
constexpr VxExecError MultiplyArrayMismatch{332};
constexpr VxExecError DivideArrayMismatch{374};
constexpr VxExecError ModArrayMismatch{593};
constexpr VxExecError WrapArrayMismatch{642};
} // namespace VxExecErrors

namespace {

using NumberOperation = void (*)(VxExecutionContext&, double, double, double&);

// False if either the number cannot be created or the array cannot take it.
bool storeNumber(VxArrayRef array, bool exactKeys, VxArrayKey key, double value)
{
    VxOwnedNumber number;
    return VxNumberCreateWithReal(value, number.out()) && VxArrayStoreValue(array, exactKeys, key, number);
}

void combineWithNumber(VxExecutionContext& context, NumberOperation operation, VxArrayRef left, double right,
                       VxOwnedArray& result)
{
    // Starts out empty, because every key of `left` is stored anew. If `left` has no elements, the
    // operation never runs, so even a division by 0 gives an empty array.
    VxOwnedArray combined;
    if (!VxArrayCreateMutable(combined.out()))
        return context.setError();

    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(left, cursor, key, element);) {
        double number;
        if (!context.convertToReal(element, number))
            return context.setError();
        // `number` may be operand and result at once, since the operands are passed by value.
        operation(context, number, right, number);
        // The error must be tested before storing: an operation that throws leaves `number` alone,
        // so 6 divided by 0 would be stored as 6.
        if (context.hasError() || !storeNumber(combined, context.caseSensitive(), key, number))
            return context.setError();
    }
    if (!VxArrayCopy(combined, result.out()))
        context.setError();
}

void combineWithArray(VxExecutionContext& context, NumberOperation operation, VxExecError mismatch, VxArrayRef left,
                      VxArrayRef right, VxOwnedArray& result)
{
    // An empty `left` answers empty without a look at the keys of `right`.
    if (VxArrayIsEmpty(left)) {
        result = VxRetained(kVxEmptyArray);
        return;
    }
    // Starts as a copy of `left`, which keeps the elements that have no partner: a=1, b=2 plus
    // a=10 gives a=11, b=2.
    VxOwnedArray combined;
    if (!VxArrayMutableCopy(left, combined.out()))
        return context.setError();

    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(right, cursor, key, element);) {
        // Looked up in `left`, not in `combined`, so that no result stored earlier becomes an
        // operand.
        const VxValueRef partner = VxArrayFindValue(left, context.caseSensitive(), key);
        double number, operand;
        // A key missing from `left` and an element that is not a number, on either side, are the
        // same mismatch.
        if (partner == nullptr || !context.convertToReal(partner, number) || !context.convertToReal(element, operand))
            return context.throwError(mismatch);
        operation(context, number, operand, number);
        // The operation has thrown its own error, which stays: dividing by an element of 0 reports
        // the division by zero, not a mismatch.
        if (context.hasError())
            return;
        if (!storeNumber(combined, context.caseSensitive(), key, number))
            return context.throwError(mismatch);
    }
    if (!VxArrayCopy(combined, result.out()))
        context.setError();
}

} // namespace

void VxMathThrow(VxExecutionContext& context, VxExecError error)
{
    context.throwError(error);
}

VxExecError VxMathPower(double base, double exponent, double& result)
{
    const double power = std::pow(base, exponent);
    // The first test refuses every positive infinity, such as 0 to the power -1, or one that an
    // operand brought in. The second catches what else finite operands can give: a negative
    // infinity from -10 to the power 309, or a NaN from -8 to the power 0.5. Negative infinity
    // cubed passes, because its base was not finite, and an underflow to 0 passes as well.
    if (power == HUGE_VAL || (!std::isfinite(power) && std::isfinite(base) && std::isfinite(exponent)))
        return VxExecErrors::PowerOutOfRange;
    result = power;
    return VxExecError::None;
}

void VxMathEvalPower(VxExecutionContext& context, double base, double exponent, double& result)
{
    VxMathEvalOrThrow<VxMathPower>(context, base, exponent, result);
}

void VxMathEvalAddNumberToArray(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    combineWithNumber(context, VxMathEvalAddNumberToNumber, left, right, result);
}

void VxMathEvalAddArrayToArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result)
{
    combineWithArray(context, VxMathEvalAddNumberToNumber, VxExecErrors::AddArrayMismatch, left, right, result);
}

void VxMathEvalSubtractNumberFromArray(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    // The element is the left operand: 5 in the array and 3 as the number give 2.
    combineWithNumber(context, VxMathEvalSubtractNumberFromNumber, left, right, result);
}

void VxMathEvalSubtractArrayFromArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right,
                                      VxOwnedArray& result)
{
    combineWithArray(context, VxMathEvalSubtractNumberFromNumber, VxExecErrors::SubtractArrayMismatch, left, right,
                     result);
}

void VxMathEvalMultiplyArrayByNumber(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    combineWithNumber(context, VxMathEvalMultiplyNumberByNumber, left, right, result);
}

void VxMathEvalMultiplyArrayByArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right,
                                    VxOwnedArray& result)
{
    // Multiplies element by element under equal keys; this is no matrix product.
    combineWithArray(context, VxMathEvalMultiplyNumberByNumber, VxExecErrors::MultiplyArrayMismatch, left, right,
                     result);
}

void VxMathEvalDivideArrayByNumber(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    combineWithNumber(context, VxMathEvalDivideNumberByNumber, left, right, result);
}

void VxMathEvalDivideArrayByArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result)
{
    combineWithArray(context, VxMathEvalDivideNumberByNumber, VxExecErrors::DivideArrayMismatch, left, right, result);
}

void VxMathEvalDivArrayByNumber(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    // The quotient is cut towards zero, so an element of -7 by 2 gives -3.
    combineWithNumber(context, VxMathEvalDiv, left, right, result);
}

void VxMathEvalDivArrayByArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result)
{
    combineWithArray(context, VxMathEvalDiv, VxExecErrors::DivArrayMismatch, left, right, result);
}

void VxMathEvalModArrayByNumber(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    // The remainder keeps the sign of the element, so -7 by 2 gives -1.
    combineWithNumber(context, VxMathEvalMod, left, right, result);
}

void VxMathEvalModArrayByArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result)
{
    combineWithArray(context, VxMathEvalMod, VxExecErrors::ModArrayMismatch, left, right, result);
}

void VxMathEvalWrapArrayByNumber(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result)
{
    combineWithNumber(context, VxMathEvalWrap, left, right, result);
}

void VxMathEvalWrapArrayByArray(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result)
{
    // As with the other divisors, an element of 0 in `right` throws the operator's own error, here
    // WrapByZero.
    combineWithArray(context, VxMathEvalWrap, VxExecErrors::WrapArrayMismatch, left, right, result);
}
