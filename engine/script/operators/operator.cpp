/*
 * Builds the operator nodes of parsed expressions and sorts their operands by how cheaply they can
 * be read. VxSyntaxCreateOperator picks a node by id and gives it a rank; setOperands later wraps
 * both sides in VxOperand, whose constructor records once whether the node is a literal, a plain
 * local, or a piece or element of one. Evaluation then reads those recorded facts and calls the
 * node only when they are not enough. For the syntax description, compileWithMethod writes an
 * operator out as one method call on its operands.
 */
#include "engine/script/operators/operator.h"

#include "engine/exec/logic.h"

#include "engine/core/util/value_helpers.h"
#include "engine/script/chunk.h"
#include "engine/script/literal.h"
#include "engine/script/operators/operator_families.h"
#include "engine/script/syntax_factory.h"
#include "engine/script/variable_reference.h"

namespace VxExecErrors {
constexpr VxExecError GroupedExpression{239};
}

namespace {

class VxGroupOperator final : public VxOperator {
public:
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        // The contents of the parentheses are the right operand; the left one is not used here.
        m_right->eval(context, result);
        reportFailure(context);
    }

    double evalNumber(VxExecutionContext& context, VxExecValue& other) override
    {
        const double number = m_right.evalNumber(context, other);
        // A number counts as success and skips the error check. Without one the context must still
        // be asked, since a value that is no number is not in itself a failure.
        if (!VxIsNumber(number))
            reportFailure(context);
        return number;
    }

    bool givesNumber() const override { return m_right->givesNumber(); }
    bool isIndependentOf(const VxVariableReference& variable) const override
    {
        return operandsAreIndependentOf(variable);
    }
    bool gatherPiecesOfLocals(std::vector<VxChunk*>& pieces) override { return operandsGatherPieces(pieces); }

    bool evalCondition(VxExecutionContext& context) override
    {
        const bool holds = m_right->evalCondition(context);
        reportFailure(context);
        return holds;
    }

    // Parentheses only group, and ask of a local what the operator around them asks.
    std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter& writer, VxNumberKind kind,
                                               bool takesText) const override
    {
        return m_right ? writer.write(m_right, kind, takesText) : std::nullopt;
    }

    // Parentheses only group: they describe their contents.
    uint32_t compile(VxSyntaxFactory& factory) const override { return m_right->compile(factory); }

private:
    static void reportFailure(VxExecutionContext& context)
    {
        // Adds the group's own code only on top of an error already set; thrown unconditionally,
        // it would make each parenthesised expression fail.
        if (context.hasError())
            context.throwError(VxExecErrors::GroupedExpression);
    }
};

VxOperatorRank rankOf(VxOperatorId id)
{
    using enum VxOperatorId;
    switch (id) {
    case Group: return VxOperatorRank::Group;
    case Or: return VxOperatorRank::Or;
    case And: return VxOperatorRank::And;
    case BitOr: return VxOperatorRank::BitOr;
    case BitXor: return VxOperatorRank::BitXor;
    case BitAnd: return VxOperatorRank::BitAnd;
    case Equal:
    case NotEqual:
    // Only the starting rank: VxIsOperator::parse raises it to Comparison once it reads "is in".
    case Is: return VxOperatorRank::Equality;
    case LessThan:
    case LessThanOrEqual:
    case GreaterThanOrEqual:
    case GreaterThan:
    case Contains:
    case BeginsWith:
    case EndsWith: return VxOperatorRank::Comparison;
    case Concat:
    case ConcatSpace: return VxOperatorRank::Concatenation;
    case Plus:
    case Minus: return VxOperatorRank::Sum;
    case Times:
    case Over:
    case Div:
    case Mod:
    case Wrap: return VxOperatorRank::Product;
    case Power: return VxOperatorRank::Power;
    case Not:
    case BitNot:
    // Prefix operators leave the switch and share the tightest rank, as would an id not listed.
    case There: break;
    }
    return VxOperatorRank::Prefix;
}

VxOperatorPtr create(VxOperatorId id)
{
    for (const auto family :
         {VxCreateArithmeticOperator, VxCreateLogicOperator, VxCreateTextOperator, VxCreateQueryOperator})
        if (VxOperatorPtr node = family(id))
            return node;
    // Reached when each family has answered null, so an unclaimed id becomes a pair of
    // parentheses, not a null pointer.
    return std::make_unique<VxGroupOperator>();
}

} // namespace

VxOperand::VxOperand(VxExpressionPtr node) : m_node(std::move(node))
{
    // An absent left side reads as 0, so evalNumber returns before it would touch the null node.
    if (!m_node)
        m_number = 0;
    else if (const auto* literal = dynamic_cast<const VxLiteral*>(m_node.get())) {
        m_number = literal->number();
        const VxValueTypeCode type = VxValueGetTypeCode(literal->value());
        if (type == VxValueTypeCode::String)
            m_writtenText = static_cast<VxStringRef>(literal->value());
        else if (type == VxValueTypeCode::Name)
            m_writtenText = VxNameGetString(static_cast<VxNameRef>(literal->value()));
        m_isEmptyText = m_writtenText != nullptr && VxUtilValueIsEmpty(literal->value());
        // Text that might read as a number is kept out, because written words are compared as text
        // alone. The word "space" qualifies; "12" does not, as its number is 12.
        m_isWrittenWords = m_writtenText != nullptr && !m_isEmptyText && !VxIsNumber(m_number) &&
                           !VxLogicTextMayReadAsNumber(m_writtenText);
    } else if (const auto* variable = dynamic_cast<const VxVariableReference*>(m_node.get())) {
        m_slot = variable->isPlainLocal() ? variable->slot() : kNoSlot;
        m_elementOfLocal = variable->namesElementOfLocal() ? variable : nullptr;
    } else if (const auto* chunk = dynamic_cast<const VxChunk*>(m_node.get()); chunk && chunk->namesPieceOfLocal()) {
        m_pieceOfLocal = chunk;
    } else if (const auto* sign = dynamic_cast<const VxOperator*>(m_node.get())) {
        m_fixedNumber = sign->negatedWrittenNumber();
    }
    // A written 5 gives 5 here, while "-1" already got its number from the sign operator above.
    if (m_slot == kNoSlot && VxIsNumber(m_number))
        m_fixedNumber = m_number;
    m_needsItsNode = m_node != nullptr && m_slot == kNoSlot && m_writtenText == nullptr && !VxIsNumber(m_fixedNumber) &&
                     m_pieceOfLocal == nullptr && m_elementOfLocal == nullptr;
}

VxValueRef VxOperand::peekElement(const VxExecutionContext& context) const
{
    return m_elementOfLocal->peekElementOfLocal(context);
}

// False can mean unequal or failed, so the caller has to check the context for an error.
bool VxOperand::isWrittenWordsOfPiece(VxExecutionContext& context, VxStringRef text, VxRange range) const
{
    const VxTextView piece = VxStringGetViewOfRange(text, range).slice(range);
    const VxTextView written = VxStringGetView(m_writtenText);
    // Spares a copy for single characters: "A" beside a written "a" differs at first, then matches
    // by lower case if the options fold case.
    if (piece.isNative() && written.isNative() && piece.length() == 1 && written.length() == 1) {
        const VxNativeChar one = piece.native()[0];
        const VxNativeChar other = written.native()[0];
        return one == other || (VxStringOptionsFoldCase(context.compareOptions()) &&
                                VxNativeCharLowercase(one) == VxNativeCharLowercase(other));
    }
    VxOwnedString copy;
    if (!VxStringCopySubstring(text, range, copy.out())) {
        context.setError();
        return false;
    }
    return isWrittenWordsOf(copy, context.compareOptions());
}

void VxOperator::setOperands(VxExpressionPtr left, VxExpressionPtr right)
{
    m_left = VxOperand(std::move(left));
    m_right = VxOperand(std::move(right));
    // Must come last: overrides such as the one in VxIsOperator inspect both operands to choose
    // their shortcuts.
    operandsSet();
}

VxOperatorPtr VxSyntaxCreateOperator(VxOperatorId id)
{
    VxOperatorPtr node = create(id);
    // Has to happen before the node parses, or it would overwrite a rank that parsing changes.
    node->setRank(rankOf(id));
    return node;
}

uint32_t VxOperator::compileWithMethod(VxSyntaxFactory& factory, const VxExecMethodInfo& method) const
{
    factory.beginExpression(line(), column());
    std::vector<VxSyntaxRegister> operands;
    // Left goes first, and an absent operand is skipped, so a prefix operator passes one register
    // and a binary one two.
    for (const VxOperand* operand : {&m_left, &m_right}) {
        if (*operand)
            operands.push_back((*operand)->compile(factory));
    }
    const VxSyntaxRegister result = factory.eval(method, operands);
    factory.endExpression();
    return result;
}
