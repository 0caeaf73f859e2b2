// The arithmetic and bitwise operators.

#include "engine/exec/math/arithmetic.h"
#include "engine/script/operators/operator_families.h"

namespace VxExecErrors {
// A Left or Right error says which operand could not be used. An Array or ByArray error means that
// a number stood to the left of an array where the order matters.
constexpr VxExecError BitAndLeft{16};
constexpr VxExecError BitAndRight{17};
constexpr VxExecError DivLeft{155};
constexpr VxExecError DivRight{156};
constexpr VxExecError DivByArray{157};
constexpr VxExecError MinusLeft{312};
constexpr VxExecError MinusRight{313};
constexpr VxExecError MinusArray{314};
constexpr VxExecError ModLeft{318};
constexpr VxExecError ModRight{319};
constexpr VxExecError ModByArray{320};
constexpr VxExecError BitNotOperand{340};
constexpr VxExecError BitOrLeft{372};
constexpr VxExecError BitOrRight{373};
constexpr VxExecError OverLeft{375};
constexpr VxExecError OverRight{376};
constexpr VxExecError OverArray{377};
constexpr VxExecError PlusLeft{394};
constexpr VxExecError PlusRight{395};
constexpr VxExecError PowerLeft{400};
constexpr VxExecError PowerRight{401};
constexpr VxExecError TimesLeft{594};
constexpr VxExecError TimesRight{595};
constexpr VxExecError BitXorLeft{630};
constexpr VxExecError BitXorRight{631};
constexpr VxExecError WrapLeft{643};
constexpr VxExecError WrapRight{644};
constexpr VxExecError WrapByArray{645};
} // namespace VxExecErrors

namespace {

using namespace VxExecErrors;

// All that sets one arithmetic operator apart from another. The steps of evaluation are shared and
// read this table.
struct ArithmeticRule {
    // Used only by writeSteps, to name the operation in a number program.
    VxNumberStep step;
    VxOperandErrors errors;
    // Writes the result through the last argument and leaves it alone on failure, so callers set
    // it to kVxNoNumber beforehand.
    void (*onNumbers)(VxExecutionContext&, double, double, double&);
    VxArrayNumberOperation* onArrayAndNumber = nullptr; // Null where arrays are no operands.
    // prepare tests this pointer alone to decide whether arrays are allowed, so it and
    // onArrayAndNumber must be either both set or both null.
    VxArrayArrayOperation* onArrays = nullptr;
    VxExecError numberAndArray = VxExecError::None; // None where the operands may change places.
};

// clang-format off
constexpr ArithmeticRule kPlus{VxNumberStep::Add, {PlusLeft, PlusRight},
    VxMathEvalAddNumberToNumber, VxMathEvalAddNumberToArray, VxMathEvalAddArrayToArray};
// negatedWrittenNumber recognises subtraction by the address of this object, so a copy of the rule
// would not be treated as a minus sign.
constexpr ArithmeticRule kMinus{VxNumberStep::Subtract, {MinusLeft, MinusRight},
    VxMathEvalSubtractNumberFromNumber, VxMathEvalSubtractNumberFromArray, VxMathEvalSubtractArrayFromArray, MinusArray};
constexpr ArithmeticRule kTimes{VxNumberStep::Multiply, {TimesLeft, TimesRight},
    VxMathEvalMultiplyNumberByNumber, VxMathEvalMultiplyArrayByNumber, VxMathEvalMultiplyArrayByArray};
constexpr ArithmeticRule kOver{VxNumberStep::Divide, {OverLeft, OverRight},
    VxMathEvalDivideNumberByNumber, VxMathEvalDivideArrayByNumber, VxMathEvalDivideArrayByArray, OverArray};
constexpr ArithmeticRule kDiv{VxNumberStep::Div, {DivLeft, DivRight},
    VxMathEvalDiv, VxMathEvalDivArrayByNumber, VxMathEvalDivArrayByArray, DivByArray};
constexpr ArithmeticRule kMod{VxNumberStep::Mod, {ModLeft, ModRight},
    VxMathEvalMod, VxMathEvalModArrayByNumber, VxMathEvalModArrayByArray, ModByArray};
constexpr ArithmeticRule kWrap{VxNumberStep::Wrap, {WrapLeft, WrapRight},
    VxMathEvalWrap, VxMathEvalWrapArrayByNumber, VxMathEvalWrapArrayByArray, WrapByArray};
// With no array operations, prepare refuses an array on either side with PowerLeft or PowerRight,
// and finish does not get as far as the null pointers.
constexpr ArithmeticRule kPower{VxNumberStep::Power, {PowerLeft, PowerRight}, VxMathEvalPower};
// clang-format on

// The long way, for operands that are not plainly numbers. `slot` is the caller's "other" value: it brings an operand
// in and takes out a result that is no number.
class VxArithmeticOperatorBase : public VxOperator {
public:
    bool isIndependentOf(const VxVariableReference& variable) const final { return operandsAreIndependentOf(variable); }
    bool gatherPiecesOfLocals(std::vector<VxChunk*>& pieces) final { return operandsGatherPieces(pieces); }

protected:
    // Goes on after the left operand gave no number and was left in `slot`. The left is checked
    // before the right is evaluated, so a bad left operand throws its own error and the right one
    // does not run.
    [[gnu::noinline]] double resumeAfterLeft(VxExecutionContext& context, const ArithmeticRule& rule,
                                             VxExecValue& slot) const
    {
        // Moved out at once, because `slot` must be free to take the result.
        VxExecValue left = std::move(slot);
        if (!prepare(context, rule, left, rule.errors.left))
            return kVxNoNumber;
        VxExecValue right;
        // evalNumber fills `right` only when it returns no number, so a number has to be put there
        // for finish, which expects a value.
        if (const double number = m_right.evalNumber(context, right); VxIsNumber(number))
            right.setDouble(number);
        return finish(context, rule, left, right, slot);
    }

    // Goes on when only the right operand gave no number. The left comes as the double already
    // computed, so it is not evaluated twice.
    [[gnu::noinline]] static double resumeAfterRight(VxExecutionContext& context, const ArithmeticRule& rule,
                                                     double left, VxExecValue& slot)
    {
        VxExecValue right = std::move(slot);
        return finish(context, rule, VxExecValue(left), right, slot);
    }

    // An operation that fails leaves its result alone, which is then kVxNoNumber; so is a result that is a NaN.
    static double deliver(double result, VxExecValue& slot)
    {
        // The return value cannot tell a NaN from "look in the slot", so the slot must hold the
        // result for a caller that looks there.
        if (!VxIsNumber(result)) [[unlikely]]
            slot.setDouble(result);
        return result;
    }

private:
    // Converts an operand in place to a number or an array, or throws the error given for its
    // side.
    static bool prepare(VxExecutionContext& context, const ArithmeticRule& rule, VxExecValue& operand,
                        VxExecError error)
    {
        // The test for an error comes first, so that nothing is converted after the operand's own
        // evaluation failed; the operator's error is then thrown as well.
        const bool usable = !context.hasError() && context.convertExecValueToNumberOrArray(operand) &&
                            (operand.isDouble() || rule.onArrays != nullptr);
        if (!usable)
            context.throwError(error);
        return usable;
    }

    // Expects a left operand that is already a number or an array, and prepares the right one
    // itself. A numeric result is returned; an array goes out through `slot`.
    static double finish(VxExecutionContext& context, const ArithmeticRule& rule, const VxExecValue& left,
                         VxExecValue& right, VxExecValue& slot)
    {
        if (!prepare(context, rule, right, rule.errors.right))
            return kVxNoNumber;
        // A text that converts to a number ends here: "3" + 4 takes the long way round but is
        // added as two doubles.
        if (left.isDouble() && right.isDouble()) {
            double result = kVxNoNumber;
            rule.onNumbers(context, left.asDouble(), right.asDouble(), result);
            return deliver(result, slot);
        }

        // With a number on the left, the operands change places if the rule allows it: 3 + array
        // calls onArrayAndNumber with the array first and 3 second. For 3 - array that would
        // subtract the wrong way round, so MinusArray is thrown.
        VxOwnedArray result;
        if (left.isArray() && right.isArray())
            rule.onArrays(context, left.asArray(), right.asArray(), result);
        else if (left.isArray())
            rule.onArrayAndNumber(context, left.asArray(), right.asDouble(), result);
        else if (rule.numberAndArray == VxExecError::None)
            rule.onArrayAndNumber(context, right.asArray(), left.asDouble(), result);
        else
            context.throwError(rule.numberAndArray);
        slot.set(std::move(result));
        // Sends the caller to `slot`, since an array is no number.
        return kVxNoNumber;
    }
};

// The rule is a template argument, so each operator is a class of its own whose operation is known
// at compile time, without a pointer to it in the node.
template<const ArithmeticRule& rule>
class VxArithmeticOperator final : public VxArithmeticOperatorBase {
public:
    // Operands whose numbers are at hand need no stack frame. What the operation gives is the result, as with compute.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        // If either number is not at hand, evalOperands starts again from the left operand.
        // Peeking must therefore have no effect that a second reading would repeat.
        const double left = m_left.peekNumber(context);
        if (!VxIsNumber(left))
            return evalOperands(context, result);
        const double right = m_right.peekNumber(context);
        if (!VxIsNumber(right))
            return evalOperands(context, result);
        double number = kVxNoNumber;
        rule.onNumbers(context, left, right, number);
        result.setDouble(number);
    }

    // Returns the number, or kVxNoNumber with the actual result in `other`.
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override { return compute(context, other); }
    bool givesNumber() const override { return true; }
    // A finite number only, since a sign before an infinity throws.
    double negatedWrittenNumber() const override
    {
        if constexpr (&rule == &kMinus) {
            // A minus without a left operand is a sign. For -5 this gives 0.0 - 5 = -5, and for -0
            // it gives 0.0 - 0 = 0 rather than a negative zero.
            if (const double number = m_right.writtenNumber(); !m_left && std::isfinite(number))
                return 0.0 - number;
        }
        return kVxNoNumber;
    }
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind, bool) const override
    {
        // Any other kind of number gets no steps from this operator.
        return kind == VxNumberKind::Number ? writer.writeArithmetic(rule.step, m_left, m_right) : std::nullopt;
    }
    // Described as the arithmetic of two numbers, which is the common case.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethod<rule.onNumbers>);
    }

private:
    [[gnu::noinline]] void evalOperands(VxExecutionContext& context, VxExecValue& result) const
    {
        // `result` doubles as the "other" value: compute has already filled it when it returns no
        // number, so only a number remains to be stored.
        if (const double number = compute(context, result); VxIsNumber(number))
            result.setDouble(number);
    }

    // The common path for two numbers. The left operand is evaluated first, and each operand that
    // is no number leaves through a function kept out of line, so that this body stays small where
    // it is inlined.
    [[gnu::always_inline]] double compute(VxExecutionContext& context, VxExecValue& other) const
    {
        const double left = m_left.evalNumber(context, other);
        if (!VxIsNumber(left)) [[unlikely]]
            return resumeAfterLeft(context, rule, other);
        // `other` is free for the right operand here, since a left operand that is a number has
        // left nothing in it that is still needed.
        const double right = m_right.evalNumber(context, other);
        if (!VxIsNumber(right)) [[unlikely]]
            return resumeAfterRight(context, rule, left, other);
        double result = kVxNoNumber;
        rule.onNumbers(context, left, right, result);
        return deliver(result, other);
    }
};

// Works on unsigned 32-bit integers. The operation and both errors are template arguments, so the
// three binary operators share this class and hold no data for them.
template<auto operation, VxOperandErrors errors>
class VxBitwiseOperator final : public VxOperator {
public:
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        uint32_t left, right, bits;
        // On failure the result is left as it was, and `left` and `right` must not be read.
        if (!evalOperands(context, errors, left, right))
            return;
        operation(context, left, right, bits);
        result.setUInt(bits);
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethod<operation>);
    }
};

class VxBitNotOperator final : public VxOperator {
public:
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        uint32_t operand, bits;
        // The single operand is kept on the right, as with a minus sign, and the left one is not
        // used.
        if (!context.evalExprAsUInt(*m_right, BitNotOperand, operand))
            return;
        VxMathEvalBitwiseNot(context, operand, bits);
        result.setUInt(bits);
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethod<&VxMathEvalBitwiseNot>);
    }
};

} // namespace

// Makes the node without its operands, which are attached afterwards. A new arithmetic operator
// needs a rule above and a case here.
VxOperatorPtr VxCreateArithmeticOperator(VxOperatorId id)
{
    switch (id) {
    case VxOperatorId::Plus: return std::make_unique<VxArithmeticOperator<kPlus>>();
    case VxOperatorId::Minus: return std::make_unique<VxArithmeticOperator<kMinus>>();
    case VxOperatorId::Times: return std::make_unique<VxArithmeticOperator<kTimes>>();
    case VxOperatorId::Over: return std::make_unique<VxArithmeticOperator<kOver>>();
    case VxOperatorId::Div: return std::make_unique<VxArithmeticOperator<kDiv>>();
    case VxOperatorId::Mod: return std::make_unique<VxArithmeticOperator<kMod>>();
    case VxOperatorId::Wrap: return std::make_unique<VxArithmeticOperator<kWrap>>();
    case VxOperatorId::Power: return std::make_unique<VxArithmeticOperator<kPower>>();
    case VxOperatorId::BitAnd:
        return std::make_unique<VxBitwiseOperator<VxMathEvalBitwiseAnd, VxOperandErrors{BitAndLeft, BitAndRight}>>();
    case VxOperatorId::BitOr:
        return std::make_unique<VxBitwiseOperator<VxMathEvalBitwiseOr, VxOperandErrors{BitOrLeft, BitOrRight}>>();
    case VxOperatorId::BitXor:
        return std::make_unique<VxBitwiseOperator<VxMathEvalBitwiseXor, VxOperandErrors{BitXorLeft, BitXorRight}>>();
    case VxOperatorId::BitNot: return std::make_unique<VxBitNotOperator>();
    // Null says that the operator is not one of this family.
    default: return nullptr;
    }
}
