// com.norvane.bitwise: operations on 32-bit two's-complement integers.

#include "vm/modules/support.h"

namespace {

// Shifting a 32-bit value by 32 or more is undefined, so longer shifts are cut to this.
constexpr uint32_t kLongestShift = 31;

} // namespace

VX_EXPORT void VxBitwiseEvalBitwiseAnd(int32_t left, int32_t right, int32_t& value)
{
    value = left & right;
}

VX_EXPORT void VxBitwiseEvalBitwiseOr(int32_t left, int32_t right, int32_t& value)
{
    value = left | right;
}

VX_EXPORT void VxBitwiseEvalBitwiseXor(int32_t left, int32_t right, int32_t& value)
{
    value = left ^ right;
}

VX_EXPORT void VxBitwiseEvalBitwiseNot(int32_t operand, int32_t& value)
{
    value = ~operand;
}

VX_EXPORT void VxBitwiseEvalBitwiseShiftLeft(int32_t target, uint32_t shift, int32_t& value)
{
    // The 64-bit shift can't lose bits, as even -2147483648 shifted by 31 is only -2^62. Shifting
    // 1 by 30 gives 1073741824, while by 31 it gives 2147483648, which is out of range and throws,
    // leaving value unwritten.
    const int64_t shifted = int64_t{target} << std::min(shift, kLongestShift);
    if (std::in_range<int32_t>(shifted))
        value = static_cast<int32_t>(shifted);
    else
        VxErrorThrowGeneric(VxSTR("overflow in bitwise operation"));
}

VX_EXPORT void VxBitwiseEvalBitwiseShiftRight(int32_t target, uint32_t shift, int32_t& value)
{
    // Copies of the sign bit come in from the left: -5 shifted by 1 is -3, and by 40, cut to 31,
    // it is -1. A non-negative target ends at 0.
    value = target >> std::min(shift, kLongestShift);
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxBitwiseEvalBitwiseAnd, "Left, Right, Value", "BitwiseAnd"),
    VX_FOREIGN(VxBitwiseEvalBitwiseOr, "Left, Right, Value", "BitwiseOr"),
    VX_FOREIGN(VxBitwiseEvalBitwiseXor, "Left, Right, Value", "BitwiseXor"),
    VX_FOREIGN(VxBitwiseEvalBitwiseNot, "Operand, Value", "BitwiseNot"),
    VX_FOREIGN(VxBitwiseEvalBitwiseShiftLeft, "Target, Shift, Value", "BitwiseShiftLeft"),
    VX_FOREIGN(VxBitwiseEvalBitwiseShiftRight, "Target, Shift, Value", "BitwiseShiftRight"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Bitwise, .functions = kFunctions});

} // namespace
