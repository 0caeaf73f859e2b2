// The bases of the operator nodes, and their factory.
//
// An operator evaluates its left operand and then its right, throws the code of the one that fails, and calls one
// operation. A prefix operator has only a right operand.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/expression.h"
#include "engine/script/operators/number_program.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/unicode/native_charset.h"

// Later ones bind tighter.
enum class VxOperatorRank : uint8_t {
    Group, // An open parenthesis.
    Or,
    And,
    BitOr,
    BitXor,
    BitAnd,
    Equality,
    Comparison,
    Concatenation,
    Sum,
    Product,
    Power,
    Prefix,
};

// An operand, and what spares the call to its node when it is a written number or a local that holds one.
struct VxExecMethodInfo;
class VxChunk;

class VxOperand {
public:
    // Without a node the operand is 0, as on the left of a sign.
    explicit VxOperand(VxExpressionPtr node = nullptr);

    VxExpression& operator*() const { return *m_node; }
    VxExpression* operator->() const { return m_node.get(); }
    explicit operator bool() const { return m_node != nullptr; }

    // The operand's number if it can be had without evaluating anything, else kVxNoNumber.
    [[gnu::always_inline]] double peekNumber(const VxExecutionContext& context) const
    {
        if (m_slot == kNoSlot)
            return m_number;
        const VxExecValue& value = context.frameSlots()[m_slot].value();
        if (value.isDouble()) [[likely]]
            return value.asDouble();
        return peekWholeNumber(value);
    }
    // A whole number that a function such as charToNum or the length gave, which arithmetic reads exactly.
    static double peekWholeNumber(const VxExecValue& value)
    {
        if (value.kind() == VxExecValueKind::UInt)
            return value.asUInt();
        return value.kind() == VxExecValueKind::Int ? value.asInt() : kVxNoNumber;
    }

    // The value of the local that the operand reads, or null for any other operand. Reading a local runs nothing.
    const VxExecValue* peekLocal(const VxExecutionContext& context) const
    {
        return m_slot == kNoSlot ? nullptr : &context.frameSlots()[m_slot].value();
    }

    // The element that the operand names in a plain local, borrowed, where that needs no evaluation, as
    // VxVariableReference::peekElementOfLocal finds it; else null.
    VxValueRef peekElementOfLocal(const VxExecutionContext& context) const
    {
        return m_elementOfLocal != nullptr ? peekElement(context) : nullptr;
    }
    // Whether the operand names an element of a plain local in a way that peekElementOfLocal may find.
    bool namesElementOfLocal() const { return m_elementOfLocal != nullptr; }

    // Whether the operand is written empty text, such as "empty" or two quotes.
    bool isEmptyText() const { return m_isEmptyText; }
    // Whether only the operand's node gives its value: it is no written value, no local and no piece or element of
    // one, as a property or a function call is.
    bool needsItsNode() const { return m_needsItsNode; }
    // Whether the operand is written text that has characters and can never read as a number, such as "space".
    bool isWrittenWords() const { return m_isWrittenWords; }
    // The text of an operand written as quoted text or a word, which reads the same whatever the context; else null.
    VxStringRef writtenText() const { return m_writtenText; }
    // The operand's text if it can be had without evaluating anything: written text, or the text or name that a local
    // holds, borrowed. Null for any other operand or value.
    VxStringRef peekText(const VxExecutionContext& context) const
    {
        if (m_slot == kNoSlot)
            return m_writtenText;
        return textOf(context.frameSlots()[m_slot].value());
    }
    // The string of a value that is text or a name, which converts to text as it stands; else null.
    static VxStringRef textOf(const VxExecValue& value)
    {
        if (value.kind() == VxExecValueKind::StringRef)
            return value.asString();
        if (!value.isValueRef())
            return nullptr;
        switch (VxValueGetTypeCode(value.asValue())) {
        case VxValueTypeCode::String: return static_cast<VxStringRef>(value.asValue());
        case VxValueTypeCode::Name: return VxNameGetString(static_cast<VxNameRef>(value.asValue()));
        default: return nullptr;
        }
    }
    // Whether the text is equal to the operand's written words under the options, as VxStringIsEqualTo answers. One
    // native character beside another, as "tChar is space" meets them, is compared here.
    bool isWrittenWordsOf(VxStringRef text, VxStringOptions options) const
    {
        const VxTextView left = VxStringGetView(text);
        const VxTextView right = VxStringGetView(m_writtenText);
        if (left.isNative() && right.isNative() && left.length() == 1 && right.length() == 1) {
            const VxNativeChar one = left.native()[0];
            const VxNativeChar other = right.native()[0];
            return one == other ||
                   (VxStringOptionsFoldCase(options) && VxNativeCharLowercase(one) == VxNativeCharLowercase(other));
        }
        return VxStringIsEqualTo(text, m_writtenText, options);
    }
    // The same for the piece of `range` in `text`, which a chunk of a local names: one native character beside
    // another is compared where it lies, and any other piece as a text of its own. False, with the error set, when
    // that text cannot be made.
    bool isWrittenWordsOfPiece(VxExecutionContext& context, VxStringRef text, VxRange range) const;
    // The chunk when the operand names a piece of a plain local, which it finds without making text (findPieceOfLocal);
    // else null.
    const VxChunk* pieceOfLocal() const { return m_pieceOfLocal; }
    // A written number: the same at every evaluation, whatever runs before it.
    bool isConstantNumber() const { return m_slot == kNoSlot && VxIsNumber(m_number); }
    // The written number, or kVxNoNumber.
    double writtenNumber() const { return m_slot == kNoSlot ? m_number : kVxNoNumber; }
    // A written number, or one after a minus sign as in "-1": the number that the operand gives at every evaluation;
    // else kVxNoNumber.
    double fixedNumber() const { return m_fixedNumber; }
    // The frame slot of the plain local that the operand reads.
    std::optional<uint32_t> localSlot() const { return m_slot == kNoSlot ? std::nullopt : std::optional(m_slot); }

    // Lets the node run as a number program where it can (VxInstallNumberPrograms).
    void installNumberPrograms()
    {
        if (m_node)
            VxInstallNumberPrograms(m_node);
    }

    [[gnu::always_inline]] double evalNumber(VxExecutionContext& context, VxExecValue& other) const
    {
        const double number = peekNumber(context);
        if (VxIsNumber(number)) [[likely]]
            return number;
        // A local given a written number holds it as a name, which remembers what it reads as, and text read as a
        // number before, as a loop's piece, remembers it too; a local put from an element, as the head of a queue,
        // shares the number that the array holds: the number that the local's node would read.
        if (m_slot != kNoSlot) {
            const VxExecValue& value = context.frameSlots()[m_slot].value();
            if (value.kind() == VxExecValueKind::NumberRef) {
                if (const double number = VxNumberFetchAsReal(value.asNumber()); VxIsNumber(number))
                    return number;
            }
            const VxStringRef text = value.kind() == VxExecValueKind::NameRef     ? VxNameGetString(value.asName())
                                     : value.kind() == VxExecValueKind::StringRef ? value.asString()
                                                                                  : nullptr;
            if (double remembered;
                text != nullptr && VxStringGetNumericValue(text, remembered) && VxIsNumber(remembered))
                return remembered;
        }
        return m_node->evalNumber(context, other);
    }

private:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    VxValueRef peekElement(const VxExecutionContext& context) const;

    VxExpressionPtr m_node;
    double m_number = kVxNoNumber;
    double m_fixedNumber = kVxNoNumber;
    uint32_t m_slot = kNoSlot;
    VxStringRef m_writtenText = nullptr; // Borrowed from the literal node.
    const VxChunk* m_pieceOfLocal = nullptr;
    const VxVariableReference* m_elementOfLocal = nullptr;
    bool m_isEmptyText = false;
    bool m_isWrittenWords = false;
    bool m_needsItsNode = false;
};

// What an operator throws when an operand fails.
struct VxOperandErrors {
    VxExecError left;
    VxExecError right;
};

class VxOperator : public VxExpression {
public:
    VxOperatorRank rank() const { return m_rank; }
    void setRank(VxOperatorRank rank) { m_rank = rank; }
    void setOperands(VxExpressionPtr left, VxExpressionPtr right);

    // Writes the steps that give the operator's value as `kind`, answering the register that holds it; nullopt for an
    // operator that cannot be written so, as the base answers. `takesText` is what the operator's user allows of a
    // local that it reads (VxNumberProgram::Load).
    virtual std::optional<VxNumberRegister> writeSteps(VxNumberProgramWriter&, VxNumberKind, bool /*takesText*/) const
    {
        return std::nullopt;
    }
    // What a minus sign before a written number gives, as `-1` is written; kVxNoNumber for any other operator.
    virtual double negatedWrittenNumber() const { return kVxNoNumber; }
    // Installs number programs in the operands.
    void installNumberPrograms()
    {
        m_left.installNumberPrograms();
        m_right.installNumberPrograms();
    }

protected:
    // Called once the operands are in place, before the operator runs.
    virtual void operandsSet() {}

    // Whether both operands are independent of the variable. For an operator that itself runs no script.
    bool operandsAreIndependentOf(const VxVariableReference& variable) const
    {
        return (!m_left || m_left->isIndependentOf(variable)) && (!m_right || m_right->isIndependentOf(variable));
    }

    // gatherPiecesOfLocals of both operands, the left one first. For an operator that itself runs no script.
    bool operandsGatherPieces(std::vector<VxChunk*>& pieces) const
    {
        return (!m_left || m_left->gatherPiecesOfLocals(pieces)) && (!m_right || m_right->gatherPiecesOfLocals(pieces));
    }

    // Describes the operator as the evaluation of the record with its operands, the left one first.
    uint32_t compileWithMethod(VxSyntaxFactory& factory, const VxExecMethodInfo& method) const;

    // Evaluates both operands as the types asked for.
    template<typename Left, typename Right>
    [[nodiscard]] bool evalOperands(VxExecutionContext& context, VxOperandErrors errors, Left& left, Right& right) const
    {
        return context.evalExprAs(*m_left, errors.left, left) && context.evalExprAs(*m_right, errors.right, right);
    }

    VxOperand m_left;
    VxOperand m_right;

private:
    VxOperatorRank m_rank = VxOperatorRank::Prefix;
};

// An operator whose value is true or false.
class VxPredicateOperator : public VxOperator {
public:
    void eval(VxExecutionContext& context, VxExecValue& result) final { result.setBool(evalCondition(context)); }
    bool evalCondition(VxExecutionContext& context) override = 0;
};

using VxOperatorPtr = std::unique_ptr<VxOperator>;

// An operator with its rank and no operands yet.
VxOperatorPtr VxSyntaxCreateOperator(VxOperatorId id);
VxOperatorPtr VxSyntaxCreateCommaOperator();
