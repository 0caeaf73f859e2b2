// The commands that deal with other programs: launch, kill, reply and request.

#include "engine/exec/context.h"
#include "engine/exec/engine/foreign_scripts.h"
#include "engine/exec/files/processes.h"
#include "engine/exec/interface/widget_commands.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/system/services.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError KillName{210};
constexpr VxParseError KillWithoutProcess{211};
constexpr VxParseError LaunchOperand{212};
constexpr VxParseError ReplyText{343};
constexpr VxParseError ReplyKeyword{344};
constexpr VxParseError RequestOperand{345};
constexpr VxParseError RequestProgram{346};
constexpr VxParseError RequestNoPart{347};
constexpr VxParseError RequestBadPart{348};
constexpr VxParseError LaunchWidget{568};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError KillName{278};
constexpr VxExecError KillSignal{279};
constexpr VxExecError LaunchOperand{280};
constexpr VxExecError ReplyKeyword{503};
constexpr VxExecError ReplyText{504};
constexpr VxExecError RequestKeyword{505};
constexpr VxExecError RequestExpression{506};
constexpr VxExecError RequestProgram{507};
constexpr VxExecError LaunchNotInWidget{880};
} // namespace VxExecErrors

namespace {

// launch document DOCUMENT | launch url URL [in WIDGET] | launch [DOCUMENT with] APPLICATION
class VxLaunch final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        const bool isDocument = reader.accept(VxChunkType::Document);
        m_isUrl = !isDocument && reader.accept(VxChunkType::Url);
        if (!reader.requireExpression(m_document, LaunchOperand))
            return VxParseStatus::Error;
        if (m_isUrl)
            return VxParseStatusOf(!reader.accept(VxPreposition::In) || VxRequireChunk(reader, m_widget, LaunchWidget));
        if (isDocument)
            return VxParseStatus::Normal;
        if (reader.accept(VxRepeatWord::With))
            return VxParseStatusOf(reader.requireExpression(m_application, LaunchOperand));
        m_application = std::move(m_document);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedName application;
        VxOwnedString document;
        if (!context.evalOptionalExprAsName(m_application.get(), nullptr, VxExecErrors::LaunchOperand, application) ||
            !context.evalOptionalExprAsString(m_document.get(), nullptr, VxExecErrors::LaunchOperand, document))
            return;
        if (application)
            VxFilesExecLaunchApp(context, application, document);
        else if (!m_isUrl)
            VxFilesExecLaunchDocument(context, document);
        else if (!m_widget)
            VxFilesExecLaunchUrl(context, document);
        else if (VxObjectPart widget;
                 VxResolveAs(context, *m_widget, {VxObjectType::Widget}, VxExecErrors::LaunchNotInWidget, widget))
            VxInterfaceExecLaunchUrlInWidget(context, document, *widget.object);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_application)
            compileCall<&VxFilesExecLaunchApp>(factory, {m_application, m_document});
        else if (!m_isUrl)
            compileCall<&VxFilesExecLaunchDocument>(factory, {m_document});
        else if (!m_widget)
            compileCall<&VxFilesExecLaunchUrl>(factory, {m_document});
        else
            compileCall<&VxInterfaceExecLaunchUrlInWidget>(factory, {m_document, m_widget});
    }

private:
    VxExpressionPtr m_document; // Or the URL.
    VxExpressionPtr m_application;
    std::unique_ptr<VxChunk> m_widget;
    bool m_isUrl = false;
};

// kill [SIGNAL] process NAME
class VxKill final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        return VxParseStatusOf(
            (reader.comesNext(VxFileWord::Process) || reader.requireExpression(m_signal, KillWithoutProcess)) &&
            reader.require(VxFileWord::Process, KillWithoutProcess) && reader.requireExpression(m_name, KillName));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString signal, name;
        if (context.evalOptionalExprAsString(m_signal.get(), nullptr, VxExecErrors::KillSignal, signal) &&
            context.evalExprAsString(*m_name, VxExecErrors::KillName, name))
            VxFilesExecKillProcess(context, name, signal);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxFilesExecKillProcess>(factory, {m_name, m_signal});
    }

private:
    VxExpressionPtr m_signal;
    VxExpressionPtr m_name;
};

// [with [keyword] KEYWORD]
bool parseKeyword(VxScriptReader& reader, VxExpressionPtr& keyword, VxParseError code, VxExpressionForm form)
{
    if (!reader.accept(VxRepeatWord::With))
        return true;
    reader.accept(VxOptionWord::Filler);
    return reader.requireExpression(keyword, code, form);
}

class VxReply final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_isError = reader.accept(VxLockWord::ErrorDialogs);
        return VxParseStatusOf(reader.requireExpression(m_text, VxParseErrors::ReplyText) &&
                               parseKeyword(reader, m_keyword, VxParseErrors::ReplyKeyword, VxExpressionForm::Factor));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text, keyword;
        if (!context.evalExprAsString(*m_text, VxExecErrors::ReplyText, text))
            return;
        if (m_isError)
            VxScriptingExecReplyError(context, text);
        else if (context.evalOptionalExprAsString(m_keyword.get(), nullptr, VxExecErrors::ReplyKeyword, keyword))
            VxScriptingExecReply(context, text, keyword);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_isError)
            return compileCall<&VxScriptingExecReplyError>(factory, {m_text});
        compileCall<&VxScriptingExecReply>(factory, {m_text, m_keyword});
    }

private:
    VxExpressionPtr m_text;
    VxExpressionPtr m_keyword;
    bool m_isError = false;
};

// request appleEvent PART [with keyword KEYWORD] | request EXPRESSION from program PROGRAM
class VxRequest final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        if (reader.accept(VxAppleEventWord::AppleEvent))
            return VxParseStatusOf(VxRequireAny(reader, m_part, RequestNoPart, RequestBadPart) &&
                                   parseKeyword(reader, m_text, RequestOperand, VxExpressionForm::Whole));
        if (!reader.requireExpression(m_text, RequestOperand))
            return VxParseStatus::Error;
        reader.accept(VxPreposition::From);
        reader.accept(VxTokenType::Of);
        reader.accept(VxDialogKind::Program);
        return VxParseStatusOf(reader.requireExpression(m_program, RequestProgram));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text, program;
        if (!m_program) {
            if (context.evalOptionalExprAsString(m_text.get(), kVxEmptyString, VxExecErrors::RequestKeyword, text))
                VxScriptingExecRequestAppleEvent(context, m_part, text);
        } else if (context.evalExprAsString(*m_text, VxExecErrors::RequestExpression, text) &&
                   context.evalExprAsString(*m_program, VxExecErrors::RequestProgram, program)) {
            VxScriptingExecRequestFromProgram(context, text, program);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_program)
            return compileCall<&VxScriptingExecRequestAppleEvent>(factory, {VxSyntaxUint(m_part), m_text});
        compileCall<&VxScriptingExecRequestFromProgram>(factory, {m_text, m_program});
    }

private:
    VxAppleEventWord m_part{};
    VxExpressionPtr m_text; // The keyword or the expression.
    VxExpressionPtr m_program;
};

const VxCommandTable kCommands{
    command<VxLaunch>(VxStatementId::Launch),
    command<VxKill>(VxStatementId::Kill),
    command<VxReply>(VxStatementId::Reply),
    command<VxRequest>(VxStatementId::Request),
};

} // namespace
