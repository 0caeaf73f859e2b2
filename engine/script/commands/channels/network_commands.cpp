// accept and post.

#include "engine/exec/context.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/network/urls.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/expression.h"

namespace VxParseErrors {
constexpr VxParseError AcceptOperand{4};
constexpr VxParseError PostData{282};
constexpr VxParseError PostWithoutTo{283};
constexpr VxParseError PostUrl{284};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError AcceptOperand{4};
constexpr VxExecError PostUrl{398};
constexpr VxExecError PostData{399};
} // namespace VxExecErrors

namespace {

// accept [secure | datagram] [connections on port] PORT [with] [message] MESSAGE [with | without verification]
class VxAccept final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        constexpr int kMostFillers = 3;
        initPosition(reader);
        m_isSecure = reader.accept(VxSocketWord::Secure);
        m_isDatagram = !m_isSecure && reader.accept(VxSocketWord::Datagram);
        for (int count = 0; count < kMostFillers; ++count)
            reader.acceptAny<VxSocketWord>();
        if (!reader.requireExpression(m_port, AcceptOperand))
            return VxParseStatus::Error;

        reader.accept(VxRepeatWord::With);
        reader.accept(VxOptionWord::Filler);
        if (!reader.requireExpression(m_message, AcceptOperand))
            return VxParseStatus::Error;
        m_verifies = reader.accept(VxRepeatWord::With);
        const bool hasClause = m_verifies || reader.accept(VxSyntaxWord::Without);
        return VxParseStatusOf(!hasClause || reader.require(VxSecureWord::Verification, SocketClause));
    }

    void exec(VxExecutionContext& context) override
    {
        uint32_t port;
        VxOwnedName message;
        if (!context.evalExprAsUInt(*m_port, VxExecErrors::AcceptOperand, port) ||
            !context.evalExprAsName(*m_message, VxExecErrors::AcceptOperand, message))
            return;
        if (m_isDatagram)
            VxNetworkExecAcceptDatagramConnectionsOnPort(context, port, message);
        else if (m_isSecure)
            VxNetworkExecAcceptSecureConnectionsOnPort(context, port, message, m_verifies);
        else
            VxNetworkExecAcceptConnectionsOnPort(context, port, message);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_isDatagram)
            compileCall<&VxNetworkExecAcceptDatagramConnectionsOnPort>(factory, {m_port, m_message});
        else if (m_isSecure)
            compileCall<&VxNetworkExecAcceptSecureConnectionsOnPort>(factory,
                                                                     {m_port, m_message, VxSyntaxBool(m_verifies)});
        else
            compileCall<&VxNetworkExecAcceptConnectionsOnPort>(factory, {m_port, m_message});
    }

private:
    VxExpressionPtr m_port;
    VxExpressionPtr m_message;
    bool m_isDatagram = false;
    bool m_isSecure = false;
    bool m_verifies = false;
};

// post DATA to [url] URL
class VxPost final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.requireExpression(m_data, VxParseErrors::PostData) ||
            !reader.require(VxTokenType::To, VxParseErrors::PostWithoutTo))
            return VxParseStatus::Error;
        reader.accept(VxChunkType::Url);
        return VxParseStatusOf(reader.requireExpression(m_url, VxParseErrors::PostUrl));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedValue data;
        VxOwnedString url;
        if (context.evalExprAsValue(*m_data, VxExecErrors::PostData, data) &&
            context.evalExprAsString(*m_url, VxExecErrors::PostUrl, url))
            VxNetworkExecPostToUrl(context, data, url);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxNetworkExecPostToUrl>(factory, {m_data, m_url});
    }

private:
    VxExpressionPtr m_data;
    VxExpressionPtr m_url;
};

const VxCommandTable kCommands{
    command<VxAccept>(VxStatementId::Accept),
    command<VxPost>(VxStatementId::Post),
};

} // namespace
