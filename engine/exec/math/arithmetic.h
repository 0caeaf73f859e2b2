// The arithmetic and bitwise operators, on numbers and element by element on arrays.
//
// The forms on numbers are inline, because they are the inner loop of most scripts. Errors are
// judged from the result: an operation on finite numbers that overflows gives an infinity, while an
// infinity that an operand brought in (a script may write "inf") is passed on; an underflow is 0.
// An operation that throws leaves its result untouched.
#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/util/math_helpers.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cmath>
#include <cstdint>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError DivOverflow{158};
constexpr VxExecError DivByZero{159};
constexpr VxExecError SubtractOverflow{315};
constexpr VxExecError ModByZero{322};
constexpr VxExecError DivideOverflow{378};
constexpr VxExecError DivideByZero{379};
constexpr VxExecError AddOrMultiplyOverflow{396};
constexpr VxExecError PowerOutOfRange{402};
constexpr VxExecError WrapByZero{647};
} // namespace VxExecErrors

// Keeps the throwing out of the inline paths.
[[gnu::cold]] void VxMathThrow(VxExecutionContext& context, VxExecError error);

// The operations on two numbers without a context: each answers the error that it would throw, and sets the result
// only when there is none. Whoever computes numbers without throwing uses these, so that both ways agree.

// Only an overflow makes an infinity of two finite numbers; the test of the operands waits for the rare infinity.
[[gnu::always_inline]] inline bool VxMathOverflowed(double result, double left, double right)
{
    return std::isinf(result) && std::isfinite(left) && std::isfinite(right);
}

inline VxExecError VxMathAdd(double left, double right, double& result)
{
    const double sum = left + right;
    if (VxMathOverflowed(sum, left, right)) [[unlikely]]
        return VxExecErrors::AddOrMultiplyOverflow;
    result = sum;
    return VxExecError::None;
}

// `left` minus `right`.
inline VxExecError VxMathSubtract(double left, double right, double& result)
{
    const double difference = left - right;
    if (VxMathOverflowed(difference, left, right)) [[unlikely]]
        return VxExecErrors::SubtractOverflow;
    result = difference;
    return VxExecError::None;
}

// A positive infinity is refused even when an operand brought it in.
inline VxExecError VxMathMultiply(double left, double right, double& result)
{
    const double product = left * right;
    if (product == HUGE_VAL || VxMathOverflowed(product, left, right)) [[unlikely]]
        return VxExecErrors::AddOrMultiplyOverflow;
    result = product;
    return VxExecError::None;
}

inline VxExecError VxMathDivide(double left, double right, double& result)
{
    if (right == 0)
        return VxExecErrors::DivideByZero;
    const double quotient = left / right;
    if (VxMathOverflowed(quotient, left, right)) [[unlikely]]
        return VxExecErrors::DivideOverflow;
    result = quotient;
    return VxExecError::None;
}

inline VxExecError VxMathDiv(double left, double right, double& result)
{
    if (right == 0)
        return VxExecErrors::DivByZero;
    const double quotient = left / right;
    if (quotient == HUGE_VAL || VxMathOverflowed(quotient, left, right)) [[unlikely]]
        return VxExecErrors::DivOverflow;
    result = std::trunc(quotient);
    return VxExecError::None;
}

// The remainder has the sign of `left`.
inline VxExecError VxMathMod(double left, double right, double& result)
{
    if (right == 0)
        return VxExecErrors::ModByZero;

    // Dividing integers is many times faster than fmod, and nearly all operands are whole.
    constexpr double kExactLimit = 0x1p53;
    if (left > 0 && left < kExactLimit && right > 0 && right < kExactLimit) {
        const auto dividend = static_cast<int64_t>(left);
        const auto divisor = static_cast<int64_t>(right);
        if (static_cast<double>(dividend) == left && static_cast<double>(divisor) == right) {
            result = static_cast<double>(dividend % divisor);
            return VxExecError::None;
        }
    }
    result = std::fmod(left, right);
    return VxExecError::None;
}

inline VxExecError VxMathWrap(double left, double right, double& result)
{
    if (right == 0)
        return VxExecErrors::WrapByZero;
    result = VxUtilWrap(left, right);
    return VxExecError::None;
}

VxExecError VxMathPower(double base, double exponent, double& result);

// Throws what the operation answers.
template<VxExecError (*operation)(double, double, double&)>
[[gnu::always_inline]] inline void VxMathEvalOrThrow(VxExecutionContext& context, double left, double right,
                                                     double& result)
{
    if (const VxExecError error = operation(left, right, result); error != VxExecError::None) [[unlikely]]
        VxMathThrow(context, error);
}

inline void VxMathEvalAddNumberToNumber(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathAdd>(context, left, right, result);
}

// `left` minus `right`.
inline void VxMathEvalSubtractNumberFromNumber(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathSubtract>(context, left, right, result);
}

inline void VxMathEvalMultiplyNumberByNumber(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathMultiply>(context, left, right, result);
}

inline void VxMathEvalDivideNumberByNumber(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathDivide>(context, left, right, result);
}

inline void VxMathEvalDiv(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathDiv>(context, left, right, result);
}

inline void VxMathEvalMod(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathMod>(context, left, right, result);
}

inline void VxMathEvalWrap(VxExecutionContext& context, double left, double right, double& result)
{
    VxMathEvalOrThrow<VxMathWrap>(context, left, right, result);
}

void VxMathEvalPower(VxExecutionContext& context, double base, double exponent, double& result);

inline void VxMathEvalBitwiseAnd(VxExecutionContext&, uint32_t left, uint32_t right, uint32_t& result)
{
    result = left & right;
}

inline void VxMathEvalBitwiseOr(VxExecutionContext&, uint32_t left, uint32_t right, uint32_t& result)
{
    result = left | right;
}

inline void VxMathEvalBitwiseXor(VxExecutionContext&, uint32_t left, uint32_t right, uint32_t& result)
{
    result = left ^ right;
}

inline void VxMathEvalBitwiseNot(VxExecutionContext&, uint32_t operand, uint32_t& result)
{
    result = ~operand;
}

// Every element of the array is the left operand once; the result has the same keys.
using VxArrayNumberOperation = void(VxExecutionContext& context, VxArrayRef left, double right, VxOwnedArray& result);
VxArrayNumberOperation VxMathEvalAddNumberToArray;
VxArrayNumberOperation VxMathEvalSubtractNumberFromArray;
VxArrayNumberOperation VxMathEvalMultiplyArrayByNumber;
VxArrayNumberOperation VxMathEvalDivideArrayByNumber;
VxArrayNumberOperation VxMathEvalDivArrayByNumber;
VxArrayNumberOperation VxMathEvalModArrayByNumber;
VxArrayNumberOperation VxMathEvalWrapArrayByNumber;

// Elements pair up by key. Every key of `right` must be in `left`, whose other elements are kept.
using VxArrayArrayOperation = void(VxExecutionContext& context, VxArrayRef left, VxArrayRef right,
                                   VxOwnedArray& result);
VxArrayArrayOperation VxMathEvalAddArrayToArray;
VxArrayArrayOperation VxMathEvalSubtractArrayFromArray;
VxArrayArrayOperation VxMathEvalMultiplyArrayByArray;
VxArrayArrayOperation VxMathEvalDivideArrayByArray;
VxArrayArrayOperation VxMathEvalDivArrayByArray;
VxArrayArrayOperation VxMathEvalModArrayByArray;
VxArrayArrayOperation VxMathEvalWrapArrayByArray;

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxMathEvalAddArrayToArray, "Math.AddArrayToArray");
VX_EXEC_METHOD(VxMathEvalAddNumberToArray, "Math.AddNumberToArray");
VX_EXEC_METHOD(VxMathEvalAddNumberToNumber, "Math.AddNumberToNumber");
VX_EXEC_METHOD(VxMathEvalBitwiseAnd, "Math.BitwiseAnd");
VX_EXEC_METHOD(VxMathEvalBitwiseNot, "Math.BitwiseNot");
VX_EXEC_METHOD(VxMathEvalBitwiseOr, "Math.BitwiseOr");
VX_EXEC_METHOD(VxMathEvalBitwiseXor, "Math.BitwiseXor");
VX_EXEC_METHOD(VxMathEvalDiv, "Math.Div");
VX_EXEC_METHOD(VxMathEvalDivArrayByArray, "Math.DivArrayByArray");
VX_EXEC_METHOD(VxMathEvalDivArrayByNumber, "Math.DivArrayByNumber");
VX_EXEC_METHOD(VxMathEvalDivideArrayByArray, "Math.DivideArrayByArray");
VX_EXEC_METHOD(VxMathEvalDivideArrayByNumber, "Math.DivideArrayByNumber");
VX_EXEC_METHOD(VxMathEvalDivideNumberByNumber, "Math.DivideNumberByNumber");
VX_EXEC_METHOD(VxMathEvalMod, "Math.Mod");
VX_EXEC_METHOD(VxMathEvalModArrayByArray, "Math.ModArrayByArray");
VX_EXEC_METHOD(VxMathEvalModArrayByNumber, "Math.ModArrayByNumber");
VX_EXEC_METHOD(VxMathEvalMultiplyArrayByArray, "Math.MultiplyArrayByArray");
VX_EXEC_METHOD(VxMathEvalMultiplyArrayByNumber, "Math.MultiplyArrayByNumber");
VX_EXEC_METHOD(VxMathEvalMultiplyNumberByNumber, "Math.MultiplyNumberByNumber");
VX_EXEC_METHOD(VxMathEvalPower, "Math.Power");
VX_EXEC_METHOD(VxMathEvalSubtractArrayFromArray, "Math.SubtractArrayFromArray");
VX_EXEC_METHOD(VxMathEvalSubtractNumberFromArray, "Math.SubtractNumberFromArray");
VX_EXEC_METHOD(VxMathEvalSubtractNumberFromNumber, "Math.SubtractNumberFromNumber");
VX_EXEC_METHOD(VxMathEvalWrap, "Math.Wrap");
VX_EXEC_METHOD(VxMathEvalWrapArrayByArray, "Math.WrapArrayByArray");
VX_EXEC_METHOD(VxMathEvalWrapArrayByNumber, "Math.WrapArrayByNumber");
