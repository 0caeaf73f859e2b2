// The comparisons, and "and", "or" and "not".

#include "engine/core/util/value_helpers.h"
#include "engine/exec/logic.h"
#include "engine/exec/method_infos.h"
#include "engine/script/chunk.h"
#include "engine/script/operators/operator_families.h"
#include "engine/script/syntax_factory.h"
#include "foundation/string.h"

#include <functional>

namespace VxExecErrors {
constexpr VxExecError AndLeft{14};
constexpr VxExecError AndRight{15};
constexpr VxExecError ComparisonLeft{198};
constexpr VxExecError ComparisonRight{199};
constexpr VxExecError NotOperand{339};
constexpr VxExecError OrLeft{370};
constexpr VxExecError OrRight{371};
} // namespace VxExecErrors

namespace {

using namespace VxExecErrors;

// Both answer 0 for equal operands. `kTextReadsAsNumber`: text that reads as a number meets a number as that number,
// as empty text does as 0; equality keeps empty apart from 0.
struct Equality {
    static constexpr bool kTextReadsAsNumber = false;
    static int ofNumbers(double left, double right) { return !VxLogicNumbersAreEqual(left, right); }
    static int ofValues(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right)
    {
        bool equal = false;
        VxLogicEvalIsEqualTo(context, left, right, equal);
        return !equal;
    }
};

struct Order {
    static constexpr bool kTextReadsAsNumber = true;
    static int ofNumbers(double left, double right) { return VxLogicCompareNumbers(left, right); }
    static int ofValues(VxExecutionContext& context, const VxExecValue& left, const VxExecValue& right)
    {
        int order = 0;
        VxLogicEvalCompare(context, left, right, order);
        return order;
    }
};

// The rest of a comparison whose left side has been evaluated into `left`.
template<typename Relation>
[[gnu::noinline]] int compareWithRight(VxExecutionContext& context, VxExecValue& left, const VxOperand& rightOperand)
{
    if (context.hasError()) {
        context.throwError(ComparisonLeft);
        return 0;
    }
    if (const double number = rightOperand.peekNumber(context); VxIsNumber(number)) {
        if (left.isNumber())
            return Relation::ofNumbers(left.numberAsDouble(), number);
        // Text that has characters and reads as a number meets a number as that number, as the comparison of the
        // values takes it.
        if (const VxStringRef text = VxOperand::textOf(left); text != nullptr && !VxStringIsEmpty(text)) {
            if (double leftNumber = 0; context.tryConvertToReal(left, leftNumber))
                return Relation::ofNumbers(leftNumber, number);
        }
    }
    // A value that is not empty, such as text that has characters, a number or an array with elements, is never equal
    // to empty text, nor read as a number beside it.
    if (std::is_same_v<Relation, Equality> && rightOperand.isEmptyText() && !left.isEmpty())
        return 1;
    // Text beside written text that can never read as a number, as "the label of button 1 is "Go"" asks: the two
    // compare as text, whatever the left side came from.
    if (std::is_same_v<Relation, Equality> && rightOperand.isWrittenWords()) {
        if (const VxStringRef text = VxOperand::textOf(left))
            return rightOperand.isWrittenWordsOf(text, context.compareOptions()) ? 0 : 1;
    }
    // A local on the right is compared where it lies, as a copy of it would be: reading it runs nothing.
    if (const VxExecValue* local = rightOperand.peekLocal(context)) {
        if (left.isNumber() && local->isNumber())
            return Relation::ofNumbers(left.numberAsDouble(), local->numberAsDouble());
        return Relation::ofValues(context, left, *local);
    }

    VxExecValue right;
    if (!context.evalExpr(*rightOperand, ComparisonRight, right))
        return 0;
    if (left.isNumber() && right.isNumber())
        return Relation::ofNumbers(left.numberAsDouble(), right.numberAsDouble());
    return Relation::ofValues(context, left, right);
}

// The operands keep their own form, because a number that meets text is compared as the text it was written with.
template<typename Relation>
[[gnu::noinline]] int compareValues(VxExecutionContext& context, const VxOperand& leftOperand,
                                    const VxOperand& rightOperand)
{
    VxExecValue left;
    leftOperand->eval(context, left);
    return compareWithRight<Relation>(context, left, rightOperand);
}

// An operand that only its node gives beside written words: text compares as text, whatever it came from, and any
// other value takes the rest of the comparison, as compareValues would take them.
[[gnu::noinline]] int compareWithWrittenWords(VxExecutionContext& context, const VxOperand& leftOperand,
                                              const VxOperand& rightOperand)
{
    VxExecValue left;
    leftOperand->eval(context, left);
    if (const VxStringRef text = context.hasError() ? nullptr : VxOperand::textOf(left))
        return rightOperand.isWrittenWordsOf(text, context.compareOptions()) ? 0 : 1;
    return compareWithRight<Equality>(context, left, rightOperand);
}

// The order test of two numbers, as the test of their order and 0 answers it.
template<typename Test>
[[gnu::always_inline]] inline bool numbersHold(double left, double right)
{
    if constexpr (std::is_same_v<Test, std::less<>>)
        return VxLogicIsBelow(left, right);
    else if constexpr (std::is_same_v<Test, std::less_equal<>>)
        return VxLogicIsAtMost(left, right);
    else if constexpr (std::is_same_v<Test, std::greater<>>)
        return VxLogicIsAbove(left, right);
    else
        return VxLogicIsAtLeast(left, right);
}

// Whether one native character alone could read as a number, as a digit or a sign could.
bool mayReadAsNumber(VxNativeChar character)
{
    return (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.';
}

// The equality of a character of a local that the chunk names, by a place at hand, and the one native character that
// the right operand's local holds; nullopt, having evaluated nothing, for any other operands or characters.
std::optional<bool> areSameCharacters(const VxExecutionContext& context, const VxChunk& chunk, const VxOperand& right)
{
    const VxExecValue* value = right.peekLocal(context);
    const VxStringRef text = value != nullptr ? VxOperand::textOf(*value) : nullptr;
    if (text == nullptr || !VxStringIsNative(text) || VxStringGetLength(text) != 1)
        return std::nullopt;
    VxNativeChar one = 0;
    if (!chunk.peekNativeCharacter(context, one))
        return std::nullopt;
    const VxNativeChar other = VxStringGetViewOfRange(text, {0, 1}).native()[0];
    if (one == other)
        return true;
    if (mayReadAsNumber(one) && mayReadAsNumber(other))
        return std::nullopt;
    return VxStringOptionsFoldCase(context.compareOptions()) &&
           VxNativeCharLowercase(one) == VxNativeCharLowercase(other);
}

// The comparison when an operand has no number at hand, out of line to keep the common test short.
template<typename Relation, typename Test>
[[gnu::noinline]] bool holdsAfterEvaluation(VxExecutionContext& context, const VxOperand& left, const VxOperand& right)
{
    if constexpr (std::is_same_v<Relation, Equality>) {
        if (left.needsItsNode() && right.isWrittenWords())
            return Test()(compareWithWrittenWords(context, left, right), 0) && !context.hasError();
        // Text in a local beside a written number, as "tStep = -1" asks, either way round: text that reads as a number
        // meets the number as that number, read where it lies. Any other text takes the whole comparison below.
        const bool numberOnRight = VxIsNumber(right.fixedNumber());
        const VxOperand& written = numberOnRight ? right : left;
        const VxOperand& other = numberOnRight ? left : right;
        if (const VxExecValue* value = VxIsNumber(written.fixedNumber()) ? other.peekLocal(context) : nullptr) {
            if (const double number = VxReadNumberOfLocal(*value); VxIsNumber(number))
                return Test()(Relation::ofNumbers(number, written.fixedNumber()), 0);
        }
        // Text in a local beside written empty text, as "it is empty" asks: equal only when it has no characters.
        if (const VxExecValue* value = left.peekLocal(context);
            value != nullptr && right.isEmptyText() && value->kind() == VxExecValueKind::StringRef)
            return Test()(VxStringIsEmpty(value->asString()) ? 0 : 1, 0);
        // An element of a local beside written empty text, as "tSeen[tCell] is empty" asks: found where it lies, and
        // equal only when it is empty, as a missing one is.
        if (right.isEmptyText()) {
            if (const VxValueRef element = left.peekElementOfLocal(context))
                return Test()(VxUtilValueIsEmpty(element) ? 0 : 1, 0);
        }
        // Text in a local beside written text that can never read as a number, as "tChar is space" asks: the two
        // compare as text.
        if (const VxExecValue* value = left.peekLocal(context); value != nullptr && right.isWrittenWords()) {
            if (const VxStringRef text = VxOperand::textOf(*value))
                return Test()(right.isWrittenWordsOf(text, context.compareOptions()) ? 0 : 1, 0);
        }
        // A character of a local by a place at hand beside a local that holds one character, as "char i of tText is
        // tLast" asks: the two compare as text where either cannot read as a number, as the same character is equal.
        if (const VxChunk* chunk = left.pieceOfLocal()) {
            if (std::optional<bool> equal = areSameCharacters(context, *chunk, right))
                return Test()(*equal ? 0 : 1, 0) && !context.hasError();
        }
        // A piece of a local beside such text, as "char i of tText is quote" asks: found where it lies and compared
        // as its text would be.
        if (const VxChunk* chunk = left.pieceOfLocal(); chunk != nullptr && right.isWrittenWords()) {
            VxStringRef text = nullptr;
            VxRange range;
            VxOwnedString held;
            switch (chunk->findPieceOfLocal(context, text, range, held)) {
            case VxChunk::PieceRead::Unavailable: break;
            case VxChunk::PieceRead::Failed: context.throwError(ComparisonLeft); return false;
            case VxChunk::PieceRead::Found:
                const bool equal = right.isWrittenWordsOfPiece(context, text, range);
                return Test()(equal ? 0 : 1, 0) && !context.hasError();
            }
        }
    }
    if constexpr (Relation::kTextReadsAsNumber) {
        // Beside a written number, the left side's number is all that the comparison would take of it.
        if (right.isConstantNumber()) {
            VxExecValue other;
            if (const double number = left.evalNumber(context, other); VxIsNumber(number)) {
                if constexpr (std::is_same_v<Relation, Order>)
                    return numbersHold<Test>(number, right.peekNumber(context)) && !context.hasError();
                else
                    return Test()(Relation::ofNumbers(number, right.peekNumber(context)), 0) && !context.hasError();
            }
            return Test()(compareWithRight<Relation>(context, other, right), 0) && !context.hasError();
        }
    }
    return Test()(compareValues<Relation>(context, left, right), 0) && !context.hasError();
}

// `Test` is applied to the relation's answer and 0.
template<typename Relation, typename Test>
[[gnu::always_inline]] inline bool holds(VxExecutionContext& context, const VxOperand& left, const VxOperand& right)
{
    const double leftNumber = left.peekNumber(context);
    const double rightNumber = right.peekNumber(context);
    if (VxIsNumber(leftNumber) && VxIsNumber(rightNumber)) {
        if constexpr (std::is_same_v<Relation, Order>)
            return numbersHold<Test>(leftNumber, rightNumber);
        else
            return Test()(Relation::ofNumbers(leftNumber, rightNumber), 0);
    }
    return holdsAfterEvaluation<Relation, Test>(context, left, right);
}

template<typename Test>
constexpr const VxExecMethodInfo& comparisonMethod()
{
    using namespace VxExecMethods;
    if constexpr (std::is_same_v<Test, std::equal_to<>>)
        return LogicIsEqualTo;
    else if constexpr (std::is_same_v<Test, std::not_equal_to<>>)
        return LogicIsNotEqualTo;
    else if constexpr (std::is_same_v<Test, std::less<>>)
        return LogicIsLessThan;
    else if constexpr (std::is_same_v<Test, std::less_equal<>>)
        return LogicIsLessThanOrEqualTo;
    else if constexpr (std::is_same_v<Test, std::greater<>>)
        return LogicIsGreaterThan;
    else
        return LogicIsGreaterThanOrEqualTo;
}

template<typename Test>
constexpr VxNumberStep comparisonStep()
{
    if constexpr (std::is_same_v<Test, std::equal_to<>>)
        return VxNumberStep::Equal;
    else if constexpr (std::is_same_v<Test, std::not_equal_to<>>)
        return VxNumberStep::NotEqual;
    else if constexpr (std::is_same_v<Test, std::less<>>)
        return VxNumberStep::Below;
    else if constexpr (std::is_same_v<Test, std::less_equal<>>)
        return VxNumberStep::AtMost;
    else if constexpr (std::is_same_v<Test, std::greater<>>)
        return VxNumberStep::Above;
    else
        return VxNumberStep::AtLeast;
}

template<typename Relation, typename Test>
class VxComparisonOperator final : public VxPredicateOperator {
public:
    bool evalCondition(VxExecutionContext& context) override { return holds<Relation, Test>(context, m_left, m_right); }
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind, bool) const override
    {
        if (kind != VxNumberKind::Truth)
            return std::nullopt;
        return writer.writeComparison(comparisonStep<Test>(), m_left, m_right);
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, comparisonMethod<Test>());
    }
};

// Whether the operand is true. False, with the error thrown, when it fails.
bool evalTruth(VxExecutionContext& context, const VxOperand& operand, VxExecError error)
{
    if (operand->evalCondition(context))
        return true;
    if (context.hasError())
        context.throwError(error);
    return false;
}

class VxAndOperator final : public VxPredicateOperator {
public:
    bool evalCondition(VxExecutionContext& context) override
    {
        return evalTruth(context, m_left, AndLeft) && evalTruth(context, m_right, AndRight);
    }
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind, bool) const override
    {
        return kind == VxNumberKind::Truth ? writer.writeJunction(true, m_left, m_right) : std::nullopt;
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethods::LogicAnd);
    }
};

class VxOrOperator final : public VxPredicateOperator {
public:
    bool evalCondition(VxExecutionContext& context) override
    {
        return evalTruth(context, m_left, OrLeft) || (!context.hasError() && evalTruth(context, m_right, OrRight));
    }
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind, bool) const override
    {
        return kind == VxNumberKind::Truth ? writer.writeJunction(false, m_left, m_right) : std::nullopt;
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethods::LogicOr);
    }
};

class VxNotOperator final : public VxPredicateOperator {
public:
    bool evalCondition(VxExecutionContext& context) override
    {
        return !evalTruth(context, m_right, NotOperand) && !context.hasError();
    }
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind, bool) const override
    {
        return kind == VxNumberKind::Truth ? writer.writeNot(m_right) : std::nullopt;
    }
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethods::LogicNot);
    }
};

} // namespace

bool VxOperandsAreEqual(VxExecutionContext& context, const VxOperand& left, const VxOperand& right)
{
    return holds<Equality, std::equal_to<>>(context, left, right);
}

bool VxOperandEqualsWrittenWords(VxExecutionContext& context, const VxOperand& left, const VxOperand& right)
{
    return compareWithWrittenWords(context, left, right) == 0 && !context.hasError();
}

VxOperatorPtr VxCreateLogicOperator(VxOperatorId id)
{
    switch (id) {
    case VxOperatorId::Equal: return std::make_unique<VxComparisonOperator<Equality, std::equal_to<>>>();
    case VxOperatorId::NotEqual: return std::make_unique<VxComparisonOperator<Equality, std::not_equal_to<>>>();
    case VxOperatorId::LessThan: return std::make_unique<VxComparisonOperator<Order, std::less<>>>();
    case VxOperatorId::LessThanOrEqual: return std::make_unique<VxComparisonOperator<Order, std::less_equal<>>>();
    case VxOperatorId::GreaterThanOrEqual: return std::make_unique<VxComparisonOperator<Order, std::greater_equal<>>>();
    case VxOperatorId::GreaterThan: return std::make_unique<VxComparisonOperator<Order, std::greater<>>>();
    case VxOperatorId::And: return std::make_unique<VxAndOperator>();
    case VxOperatorId::Or: return std::make_unique<VxOrOperator>();
    case VxOperatorId::Not: return std::make_unique<VxNotOperator>();
    default: return nullptr;
    }
}
