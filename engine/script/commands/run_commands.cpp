// The commands by which a script holds, ends or checks its own run: wait, quit and assert.

#include "engine/core/settings/system.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/control.h"
#include "engine/script/commands/command.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/expression.h"
#include "engine/script/syntax_factory.h"

namespace VxParseErrors {
constexpr VxParseError WaitIncomplete{450};
constexpr VxParseError AssertExpression{538};
} // namespace VxParseErrors

namespace {

// The operand decides what is run: without one the wait lasts Vxmaxwait, and with one m_kind says
// whether it is a duration or a condition. parse leaves the operand null only when "messages"
// stands where it would begin.
class VxWait final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // A bare "wait" is refused here. Otherwise the token just read is tried as a kind word,
        // and when it is none it is handed back, because it may be "messages" or the beginning of
        // the operand. In "wait 5 seconds" the 5 is read twice in this way, and m_kind stays For.
        if (!reader.nextToken())
            return reader.fail(VxParseErrors::WaitIncomplete);
        if (const auto word = reader.lookup<VxRepeatWord>())
            m_kind = *word;
        else
            reader.backup();

        // This has to be tried before the expression, or "messages" would be read as the operand.
        // On this way out m_operand stays null, so exec and compile do not look at the kind.
        m_withMessages = reader.accept(VxWaitWord::Messages);
        if (m_withMessages)
            return VxParseStatus::Normal;

        if (!reader.requireExpression(m_operand, VxParseErrors::WaitOperand))
            return VxParseStatus::Error;
        // Only a duration has a unit. After "while" and "until" the operand is a condition, and
        // m_unit stays None.
        if (m_kind == VxRepeatWord::For)
            m_unit = parseTimeUnit(reader);
        // The word "with" alone sets the flag. The "messages" after it is taken when it is there,
        // but its absence is no error.
        m_withMessages = reader.accept(VxRepeatWord::With);
        if (m_withMessages)
            reader.accept(VxWaitWord::Messages);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        // Has no value until evalExprAsDouble succeeds. The && in the last branch keeps it from
        // being read after a failure, and then no wait is begun.
        double duration;
        // The null test comes first because every later branch that evaluates or passes on the
        // operand dereferences it.
        if (!m_operand)
            VxEngineExecWaitFor(context, Vxmaxwait, VxFunctionId::None, m_withMessages);
        else if (m_kind == VxRepeatWord::While)
            VxEngineExecWaitWhile(context, *m_operand, m_withMessages);
        else if (m_kind == VxRepeatWord::Until)
            VxEngineExecWaitUntil(context, *m_operand, m_withMessages);
        else if (m_kind == VxRepeatWord::For &&
                 context.evalExprAsDouble(*m_operand, VxExecErrors::WaitOperand, duration))
            VxEngineExecWaitFor(context, duration, m_unit, m_withMessages);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand messages = VxSyntaxBool(m_withMessages);
        // The cases stand in the same order as in exec, so that the call described is the one that
        // would run. The operand goes in as an expression, not as a value.
        if (!m_operand)
            compileCall<&VxEngineExecWaitFor>(factory, {VxSyntaxDouble(Vxmaxwait), VxSyntaxUint(0), messages});
        else if (m_kind == VxRepeatWord::While)
            compileCall<&VxEngineExecWaitWhile>(factory, {m_operand, messages});
        else if (m_kind == VxRepeatWord::Until)
            compileCall<&VxEngineExecWaitUntil>(factory, {m_operand, messages});
        else
            compileCall<&VxEngineExecWaitFor>(factory, {m_operand, VxSyntaxUint(m_unit), messages});
    }

private:
    VxExpressionPtr m_operand;
    VxRepeatWord m_kind = VxRepeatWord::For;
    VxFunctionId m_unit = VxFunctionId::None;
    bool m_withMessages = false;
};

class VxQuit final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The exit code is optional, so failing to read one is no error and parse always succeeds.
        // The reset drops whatever a failed attempt left behind, since a null m_exitCode is what
        // stands for code 0.
        if (!reader.tentative([&] { return reader.parseExpression(m_exitCode) == VxParseStatus::Normal; }))
            m_exitCode.reset();
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        int32_t exitCode;
        // When the exit code cannot be evaluated, the program does not quit.
        if (context.evalOptionalExprAsInt(m_exitCode.get(), 0, VxExecError::None, exitCode))
            VxEngineExecQuit(context, exitCode);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxEngineExecQuit>(factory, {m_exitCode ? VxSyntaxOperand(m_exitCode) : VxSyntaxInt(0)});
    }

private:
    VxExpressionPtr m_exitCode;
};

class VxAssert final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // In "assert true and x" the first word is no kind: it begins the expression.
        const bool hasKind = reader.tentative(
            [&] { return parseKind(reader) && reader.parseExpression(m_expression) == VxParseStatus::Normal; });
        if (hasKind)
            return VxParseStatus::Normal;
        // A failed attempt can leave another kind behind. In "assert false and x" parseKind takes
        // "false" and sets False, then "and x" is no expression. The whole of "false and x" is now
        // read as one, and it has to be asserted as True.
        m_kind = VxAssertKind::True;
        return reader.requireExpression(m_expression, VxParseErrors::AssertExpression) ? VxParseStatus::Normal
                                                                                       : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        // Starts as false because it is handed on even when the evaluation fails.
        bool value = false;
        const bool wasEvaluated = context.evalExprAsNonStrictBool(*m_expression, VxExecError::None, value);
        // An error in the expression is a result for the assertion to judge, not an error of the
        // script, so it is dropped here and passed on as wasEvaluated.
        if (!wasEvaluated)
            context.ignoreError();
        VxEngineExecAssert(context, m_kind, wasEvaluated, value);
    }
    // An assertion describes nothing.
    void compile(VxSyntaxFactory&) const override {}

private:
    // Returns whether a kind word was read. "true" sets nothing, as m_kind already starts as True;
    // this relies on parse calling the function once, before anything else changes the kind.
    bool parseKind(VxScriptReader& reader)
    {
        if (reader.accept(VxOptionWord::False))
            m_kind = VxAssertKind::False;
        else if (reader.accept(VxOptionWord::Success))
            m_kind = VxAssertKind::Success;
        else if (reader.accept(VxOptionWord::Failure))
            m_kind = VxAssertKind::Failure;
        else
            return reader.accept(VxOptionWord::True);
        return true;
    }

    VxExpressionPtr m_expression;
    VxAssertKind m_kind = VxAssertKind::True;
};

const VxCommandTable kCommands{
    command<VxWait>(VxStatementId::Wait),
    command<VxQuit>(VxStatementId::Quit),
    command<VxAssert>(VxStatementId::Assert),
};

} // namespace
