// The arithmetic and bitwise operators, on numbers and element by element on arrays.
//
// The forms on numbers are inline, because they are the inner loop of most scripts. Errors are
// judged from the result: a sum or a quotient that overflows is an infinity, and an underflow is 0.
// An operation that throws leaves its result untouched.
#pragma once

#include "engine/kernel/util/math_helpers.h"
#include "engine/script/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cmath>
#include <cstdint>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError DivOverflow{158};
constexpr VxExecError DivByZero{159};
constexpr VxExecError ModByZero{322};
constexpr VxExecError DivideByZero{379};
constexpr VxExecError MultiplyOverflow{396};
constexpr VxExecError PowerOutOfRange{402};
constexpr VxExecError WrapByZero{647};
} // namespace VxExecErrors

// Keeps the throwing out of the inline paths.
[[gnu::cold]] void VxMathThrow(VxExecutionContext& context, VxExecError error);

inline void VxMathEvalAddNumberToNumber(VxExecutionContext&, double left, double right, double& result)
{
    result = left + right;
}

// `left` minus `right`.
inline void VxMathEvalSubtractNumberFromNumber(VxExecutionContext&, double left, double right, double& result)
{
    result = left - right;
}

inline void VxMathEvalMultiplyNumberByNumber(VxExecutionContext& context, double left, double right, double& result)
{
    const double product = left * right;
    if (product == HUGE_VAL)
        return VxMathThrow(context, VxExecErrors::MultiplyOverflow);
    result = product;
}

inline void VxMathEvalDivideNumberByNumber(VxExecutionContext& context, double left, double right, double& result)
{
    if (right == 0)
        return VxMathThrow(context, VxExecErrors::DivideByZero);
    result = left / right;
}

inline void VxMathEvalDiv(VxExecutionContext& context, double left, double right, double& result)
{
    if (right == 0)
        return VxMathThrow(context, VxExecErrors::DivByZero);
    const double quotient = left / right;
    if (quotient == HUGE_VAL)
        return VxMathThrow(context, VxExecErrors::DivOverflow);
    result = std::trunc(quotient);
}

// The remainder has the sign of `left`.
inline void VxMathEvalMod(VxExecutionContext& context, double left, double right, double& result)
{
    if (right == 0)
        return VxMathThrow(context, VxExecErrors::ModByZero);

    // Dividing integers is many times faster than fmod, and nearly all operands are whole.
    constexpr double kExactLimit = 0x1p53;
    if (left > 0 && left < kExactLimit && right > 0 && right < kExactLimit) {
        const auto dividend = static_cast<int64_t>(left);
        const auto divisor = static_cast<int64_t>(right);
        if (static_cast<double>(dividend) == left && static_cast<double>(divisor) == right) {
            result = static_cast<double>(dividend % divisor);
            return;
        }
    }
    result = std::fmod(left, right);
}

inline void VxMathEvalWrap(VxExecutionContext& context, double left, double right, double& result)
{
    if (right == 0)
        return VxMathThrow(context, VxExecErrors::WrapByZero);
    result = VxUtilWrap(left, right);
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAddArrayToArray>{"Math.AddArrayToArray",
                                                                           VxExecArityOf(&VxMathEvalAddArrayToArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAddNumberToArray>{"Math.AddNumberToArray",
                                                                            VxExecArityOf(&VxMathEvalAddNumberToArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalAddNumberToNumber>{
    "Math.AddNumberToNumber", VxExecArityOf(&VxMathEvalAddNumberToNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalBitwiseAnd>{"Math.BitwiseAnd",
                                                                      VxExecArityOf(&VxMathEvalBitwiseAnd)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalBitwiseNot>{"Math.BitwiseNot",
                                                                      VxExecArityOf(&VxMathEvalBitwiseNot)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalBitwiseOr>{"Math.BitwiseOr",
                                                                     VxExecArityOf(&VxMathEvalBitwiseOr)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalBitwiseXor>{"Math.BitwiseXor",
                                                                      VxExecArityOf(&VxMathEvalBitwiseXor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDiv>{"Math.Div", VxExecArityOf(&VxMathEvalDiv)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDivArrayByArray>{"Math.DivArrayByArray",
                                                                           VxExecArityOf(&VxMathEvalDivArrayByArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDivArrayByNumber>{"Math.DivArrayByNumber",
                                                                            VxExecArityOf(&VxMathEvalDivArrayByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDivideArrayByArray>{
    "Math.DivideArrayByArray", VxExecArityOf(&VxMathEvalDivideArrayByArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDivideArrayByNumber>{
    "Math.DivideArrayByNumber", VxExecArityOf(&VxMathEvalDivideArrayByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalDivideNumberByNumber>{
    "Math.DivideNumberByNumber", VxExecArityOf(&VxMathEvalDivideNumberByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMod>{"Math.Mod", VxExecArityOf(&VxMathEvalMod)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalModArrayByArray>{"Math.ModArrayByArray",
                                                                           VxExecArityOf(&VxMathEvalModArrayByArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalModArrayByNumber>{"Math.ModArrayByNumber",
                                                                            VxExecArityOf(&VxMathEvalModArrayByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMultiplyArrayByArray>{
    "Math.MultiplyArrayByArray", VxExecArityOf(&VxMathEvalMultiplyArrayByArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMultiplyArrayByNumber>{
    "Math.MultiplyArrayByNumber", VxExecArityOf(&VxMathEvalMultiplyArrayByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalMultiplyNumberByNumber>{
    "Math.MultiplyNumberByNumber", VxExecArityOf(&VxMathEvalMultiplyNumberByNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalPower>{"Math.Power", VxExecArityOf(&VxMathEvalPower)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSubtractArrayFromArray>{
    "Math.SubtractArrayFromArray", VxExecArityOf(&VxMathEvalSubtractArrayFromArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSubtractNumberFromArray>{
    "Math.SubtractNumberFromArray", VxExecArityOf(&VxMathEvalSubtractNumberFromArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalSubtractNumberFromNumber>{
    "Math.SubtractNumberFromNumber", VxExecArityOf(&VxMathEvalSubtractNumberFromNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalWrap>{"Math.Wrap", VxExecArityOf(&VxMathEvalWrap)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalWrapArrayByArray>{"Math.WrapArrayByArray",
                                                                            VxExecArityOf(&VxMathEvalWrapArrayByArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalWrapArrayByNumber>{
    "Math.WrapArrayByNumber", VxExecArityOf(&VxMathEvalWrapArrayByNumber)};
