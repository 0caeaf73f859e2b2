// "repeat", in all its forms.

#include <cstdio>

#include "engine/script/commands/command.h"
#include "engine/script/control/loops.h"
#include "engine/script/handler.h"
#include "engine/script/literal.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/statement_parser.h"
#include "engine/script/variable_reference.h"

namespace VxParseErrors {
constexpr VxParseError RepeatStatement{319};
constexpr VxParseError RepeatHead{320};
constexpr VxParseError RepeatEmptyHeadLine{321};
constexpr VxParseError RepeatHeadToken{322};
constexpr VxParseError RepeatHeadLine{323};
constexpr VxParseError RepeatMisplacedKeyword{325};
constexpr VxParseError RepeatBodyToken{326};
constexpr VxParseError RepeatEndValue{327};
constexpr VxParseError RepeatStartOrStep{328};
constexpr VxParseError RepeatVariable{330};
constexpr VxParseError RepeatDownWithoutTo{331};
constexpr VxParseError RepeatEndsAfterVariable{332};
constexpr VxParseError RepeatWithoutIn{333};
constexpr VxParseError RepeatNoWord{334};
constexpr VxParseError RepeatWithoutEquals{335};
constexpr VxParseError RepeatKeywordForTo{336};
constexpr VxParseError RepeatWithoutTo{337};
constexpr VxParseError RepeatWithoutVariable{338};
constexpr VxParseError RepeatUnclosed{339};
} // namespace VxParseErrors

namespace {

using namespace VxParseErrors;

// Parsing settles everything that exec needs, so that exec is a plain dispatch on m_form. parse
// reads the head through parseHead, which picks the form and fills the operands belonging to it;
// parseBody then collects m_body and makes m_flat and m_loop from the result. Which pointers are
// set depends on the form: exec follows m_operand, m_start and m_variable without testing them, so
// it may run only after parse has answered Normal.
class VxRepeat final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override;
    void exec(VxExecutionContext& context) override;

private:
    enum class Form : uint8_t { Forever, Count, ForEach, Until, While, With };

    VxParseStatus parseHead(VxScriptReader& reader);
    VxParseStatus parseLastOperand(VxScriptReader& reader, Form form);
    VxParseStatus parseForEach(VxScriptReader& reader);
    VxParseStatus parseWith(VxScriptReader& reader);
    VxParseStatus parseDirection(VxScriptReader& reader);
    bool makeVariable(VxScriptReader& reader);
    VxParseStatus parseBody(VxScriptReader& reader);
    std::unique_ptr<VxFlatLoop> compileLoop() const;

    // Must start as Forever: a bare "repeat" never reaches parseHead, and "repeat forever" returns
    // from it without setting a form.
    Form m_form = Form::Forever;
    VxUnitWord m_unit = VxUnitWord::Character;
    // Becomes -1 after "down".
    double m_defaultStep = 1;
    double m_writtenCount = kVxNoNumber; // Of a count written as a number, whatever the settings.
    VxExpressionPtr m_operand;           // The count, the condition, the container or the last value.
    VxExpressionPtr m_start;
    // Null unless the head has a "step" part; exec hands over m_defaultStep beside it.
    VxExpressionPtr m_step;
    std::unique_ptr<VxVariableReference> m_variable;
    VxStatementList m_body;
    std::unique_ptr<VxFlatStatements> m_flat; // The first statements of the body, where they can run so.
    std::unique_ptr<VxFlatLoop> m_loop;       // The whole loop, where it can run so.
    std::optional<uint32_t> m_headPlace;      // Of a container that the run remembers (VxTextJoinRemember).
};

VxParseStatus VxRepeat::parse(VxScriptReader& reader)
{
    initPosition(reader);
    const VxParseStatus status = reader.next();
    // The end of the line at this point means a bare "repeat", which is a complete head. Any
    // status other than these two is a failure.
    const bool hasHead = status == VxParseStatus::Normal;
    if (!hasHead && status != VxParseStatus::EndOfLine)
        return reader.fail(RepeatHeadToken);
    if (hasHead && parseHead(reader) != VxParseStatus::Normal)
        return VxParseStatus::Error;
    // Tells a count written in the script from one that has to be worked out. With "repeat 10
    // times" the operand is a literal and m_writtenCount becomes 10; with "repeat n times" the
    // cast gives null and kVxNoNumber stays.
    if (const auto* literal = m_form == Form::Count ? dynamic_cast<const VxLiteral*>(m_operand.get()) : nullptr)
        m_writtenCount = literal->number();
    if (reader.skipToEndOfLine() != VxParseStatus::Normal)
        return reader.fail(hasHead ? RepeatHeadLine : RepeatEmptyHeadLine);
    return parseBody(reader);
}

// Expects the first token of the head to be the current one, as parse has already read it.
VxParseStatus VxRepeat::parseHead(VxScriptReader& reader)
{
    const std::optional<VxRepeatWord> word = reader.lookup<VxRepeatWord>();
    if (!word) {
        // The token is no repeat word, so it begins the count. It goes back for requireExpression
        // to read again; otherwise the 5 of "repeat 5" would be lost.
        reader.backup();
        m_form = Form::Count;
        return reader.requireExpression(m_operand, RepeatHead) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    switch (*word) {
    case VxRepeatWord::Forever: return VxParseStatus::Normal;
    case VxRepeatWord::For:
        return reader.accept(VxRepeatWord::Each) ? parseForEach(reader) : parseLastOperand(reader, Form::Count);
    case VxRepeatWord::Until: return parseLastOperand(reader, Form::Until);
    case VxRepeatWord::While: return parseLastOperand(reader, Form::While);
    case VxRepeatWord::With: return parseWith(reader);
    // These words only continue a head: "each" comes after "for", "times" after a count and "step"
    // after the last value of "with".
    case VxRepeatWord::Each:
    case VxRepeatWord::Step:
    case VxRepeatWord::Times: break;
    }
    std::fputs("Repeat: ERROR bad control form\n", stderr);
    return VxParseStatus::Error;
}

// Finishes the heads that close with a single expression, and sets m_form for them. Past the
// expression only the end of the line is accepted, apart from an optional "times" after a count.
VxParseStatus VxRepeat::parseLastOperand(VxScriptReader& reader, Form form)
{
    m_form = form;
    if (!reader.requireExpression(m_operand, RepeatHead))
        return VxParseStatus::Error;
    if (form == Form::Count)
        reader.accept(VxRepeatWord::Times);
    return reader.next() == VxParseStatus::EndOfLine ? VxParseStatus::Normal : reader.fail(RepeatHead);
}

// Works on the current token, so a caller has to advance the reader first. The name of a constant
// leaves m_variable null, which both callers report as RepeatVariable.
bool VxRepeat::makeVariable(VxScriptReader& reader)
{
    if (!reader.lookupConstant())
        m_variable = reader.findOrCreateVariable(reader.getTokenName(), kVxEmptyName);
    return m_variable != nullptr;
}

VxParseStatus VxRepeat::parseForEach(VxScriptReader& reader)
{
    // The unit has to be looked up before the reader moves on to the name of the variable, because
    // lookup looks at the current token.
    const std::optional<VxUnitWord> unit = reader.nextToken() ? reader.lookup<VxUnitWord>() : std::nullopt;
    if (!unit || !reader.nextToken())
        return reader.fail(RepeatHead);
    m_unit = *unit;
    if (!makeVariable(reader))
        return reader.fail(RepeatVariable);
    if (!reader.accept(VxTokenType::In))
        return reader.fail(RepeatWithoutIn);
    if (parseLastOperand(reader, Form::ForEach) != VxParseStatus::Normal)
        return VxParseStatus::Error;
    // Only a head of the handler's own text, not of text parsed while it runs, which is made anew for each run of it.
    VxScriptHandler* handler = reader.handler();
    // The place is stored and handed on in one expression because both sides must use the same
    // one: the operand is told to remember under it, and exec passes m_headPlace to
    // VxExecRepeatForEach. Without a handler, or with an operand that is not a join chain,
    // m_headPlace stays empty.
    if (handler != nullptr && handler->currentFrame() == nullptr && VxTextJoinIsChain(*m_operand))
        VxTextJoinRemember(*m_operand, *(m_headPlace = handler->newLoopHeadPlace()));
    return VxParseStatus::Normal;
}

// Takes the parts in the order they are written. "repeat with i = 5 down to 1" leaves 5 in
// m_start, 1 in m_operand, -1 in m_defaultStep and null in m_step; adding "step -2" fills m_step
// as well.
VxParseStatus VxRepeat::parseWith(VxScriptReader& reader)
{
    m_form = Form::With;
    if (!reader.nextToken())
        return reader.fail(RepeatWithoutVariable);
    if (!makeVariable(reader))
        return reader.fail(RepeatVariable);
    if (!reader.nextToken())
        return reader.fail(RepeatEndsAfterVariable);
    if (!reader.tokenIs(VxOperatorId::Equal))
        return reader.fail(RepeatWithoutEquals);

    // The chain stops at the first part that fails, so nothing after it is read and the code of
    // that part is the one reported.
    const bool parsed = reader.requireExpression(m_start, RepeatStartOrStep) &&
                        parseDirection(reader) == VxParseStatus::Normal &&
                        reader.requireExpression(m_operand, RepeatEndValue) &&
                        (!reader.accept(VxRepeatWord::Step) || reader.requireExpression(m_step, RepeatStartOrStep));
    return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
}

// Accepts "to" or "down to". "to" is found among the Factor keywords, and another keyword from
// that table gets its own error code. "down" is compared as text, after the table has been tried,
// and must have "to" behind it.
VxParseStatus VxRepeat::parseDirection(VxScriptReader& reader)
{
    if (!reader.nextToken())
        return reader.fail(RepeatWithoutTo);
    if (const VxKeywordEntry* word = reader.lookup(VxKeywordTable::Factor))
        return word->type == VxTokenType::To ? VxParseStatus::Normal : reader.fail(RepeatKeywordForTo);
    if (!reader.tokenIs("down"))
        return reader.fail(RepeatWithoutTo);
    m_defaultStep = -1;
    return reader.accept(VxTokenType::To) ? VxParseStatus::Normal : reader.fail(RepeatDownWithoutTo);
}

VxParseStatus VxRepeat::parseBody(VxScriptReader& reader)
{
    for (;;) {
        const VxParseStatus status = reader.next();
        if (status == VxParseStatus::EndOfLine) {
            // The reader stays at the end of a line until it is told to go on. If it cannot, the
            // script has run out before "end repeat", so the loop is reported as unclosed.
            if (reader.skipToEndOfLine() != VxParseStatus::Normal)
                return reader.fail(RepeatUnclosed);
        } else if (status != VxParseStatus::Normal) {
            return reader.fail(RepeatBodyToken);
        } else if (VxSyntaxLookupControlWord(reader) == VxControlWord::End) {
            if (!reader.accept(VxStatementId::Repeat))
                return reader.fail(RepeatUnclosed);
            // Both are made from the finished body, so they have to wait for "end repeat".
            // compileLoop also reads the form and operands that the head has left.
            m_flat = VxCompileNumberStatements(m_body);
            m_loop = compileLoop();
            return VxParseStatus::Normal;
        } else if (!VxSyntaxParseStatement(reader, m_body, {RepeatMisplacedKeyword, RepeatNoWord, RepeatStatement})) {
            return VxParseStatus::Error;
        }
    }
}

// Describes the loop to VxCompileNumberLoop by what controls it. The start, last value and step of
// "with" are not part of that; exec hands them over on each run.
std::unique_ptr<VxFlatLoop> VxRepeat::compileLoop() const
{
    switch (m_form) {
    case Form::Count: return VxCompileNumberLoop({}, m_body);
    case Form::Until:
    case Form::While:
        // "while" goes on as long as the condition is true and "until" as long as it is false, so
        // one call serves both with the wanted answer turned round.
        return VxCompileNumberLoop({.condition = m_operand.get(), .wanted = m_form == Form::While}, m_body);
    case Form::With: return VxCompileNumberLoop({.variable = m_variable.get()}, m_body);
    case Form::Forever: return VxCompileNumberLoop({.forever = true}, m_body);
    // This form has no whole-loop version, and exec passes none for it; its body can still use
    // m_flat.
    case Form::ForEach: return nullptr;
    }
    return nullptr;
}

void VxRepeat::exec(VxExecutionContext& context)
{
    switch (m_form) {
    case Form::Forever: return VxExecRepeatForever(context, m_body, m_flat.get(), m_loop.get());
    case Form::Count: return VxExecRepeatCount(context, m_body, *m_operand, m_flat.get(), m_loop.get(), m_writtenCount);
    case Form::ForEach:
        return VxExecRepeatForEach(context, m_body, *m_operand, *m_variable, m_unit, m_flat.get(), m_headPlace);
    case Form::Until: return VxExecRepeatUntil(context, m_body, *m_operand, m_flat.get(), m_loop.get());
    case Form::While: return VxExecRepeatWhile(context, m_body, *m_operand, m_flat.get(), m_loop.get());
    case Form::With:
        return VxExecRepeatWith(context, m_body, *m_start, *m_operand, m_step.get(), *m_variable, m_defaultStep,
                                m_flat.get(), m_loop.get());
    }
}

const VxCommandTable kCommands{command<VxRepeat>(VxStatementId::Repeat)};

} // namespace
