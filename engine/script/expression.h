// The base of every syntax node that has a value.
//
// A node is made empty, parses itself once, and is then evaluated any number of times, recursively too: it keeps
// nothing of one evaluation for the next. It owns its operands. Failure is left in the context's status.

#pragma once

#include "engine/script/parse_status.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

class VxChunk;
class VxContainer;
class VxExecValue;
class VxExecutionContext;
class VxExpression;
class VxParameter;
class VxScriptReader;
class VxTextBuilder;
class VxVariable;
class VxVariableReference;

using VxExpressionPtr = std::unique_ptr<VxExpression>;

// What evalNumber answers when it has no number to give.
constexpr double kVxNoNumber = std::numeric_limits<double>::quiet_NaN();

constexpr bool VxIsNumber(double answer)
{
    return answer == answer;
}

class VxSyntaxFactory;

class VxExpression {
public:
    static constexpr uint32_t kNoLocalSlot = UINT32_MAX;

    VxExpression() = default;
    VxExpression(const VxExpression&) = delete;
    VxExpression& operator=(const VxExpression&) = delete;
    virtual ~VxExpression() = default;

    // Reads what follows the node's first word. The base records the position and reads nothing.
    virtual VxParseStatus parse(VxScriptReader& reader, bool afterThe);

    // The result is empty on entry, and means nothing after a failure.
    virtual void eval(VxExecutionContext& context, VxExecValue& result);

    // The short way for a caller that will do arithmetic. Answers the number that the value reads as and leaves `other`
    // empty; or answers kVxNoNumber, having failed or put the value into `other` as eval would. The base calls eval.
    virtual double evalNumber(VxExecutionContext& context, VxExecValue& other);

    // Whether eval gives, unboxed, the number that evalNumber answers whenever it answers one, as arithmetic does. A
    // caller may then take evalNumber in place of eval.
    virtual bool givesNumber() const { return false; }

    // Whether the value is always text, which appendText can add to a builder without a string of its own, as a join
    // takes it. Asked once the script is parsed.
    virtual bool appendsText() const { return false; }
    // For such an expression: adds the text of its value, leaving a failure as eval would.
    virtual void appendText(VxExecutionContext& context, VxTextBuilder& text);

    // The short way for a caller that will branch: whether the value is the text "true". After a failure it is false,
    // and the caller adds its own error. The base calls eval.
    virtual bool evalCondition(VxExecutionContext& context);

    // The variable or array element that the expression names, for changing it in place. The base names none.
    virtual bool evalContainer(VxExecutionContext& context, VxContainer& container);
    // The variable that the expression names without subscripts, or null.
    virtual VxVariable* getVariable(VxExecutionContext& context);
    // The variable reference at the root of the expression, or null.
    virtual VxVariableReference* getRootVarRef();
    // Whether evaluating the node runs no script, stores nothing and reads no variable but whole ones other than
    // `variable`, so that `variable` may change while the node is evaluated. The base cannot tell, and says no.
    virtual bool isIndependentOf(const VxVariableReference&) const { return false; }
    // Whether evaluating the node runs no script and stores nothing, reading plain locals, written values and pieces of
    // plain locals alone; if so, the chunks of those pieces are added to `pieces`. Asked once the script is parsed, of
    // a statement whose chunks may then share what they find. The base cannot tell, and says no.
    virtual bool gatherPiecesOfLocals(std::vector<VxChunk*>&) { return false; }

    // The frame slot of the plain local whose length the node gives, as "the length of tText" does, reading nothing
    // else and running nothing; kNoLocalSlot for any other node.
    virtual uint32_t lengthOfLocal() const { return kNoLocalSlot; }

    // The short way for a caller that adds one character to a text, as a text built a character at a time grows: the
    // single native character that the value is, where the node can tell it without a string made of it, as numToChar
    // can outside useUnicode and `char i of tText` can of native text. Unavailable, having evaluated nothing, where
    // eval must serve; Failed where evaluating failed, with the failure left as eval leaves it.
    enum class CharacterRead : uint8_t { Unavailable, Found, Failed };
    virtual CharacterRead evalNativeCharacter(VxExecutionContext&, uint8_t&) { return CharacterRead::Unavailable; }
    // Whether evalNativeCharacter may find one, asked once the script is parsed.
    virtual bool tellsNativeCharacter() const { return false; }

    // Where the node gives the code of one character of the text in a plain local, as charToNum does of `tChar` (its
    // first character) or of `char i of tText`, reading nothing else and running nothing but the place: the local's
    // slot, and the place: written as a whole number from 1 on (1 for the first character), or else its expression.
    // The slot is kNoLocalSlot for any other node.
    struct CharacterCodeSource {
        uint32_t textSlot = kNoLocalSlot;
        int32_t writtenPlace = 0;
        const VxExpression* place = nullptr;
    };
    virtual CharacterCodeSource characterCodeSource() const { return {}; }

    // Describes the node, and answers the register that holds its value. The base names no operation.
    virtual uint32_t compile(VxSyntaxFactory& factory) const;

    // The frame slot of the plain local that the node reads without evaluating anything, whose value eval copies as it
    // stands; kNoLocalSlot for any other node.
    uint32_t localSlot() const { return m_localSlot; }

    void initPosition(const VxScriptReader& reader);
    VxScriptPosition position() const { return m_position; }
    uint32_t line() const { return m_position.line; }
    uint32_t column() const { return m_position.column; }

protected:
    // For a node that stands in for another.
    void takePositionOf(const VxExpression& other) { m_position = other.m_position; }

    // Readers of a function's arguments. Each records the position. A list that is malformed adds its own error; one
    // that only has the wrong number of arguments does not. The caller adds its error in both cases.

    // "(a, b)", with at least `minimum` arguments and at most as many as there are slots. Unused slots stay null.
    [[nodiscard]] bool getParamsInRange(VxScriptReader& reader, size_t minimum, std::span<VxExpressionPtr> arguments);
    // "()".
    [[nodiscard]] bool getNoParams(VxScriptReader& reader);
    // After "the", "of" and a factor; otherwise "(a)".
    [[nodiscard]] bool getParam(VxScriptReader& reader, VxExpressionPtr& argument, bool afterThe);
    // After "the", nothing or "of" and a whole expression; otherwise "()" or "(a)".
    [[nodiscard]] bool getOptionalParam(VxScriptReader& reader, VxExpressionPtr& argument, bool afterThe);
    // As getParam, or "(a, b)".
    [[nodiscard]] bool getOneOrTwoParams(VxScriptReader& reader, VxExpressionPtr& first, VxExpressionPtr& second,
                                         bool afterThe);
    // Any number of parameters in parentheses. A comma before the ")" adds an empty one.
    [[nodiscard]] bool getParamList(VxScriptReader& reader, std::vector<VxParameter>& parameters);

    uint32_t m_localSlot = kNoLocalSlot;

private:
    [[nodiscard]] bool getParamArray(VxScriptReader& reader, std::vector<VxExpressionPtr>& arguments);

    VxScriptPosition m_position;
};
