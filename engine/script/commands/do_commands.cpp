// The commands that run further script text: do, debugdo, include, require, and the text of a server page.

#include "engine/exec/context.h"
#include "engine/exec/engine/evaluation.h"
#include "engine/exec/engine/foreign_scripts.h"
#include "engine/exec/interface/widget_commands.h"
#include "engine/exec/method_infos.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/syntax_factory.h"

namespace VxParseErrors {
constexpr VxParseError DoScript{83};
constexpr VxParseError DoLanguage{84};
constexpr VxParseError DoWidget{481};
constexpr VxParseError IncludeFile{514};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError DoLanguage{164};
constexpr VxExecError IncludeFile{733};
constexpr VxExecError DoNotInWidget{881};
} // namespace VxExecErrors

namespace {

// Serves do and debugdo. A successful parse sets at most one place: a language, a widget, the
// browser or the caller. With none of them the script runs through the plain or the debug call.
class VxDo final : public VxStatement {
public:
    explicit VxDo(bool isDebugDo) : m_isDebugDo(isDebugDo) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        const bool parsed = reader.requireExpression(m_script, VxParseErrors::DoScript) && parsePlace(reader);
        return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString script;
        // The script text is evaluated before the widget is resolved or the language evaluated, so
        // a failure here means neither of those is touched.
        if (!context.evalExprAsString(*m_script, VxExecErrors::TextOperand, script))
            return;

        // The first match wins, and widget, browser and language are tested before the debug flag.
        // So debugdo x as y goes to doAsLanguage, and the flag plays no part there.
        if (m_widget)
            doInWidget(context, script);
        else if (m_inBrowser)
            VxLegacyExecDoInBrowser(context, script);
        else if (m_language)
            doAsLanguage(context, script);
        else if (m_isDebugDo)
            VxDebuggingExecDebugDo(context, script, line(), column());
        else if (m_inCaller)
            VxEngineExecDoInCaller(context, script, line(), column());
        else
            VxEngineExecDo(context, script, line(), column());
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_widget)
            compileCall<&VxInterfaceExecDoInWidget>(factory, {m_script, m_widget});
        else if (m_inBrowser)
            compileCall<&VxLegacyExecDoInBrowser>(factory, {m_script});
        else if (m_language)
            compileCall<&VxScriptingExecDoAsAlternateLanguage>(factory, {m_script, m_language});
        else if (m_isDebugDo)
            compileCall<&VxDebuggingExecDebugDo>(factory, {m_script, VxSyntaxUint(line()), VxSyntaxUint(column())});
        else
            compileCall<&VxEngineExecDo>(factory, {m_script, VxSyntaxUint(line()), VxSyntaxUint(column())});
    }

private:
    bool parsePlace(VxScriptReader& reader)
    {
        // Without "in", the "as" clause is optional: do x succeeds here at once, while do x as
        // needs an expression to follow and fails without one.
        if (!reader.accept(VxPreposition::In))
            return !reader.accept(VxPreposition::As) || reader.requireExpression(m_language, VxParseErrors::DoLanguage);
        m_inBrowser = reader.accept(VxOptionWord::Browser);
        // The test of m_inBrowser keeps a second word from being consumed: once "browser" has
        // matched, a following "caller" is left in the reader.
        m_inCaller = !m_inBrowser && reader.accept(VxOptionWord::Caller);
        // After "in", anything but the two words must be a chunk. Whether it names a widget is not
        // known until the script runs, so doInWidget checks that.
        return m_inBrowser || m_inCaller || VxRequireChunk(reader, m_widget, VxParseErrors::DoWidget);
    }

    void doInWidget(VxExecutionContext& context, VxStringRef script)
    {
        VxObjectPart widget;
        // The order matters: widget.object is read only when getObject has succeeded. A chunk
        // without an object and an object of another type raise the same error.
        if (!m_widget->getObject(context, widget) || widget.object->getType() != VxObjectType::Widget)
            return context.throwError(VxExecErrors::DoNotInWidget);
        VxInterfaceExecDoInWidget(context, script, *widget.object);
    }

    void doAsLanguage(VxExecutionContext& context, VxStringRef script)
    {
        VxOwnedString language;
        // A language that cannot be evaluated ends the command here, and the script is not run.
        if (context.evalExprAsString(*m_language, VxExecErrors::DoLanguage, language))
            VxScriptingExecDoAsAlternateLanguage(context, script, language);
    }

    VxExpressionPtr m_script;
    VxExpressionPtr m_language;
    // Set only for "in" followed by a chunk; otherwise null, which exec and compile test to choose
    // the branch.
    std::unique_ptr<VxChunk> m_widget;
    bool m_isDebugDo;
    bool m_inBrowser = false;
    bool m_inCaller = false;
};

// Serves include and require, which parse alike. The flag only travels to VxServerExecInclude, as
// an argument in exec and as a constant in compile.
class VxInclude final : public VxStatement {
public:
    explicit VxInclude(bool isRequire) : m_isRequire(isRequire) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return reader.requireExpression(m_file, VxParseErrors::IncludeFile) ? VxParseStatus::Normal
                                                                            : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString file;
        if (context.evalExprAsString(*m_file, VxExecErrors::IncludeFile, file))
            VxServerExecInclude(context, file, m_isRequire);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxServerExecInclude>(factory, {m_file, VxSyntaxBool(m_isRequire)});
    }

private:
    VxExpressionPtr m_file;
    bool m_isRequire;
};

// Holds literal text rather than an expression, so exec has nothing to evaluate and no operand
// error to raise.
class VxEcho final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The text is the reader's current token, taken whole. No further token is read and the
        // parse cannot fail.
        m_text = VxRetained(reader.getToken());
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override { VxServerExecEcho(context, m_text); }
    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxServerExecEcho>(factory, {VxSyntaxValue(m_text)});
    }

private:
    VxOwnedString m_text;
};

// The bool after the class becomes the constructor's argument, so one class can serve two ids:
// false makes do and include, true makes debugdo and require.
const VxCommandTable kCommands{
    command<VxDo, false>(VxStatementId::Do),
    command<VxDo, true>(VxStatementId::DebugDo),
    command<VxInclude, false>(VxStatementId::Include),
    command<VxInclude, true>(VxStatementId::Require),
    command<VxEcho>(VxStatementId::Echo),
};

} // namespace
