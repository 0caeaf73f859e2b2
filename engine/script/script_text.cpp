// Runs text that a script supplies, with the variables of the handler that is running.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/run_state.h"
#include "engine/core/settings/script.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/control/recursion_limit.h"
#include "engine/script/handler.h"
#include "engine/script/statement_parser.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError DoAborted{160};
constexpr VxExecError DoParse{161};
constexpr VxExecError DoStatement{162};
constexpr VxExecError DoLine{165};
constexpr VxExecError DoNoWord{166};
constexpr VxExecError DoMisplacedKeyword{167};
constexpr VxExecError ExpressionText{831};
} // namespace VxExecErrors

namespace {

// Makes names mean the variables of the context's run, which need not be the handler's innermost.
class FrameSelection {
public:
    explicit FrameSelection(VxExecutionContext& context)
        : m_selection(context.handler() ? context.handler()->currentFrame() : m_noFrame, context.frame())
    {}

private:
    // Stands in for the handler's frame pointer when the context has no handler. It must be
    // declared before the selection, which refers to it, because members are initialised in the
    // order of their declaration.
    VxCallFrame* m_noFrame = nullptr;
    VxScopedValue<VxCallFrame*> m_selection;
};

bool parseStatements(VxExecutionContext& context, VxStringRef text, VxScriptPosition place, VxStatementList& statements)
{
    // Errors are reported at the place of the statement that supplied the text, not at a place
    // inside the text.
    const auto fail = [&](VxExecError code, VxValueRef hint) {
        Vxexecerrors.addWithValue(code, place.line, place.column, hint);
        return false;
    };

    // While the text is parsed, variables need no declaration, whatever the script itself asks
    // for.
    const VxScopedValue undeclaredVariables(Vxexplicitvariables, false);
    VxScriptReader reader = VxScriptReader::createForContext(context, text);
    reader.setLine(place.line > 0 ? place.line - 1 : 0);
    for (;;) {
        const VxParseStatus status = reader.next();
        // The one way to succeed. Empty text gets here at once and leaves no statements.
        if (status == VxParseStatus::EndOfText)
            return true;
        if (status == VxParseStatus::EndOfLine) {
            // next() stays before a line end, so the loop would not move on without this.
            if (reader.skipToEndOfLine() != VxParseStatus::Normal)
                return fail(VxExecErrors::DoLine, text);
            continue;
        }

        // A failed read leaves the statement null and so shares the error handling below.
        VxStatementPtr statement = status == VxParseStatus::Normal ? VxSyntaxCreateStatementAtToken(reader) : nullptr;
        if (!statement) {
            return fail(VxSyntaxLookupControlWord(reader) ? VxExecErrors::DoMisplacedKeyword : VxExecErrors::DoNoWord,
                        reader.getToken());
        }
        if (statement->parse(reader) != VxParseStatus::Normal)
            return fail(VxExecErrors::DoParse, text);
        // The reference keeps the object reachable while its owning pointer is moved into settle;
        // what settle answers is what joins the list.
        VxStatement& parsed = *statement;
        statements.push_back(parsed.settle(std::move(statement)));
    }
}

// The whole text as one expression, or null.
VxExpressionPtr parseExpression(VxExecutionContext& context, VxStringRef text)
{
    VxScriptReader reader = VxScriptReader::createForContext(context, text);
    VxExpressionPtr expression;
    // Nothing may follow the expression: `1 + 2 3` gives null, and so does a line end after it.
    if (reader.parseExpression(expression) != VxParseStatus::Normal || reader.next() != VxParseStatus::EndOfText)
        return nullptr;
    return expression;
}

} // namespace

bool VxExecutionContext::evalExprTextAsExecValue(VxStringRef text, VxExecValue& value)
{
    // Evaluated text can itself evaluate text, so the depth is checked before anything is parsed.
    if (!failUnless(VxEnsureRecursionAllowed(object())))
        return false;
    // Must come before parsing and last through evaluation, since both look up variables by name.
    const FrameSelection selection(*this);
    // Text evaluated again in the same run of a handler (value() or merge in a loop) may take its first parse.
    const std::shared_ptr<VxExpression> expression = m_handler != nullptr && m_frame != nullptr
                                                         ? m_handler->parseExpressionText(*this, text, parseExpression)
                                                         : parseExpression(*this, text);
    // A text that did not parse stops at failUnless, so the null expression is not dereferenced.
    return failUnless(expression != nullptr) && evalExpr(*expression, VxExecErrors::ExpressionText, value);
}

bool VxExecutionContext::evalExprText(VxStringRef text, VxOwnedValue& value)
{
    VxExecValue result;
    return evalExprTextAsExecValue(text, result) && convertExecValue(result, value);
}

void VxExecutionContext::doScriptText(VxStringRef text, uint32_t line, uint32_t column)
{
    const FrameSelection selection(*this);
    VxStatementList statements;
    // The whole text is parsed before its first statement runs, so a mistake in the last line
    // means that nothing is executed.
    if (!failUnless(VxEnsureRecursionAllowed(object()) && parseStatements(*this, text, {line, column}, statements)))
        return;

    // The settings that the text changes, and the ways in which it ends early, stay inside it.
    VxExecutionContext inner = *this;
    for (const VxStatementPtr& statement : statements) {
        statement->exec(inner);
        // An error is the one status passed on to the outer context. Others end the text and leave
        // the outer status as it was.
        if (inner.status() == VxExecStatus::Error) {
            Vxexecerrors.addWithValue(VxExecErrors::DoStatement, line, column, text);
            setError();
        }
        if (inner.status() != VxExecStatus::Normal || Vxexittop)
            return;
    }
    // Reached only when each statement ended normally; the abort key is not asked for between them
    // here.
    if (Vxscreen->checkAbortKey()) {
        Vxexecerrors.add(VxExecErrors::DoAborted, line, column);
        setError();
    }
}
