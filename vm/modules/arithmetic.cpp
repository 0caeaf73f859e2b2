// com.norvane.arithmetic. Each operation has a form for C integers, one for C doubles and one for numbers. Numbers are
// computed as doubles, whatever they held.

#include <cmath>

#include "vm/modules/support.h"

namespace {

// Into the cycle 1 ... |length|, mirrored for negative values.
double wrap(double value, double length)
{
    // Shifting by one before fmod and back afterwards puts multiples of the length on the length
    // itself, not on zero: 6 wrap 3 is fmod(5, 3) + 1 = 3, and 7 wrap 3 is 1. A negative value is
    // wrapped by magnitude and negated, so -5 wrap 3 is -(fmod(4, 3) + 1) = -2. fmod ignores the
    // sign of its divisor, so a length of -3 acts like 3. A zero length gives NaN.
    return value >= 0 ? std::fmod(value - 1, length) + 1 : -(std::fmod(-value - 1, length) + 1);
}

// Guards the integer forms that divide. Callers write their output only when this is true, so a
// zero divisor throws and leaves the output as it was.
bool checkDivisor(int32_t divisor)
{
    return divisor != 0 || VxErrorThrowGeneric(VxSTR("division by zero"));
}

} // namespace

// Integers

VX_EXPORT void VxArithmeticEvalIntegerPlusInteger(int32_t left, int32_t right, int32_t& value)
{
    // Widening left makes the addition 64-bit, where two 32-bit operands can't overflow:
    // 2147483647 + 1 is 2147483648 here. VxModuleSetInteger receives the full sum, so whether it
    // fits the 32-bit output is settled there. The other integer operations widen for the same
    // reason.
    VxModuleSetInteger(value, int64_t{left} + right);
}

VX_EXPORT void VxArithmeticEvalIntegerMinusInteger(int32_t left, int32_t right, int32_t& value)
{
    VxModuleSetInteger(value, int64_t{left} - right);
}

VX_EXPORT void VxArithmeticEvalIntegerTimesInteger(int32_t left, int32_t right, int32_t& value)
{
    VxModuleSetInteger(value, int64_t{left} * right);
}

VX_EXPORT void VxArithmeticEvalIntegerOverInteger(int32_t left, int32_t right, int32_t& value)
{
    // Division truncates toward zero, so -7 over 2 is -3. The wide operand matters for -2147483648
    // over -1, whose quotient doesn't exist in 32 bits and would be undefined there.
    if (checkDivisor(right))
        VxModuleSetInteger(value, int64_t{left} / right);
}

VX_EXPORT void VxArithmeticEvalIntegerModInteger(int32_t left, int32_t right, int32_t& value)
{
    // The remainder takes the sign of left: -7 mod 3 is -1, and 7 mod -3 is 1.
    if (checkDivisor(right))
        VxModuleSetInteger(value, int64_t{left} % right);
}

VX_EXPORT void VxArithmeticEvalIntegerWrapInteger(int32_t left, int32_t right, int32_t& value)
{
    // The check must come first, as wrap gives NaN for a zero length and converting NaN to an
    // integer is undefined. 32-bit integers are exact as doubles and the result is whole, so the
    // cast drops nothing: 10 wrap 4 is fmod(9, 4) + 1 = 2.
    if (checkDivisor(right))
        VxModuleSetInteger(value, static_cast<int64_t>(wrap(left, right)));
}

VX_EXPORT void VxArithmeticExecAddIntegerToInteger(int32_t value, int32_t& target)
{
    // target is passed twice, by value as the left operand and by reference as the output. The
    // operand is copied at the call, so writing the output can't disturb it.
    VxArithmeticEvalIntegerPlusInteger(target, value, target);
}

VX_EXPORT void VxArithmeticExecSubtractIntegerFromInteger(int32_t value, int32_t& target)
{
    // The operands swap places here: value 3 and target 10 give 7.
    VxArithmeticEvalIntegerMinusInteger(target, value, target);
}

VX_EXPORT void VxArithmeticExecMultiplyIntegerByInteger(int32_t& target, int32_t value)
{
    VxArithmeticEvalIntegerTimesInteger(target, value, target);
}

VX_EXPORT void VxArithmeticExecDivideIntegerByInteger(int32_t& target, int32_t value)
{
    // A zero value throws in checkDivisor and leaves target unchanged.
    VxArithmeticEvalIntegerOverInteger(target, value, target);
}

VX_EXPORT void VxArithmeticEvalPlusInteger(int32_t operand, int32_t& value)
{
    value = operand;
}

VX_EXPORT void VxArithmeticEvalMinusInteger(int32_t operand, int32_t& value)
{
    // Negated in 64 bits, since -2147483648 has no positive counterpart in 32.
    VxModuleSetInteger(value, -int64_t{operand});
}

VX_EXPORT void VxArithmeticEvalIntegerIsGreaterThanInteger(int32_t left, int32_t right, bool& value)
{
    value = left > right;
}

VX_EXPORT void VxArithmeticEvalIntegerIsGreaterThanOrEqualToInteger(int32_t left, int32_t right, bool& value)
{
    value = left >= right;
}

VX_EXPORT void VxArithmeticEvalIntegerIsLessThanInteger(int32_t left, int32_t right, bool& value)
{
    value = left < right;
}

VX_EXPORT void VxArithmeticEvalIntegerIsLessThanOrEqualToInteger(int32_t left, int32_t right, bool& value)
{
    value = left <= right;
}

VX_EXPORT void VxArithmeticEvalEqualToInteger(int32_t left, int32_t right, bool& value)
{
    value = left == right;
}

VX_EXPORT void VxArithmeticEvalNotEqualToInteger(int32_t left, int32_t right, bool& value)
{
    value = left != right;
}

// Reals

VX_EXPORT void VxArithmeticEvalRealPlusReal(double left, double right, double& value)
{
    value = left + right;
}

VX_EXPORT void VxArithmeticEvalRealMinusReal(double left, double right, double& value)
{
    value = left - right;
}

VX_EXPORT void VxArithmeticEvalRealTimesReal(double left, double right, double& value)
{
    value = left * right;
}

VX_EXPORT void VxArithmeticEvalRealOverReal(double left, double right, double& value)
{
    // No checkDivisor here, unlike the integer form: in IEEE 754 arithmetic 1.0 over 0.0 is
    // infinity and 0.0 over 0.0 is NaN.
    value = left / right;
}

VX_EXPORT void VxArithmeticEvalRealModReal(double left, double right, double& value)
{
    // The result has the sign of left, so -7.5 mod 2 is -1.5. A zero right gives NaN.
    value = std::fmod(left, right);
}

VX_EXPORT void VxArithmeticEvalRealWrapReal(double left, double right, double& value)
{
    // Fractions survive the wrap: 7.5 wrap 3 is fmod(6.5, 3) + 1 = 1.5.
    value = wrap(left, right);
}

VX_EXPORT void VxArithmeticExecAddRealToReal(double value, double& target)
{
    target += value;
}

VX_EXPORT void VxArithmeticExecSubtractRealFromReal(double value, double& target)
{
    target -= value;
}

VX_EXPORT void VxArithmeticExecMultiplyRealByReal(double& target, double value)
{
    target *= value;
}

VX_EXPORT void VxArithmeticExecDivideRealByReal(double& target, double value)
{
    target /= value;
}

VX_EXPORT void VxArithmeticEvalPlusReal(double operand, double& value)
{
    value = operand;
}

VX_EXPORT void VxArithmeticEvalMinusReal(double operand, double& value)
{
    value = -operand;
}

// The four ordering tests are false when either operand is NaN, so none may be rewritten as the
// negation of its opposite.
VX_EXPORT void VxArithmeticEvalRealIsGreaterThanReal(double left, double right, bool& value)
{
    value = left > right;
}

VX_EXPORT void VxArithmeticEvalRealIsGreaterThanOrEqualToReal(double left, double right, bool& value)
{
    value = left >= right;
}

VX_EXPORT void VxArithmeticEvalRealIsLessThanReal(double left, double right, bool& value)
{
    value = left < right;
}

VX_EXPORT void VxArithmeticEvalRealIsLessThanOrEqualToReal(double left, double right, bool& value)
{
    value = left <= right;
}

VX_EXPORT void VxArithmeticEvalEqualToReal(double left, double right, bool& value)
{
    // Exact, without tolerance: 0.1 + 0.2 doesn't equal 0.3. NaN equals nothing, itself included.
    value = left == right;
}

VX_EXPORT void VxArithmeticEvalNotEqualToReal(double left, double right, bool& value)
{
    value = left != right;
}

// Numbers

VX_EXPORT void VxArithmeticEvalNumberPlusNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    VxModuleSetReal(value, VxNumberFetchAsReal(left) + VxNumberFetchAsReal(right));
}

VX_EXPORT void VxArithmeticEvalNumberMinusNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    VxModuleSetReal(value, VxNumberFetchAsReal(left) - VxNumberFetchAsReal(right));
}

VX_EXPORT void VxArithmeticEvalNumberTimesNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    VxModuleSetReal(value, VxNumberFetchAsReal(left) * VxNumberFetchAsReal(right));
}

VX_EXPORT void VxArithmeticEvalNumberOverNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    // Two integers divide as reals, so 7 over 2 is 3.5 where the integer form gives 3. The divisor
    // isn't checked here: zero makes the quotient infinite or NaN before VxModuleSetReal gets it.
    VxModuleSetReal(value, VxNumberFetchAsReal(left) / VxNumberFetchAsReal(right));
}

VX_EXPORT void VxArithmeticEvalNumberModNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    VxModuleSetReal(value, std::fmod(VxNumberFetchAsReal(left), VxNumberFetchAsReal(right)));
}

VX_EXPORT void VxArithmeticEvalNumberWrapNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    VxModuleSetReal(value, wrap(VxNumberFetchAsReal(left), VxNumberFetchAsReal(right)));
}

VX_EXPORT void VxArithmeticExecAddNumberToNumber(VxNumberRef value, VxNumberRef& target)
{
    // target already holds a number, so this uses the replacing helper, not the one that fills the
    // Eval outputs. Both fetches are arguments and finish before the call, so the old target has
    // been read by the time it is replaced.
    VxModuleReplaceWithReal(target, VxNumberFetchAsReal(target) + VxNumberFetchAsReal(value));
}

VX_EXPORT void VxArithmeticExecSubtractNumberFromNumber(VxNumberRef value, VxNumberRef& target)
{
    VxModuleReplaceWithReal(target, VxNumberFetchAsReal(target) - VxNumberFetchAsReal(value));
}

VX_EXPORT void VxArithmeticExecMultiplyNumberByNumber(VxNumberRef& target, VxNumberRef value)
{
    VxModuleReplaceWithReal(target, VxNumberFetchAsReal(target) * VxNumberFetchAsReal(value));
}

VX_EXPORT void VxArithmeticExecDivideNumberByNumber(VxNumberRef& target, VxNumberRef value)
{
    VxModuleReplaceWithReal(target, VxNumberFetchAsReal(target) / VxNumberFetchAsReal(value));
}

VX_EXPORT void VxArithmeticEvalPlusNumber(VxNumberRef operand, VxNumberRef& value)
{
    // Nothing is computed, so an integer stays an integer. value gets the same number with a
    // reference of its own.
    value = VxValueRetain(operand);
}

VX_EXPORT void VxArithmeticEvalMinusNumber(VxNumberRef operand, VxNumberRef& value)
{
    // Integers are negated as integers to keep their kind, unlike in the binary operations.
    // Integer 0 thus stays 0, where a double would become -0.0. The widening covers -2147483648,
    // whose negation needs the 64-bit constructor.
    if (VxNumberIsInteger(operand))
        VxModuleFinish(VxNumberCreateWithInteger64(-int64_t{VxNumberFetchAsInteger(operand)}, value));
    else
        VxModuleSetReal(value, -VxNumberFetchAsReal(operand));
}

VX_EXPORT void VxArithmeticEvalNumberIsGreaterThanNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    // Comparing as doubles lets integers and reals mix, such as integer 2 against real 2.5. NaN
    // makes all four orderings false here too.
    value = VxNumberFetchAsReal(left) > VxNumberFetchAsReal(right);
}

VX_EXPORT void VxArithmeticEvalNumberIsGreaterThanOrEqualToNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    value = VxNumberFetchAsReal(left) >= VxNumberFetchAsReal(right);
}

VX_EXPORT void VxArithmeticEvalNumberIsLessThanNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    value = VxNumberFetchAsReal(left) < VxNumberFetchAsReal(right);
}

VX_EXPORT void VxArithmeticEvalNumberIsLessThanOrEqualToNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    value = VxNumberFetchAsReal(left) <= VxNumberFetchAsReal(right);
}

VX_EXPORT void VxArithmeticEvalEqualToNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    // The kind of number doesn't count: integer 1 and real 1.0 are equal.
    value = VxNumberFetchAsReal(left) == VxNumberFetchAsReal(right);
}

VX_EXPORT void VxArithmeticEvalNotEqualToNumber(VxNumberRef left, VxNumberRef right, bool& value)
{
    value = VxNumberFetchAsReal(left) != VxNumberFetchAsReal(right);
}

// Text

VX_EXPORT VxStringRef VxArithmeticExecFormatNumberAsString(VxNumberRef target)
{
    // %g keeps six significant digits and drops trailing zeros: real 5.0 gives 5 and real
    // 1234567.0 gives 1.23457e+06, while integer 1234567 prints in full. Text made from a real may
    // therefore not parse back to the same value. take() passes the string from its temporary
    // holder to the caller, who then owns it.
    return (VxNumberIsInteger(target) ? VxStringFormatted("%i", VxNumberFetchAsInteger(target))
                                      : VxStringFormatted("%g", VxNumberFetchAsReal(target)))
        .take();
}

VX_EXPORT void VxArithmeticEvalNumberFormattedAsString(VxNumberRef target, VxStringRef& value)
{
    value = VxArithmeticExecFormatNumberAsString(target);
}

VX_EXPORT VxNumberRef VxArithmeticExecParseStringAsNumber(VxStringRef target)
{
    // Stays null if the text doesn't convert, and null is then the result. Converted text becomes
    // a real even when it looks whole, so "12" gives 12.0.
    VxNumberRef number = nullptr;
    if (double real; VxTypeConvertStringToReal(target, real))
        VxModuleSetReal(number, real);
    return number;
}

VX_EXPORT void VxArithmeticEvalStringParsedAsNumber(VxStringRef target, VxNumberRef& value)
{
    // Null for text that isn't a number, which is why the table marks Value optional.
    value = VxArithmeticExecParseStringAsNumber(target);
}

VX_EXPORT VxProperListRef VxArithmeticExecParseListOfStringAsListOfNumber(VxProperListRef target)
{
    const auto parse = [](void*, VxValueRef element, VxValueRef& parsed) {
        // Must precede the cast below, which would otherwise treat another kind of value as a
        // string. One such element fails the whole list.
        if (VxValueGetTypeCode(element) != VxValueTypeCode::String)
            return VxErrorThrowGeneric(VxSTR("not a list of string"));
        const VxNumberRef number = VxArithmeticExecParseStringAsNumber(static_cast<VxStringRef>(element));
        // Text that isn't a number becomes kVxNull, not a failure, so positions are kept: "1",
        // "x", "3" gives 1, null, 3. Both branches yield an owned reference: the number is new and
        // the shared null is retained.
        parsed = number != nullptr ? number : VxValueRetain(kVxNull);
        return true;
    };
    // Has no initial value, so it may be read only once the map has succeeded. On failure the
    // function returns null instead.
    VxProperListRef numbers;
    return VxProperListMap(target, parse, numbers, nullptr) ? numbers : nullptr;
}

VX_EXPORT void VxArithmeticEvalListOfStringParsedAsListOfNumber(VxProperListRef target, VxProperListRef& value)
{
    value = VxArithmeticExecParseListOfStringAsListOfNumber(target);
}

namespace {

// Each string lists the parameters in the order of the C++ signature, so a change there must be
// repeated here: Add has Value first, Multiply has Target first. inout marks a target that is read
// and then written, optional a value that may be null. The number and text forms carry a further
// string, which for VxArithmeticEvalEqualToNumber holds two names separated by a space.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxArithmeticEvalIntegerPlusInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerMinusInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerTimesInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerOverInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerModInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerWrapInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticExecAddIntegerToInteger, "Value, inout Target"),
    VX_FOREIGN(VxArithmeticExecSubtractIntegerFromInteger, "Value, inout Target"),
    VX_FOREIGN(VxArithmeticExecMultiplyIntegerByInteger, "inout Target, Value"),
    VX_FOREIGN(VxArithmeticExecDivideIntegerByInteger, "inout Target, Value"),
    VX_FOREIGN(VxArithmeticEvalPlusInteger, "Operand, Value"),
    VX_FOREIGN(VxArithmeticEvalMinusInteger, "Operand, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerIsGreaterThanInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerIsGreaterThanOrEqualToInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerIsLessThanInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalIntegerIsLessThanOrEqualToInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalEqualToInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalNotEqualToInteger, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealPlusReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealMinusReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealTimesReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealOverReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealModReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealWrapReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticExecAddRealToReal, "Value, inout Target"),
    VX_FOREIGN(VxArithmeticExecSubtractRealFromReal, "Value, inout Target"),
    VX_FOREIGN(VxArithmeticExecMultiplyRealByReal, "inout Target, Value"),
    VX_FOREIGN(VxArithmeticExecDivideRealByReal, "inout Target, Value"),
    VX_FOREIGN(VxArithmeticEvalPlusReal, "Operand, Value"),
    VX_FOREIGN(VxArithmeticEvalMinusReal, "Operand, Value"),
    VX_FOREIGN(VxArithmeticEvalRealIsGreaterThanReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealIsGreaterThanOrEqualToReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealIsLessThanReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalRealIsLessThanOrEqualToReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalEqualToReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalNotEqualToReal, "Left, Right, Value"),
    VX_FOREIGN(VxArithmeticEvalNumberPlusNumber, "Left, Right, Value", "PlusOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberMinusNumber, "Left, Right, Value", "MinusOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberTimesNumber, "Left, Right, Value", "TimesOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberOverNumber, "Left, Right, Value", "OverOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberModNumber, "Left, Right, Value", "ModOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberWrapNumber, "Left, Right, Value", "WrapOperator"),
    VX_FOREIGN(VxArithmeticExecAddNumberToNumber, "Value, inout Target", "AddNumberTo"),
    VX_FOREIGN(VxArithmeticExecSubtractNumberFromNumber, "Value, inout Target", "SubtractNumberFrom"),
    VX_FOREIGN(VxArithmeticExecMultiplyNumberByNumber, "inout Target, Value", "MultiplyNumberBy"),
    VX_FOREIGN(VxArithmeticExecDivideNumberByNumber, "inout Target, Value", "DivideNumberBy"),
    VX_FOREIGN(VxArithmeticEvalPlusNumber, "Operand, Value", "PlusUnaryOperator"),
    VX_FOREIGN(VxArithmeticEvalMinusNumber, "Operand, Value", "MinusUnaryOperator"),
    VX_FOREIGN(VxArithmeticEvalNumberIsGreaterThanNumber, "Left, Right, Value", "NumberIsGreaterThanNumber"),
    VX_FOREIGN(VxArithmeticEvalNumberIsGreaterThanOrEqualToNumber, "Left, Right, Value",
               "NumberIsGreaterThanOrEqualToNumber"),
    VX_FOREIGN(VxArithmeticEvalNumberIsLessThanNumber, "Left, Right, Value", "NumberIsLessThanNumber"),
    VX_FOREIGN(VxArithmeticEvalNumberIsLessThanOrEqualToNumber, "Left, Right, Value",
               "NumberIsLessThanOrEqualToNumber"),
    VX_FOREIGN(VxArithmeticEvalEqualToNumber, "Left, Right, Value", "NumberIsEqualToNumber NumberIsNumber"),
    VX_FOREIGN(VxArithmeticEvalNotEqualToNumber, "Left, Right, Value", "NumberIsNotNumber"),
    VX_FOREIGN(VxArithmeticExecFormatNumberAsString, "Target", "FormatNumberAsString"),
    VX_FOREIGN(VxArithmeticEvalNumberFormattedAsString, "Target, Value", "NumberFormattedAsString"),
    VX_FOREIGN(VxArithmeticExecParseStringAsNumber, "Target, returns optional", "ParseStringAsNumber"),
    VX_FOREIGN(VxArithmeticEvalStringParsedAsNumber, "Target, optional Value", "StringParsedAsNumber"),
    VX_FOREIGN(VxArithmeticExecParseListOfStringAsListOfNumber, "Target, returns optional",
               "ParseListOfStringAsListOfNumber"),
    VX_FOREIGN(VxArithmeticEvalListOfStringParsedAsListOfNumber, "Target, optional Value",
               "ListOfStringParsedAsListOfNumber"),
};

// Nothing here refers to this object by name; constructing it is what hands over the table under
// the module's id.
const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Arithmetic, .functions = kFunctions});

} // namespace
