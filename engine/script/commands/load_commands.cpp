// load and unload.

#include "engine/exec/context.h"
#include "engine/exec/extensions/extensions.h"
#include "engine/exec/network/urls.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/expression.h"
#include "foundation/name.h"

namespace VxParseErrors {
constexpr VxParseError LoadUrl{216};
constexpr VxParseError LoadMessage{217};
constexpr VxParseError UnloadOperand{433};
constexpr VxParseError LoadExtensionSource{556};
constexpr VxParseError LoadExtensionNoResource{557};
constexpr VxParseError LoadExtensionNoPath{558};
constexpr VxParseError LoadExtensionResourcePath{559};
constexpr VxParseError LoadExtensionNoDataOrFile{560};
constexpr VxParseError LoadExtensionNoFrom{561};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError LoadOperand{288};
constexpr VxExecError LoadMessage{289};
constexpr VxExecError LoadExtensionSource{867};
constexpr VxExecError LoadExtensionResourcePath{868};
} // namespace VxExecErrors

namespace {

// Without the word "extension", both commands are about a URL.

class VxLoad final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_isExtension = reader.accept(VxOptionWord::Extension);
        return VxParseStatusOf(m_isExtension ? parseExtension(reader) : parseUrl(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_isExtension)
            return loadUrl(context);
        VxOwnedString resourcePath;
        if (!context.evalOptionalExprAsString(m_resourcePath.get(), nullptr, VxExecErrors::LoadExtensionResourcePath,
                                              resourcePath))
            return;
        if (m_isFromData) {
            if (VxOwnedData data; context.evalExprAsData(*m_source, VxExecErrors::LoadExtensionSource, data))
                VxEngineExecLoadExtensionFromData(context, data, resourcePath);
        } else if (VxOwnedString path; context.evalExprAsString(*m_source, VxExecErrors::LoadExtensionSource, path)) {
            VxEngineExecLoadExtensionFromFile(context, path, resourcePath);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_isExtension)
            return compileCall<&VxNetworkExecLoadUrl>(factory, {m_source, m_message});
        compileCall(factory,
                    m_isFromData ? VxExecMethod<&VxEngineExecLoadExtensionFromData>
                                 : VxExecMethod<&VxEngineExecLoadExtensionFromFile>,
                    {m_source, m_resourcePath});
    }

private:
    bool parseUrl(VxScriptReader& reader)
    {
        reader.accept(VxChunkType::Url);
        if (!reader.requireExpression(m_source, VxParseErrors::LoadUrl))
            return false;
        if (!reader.accept(VxRepeatWord::With))
            return true;
        reader.accept(VxOptionWord::Filler);
        return reader.requireExpression(m_message, VxParseErrors::LoadMessage);
    }

    void loadUrl(VxExecutionContext& context) const
    {
        VxOwnedName message;
        VxOwnedString url;
        if (context.evalOptionalExprAsName(m_message.get(), kVxEmptyName, VxExecErrors::LoadMessage, message) &&
            context.evalExprAsString(*m_source, VxExecErrors::LoadOperand, url))
            VxNetworkExecLoadUrl(context, url, message);
    }

    bool parseExtension(VxScriptReader& reader)
    {
        using namespace VxParseErrors;
        if (!reader.require(VxPreposition::From, LoadExtensionNoFrom))
            return false;
        m_isFromData = reader.accept(VxOptionWord::Data);
        if ((!m_isFromData && !reader.require(VxOptionWord::File, LoadExtensionNoDataOrFile)) ||
            !reader.requireExpression(m_source, LoadExtensionSource))
            return false;
        return !reader.accept(VxRepeatWord::With) ||
               (reader.require(VxOptionWord::Resource, LoadExtensionNoResource) &&
                reader.require(VxOptionWord::Path, LoadExtensionNoPath) &&
                reader.requireExpression(m_resourcePath, LoadExtensionResourcePath));
    }

    VxExpressionPtr m_source;
    VxExpressionPtr m_resourcePath;
    VxExpressionPtr m_message;
    bool m_isExtension = false;
    bool m_isFromData = false;
};

class VxUnload final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_isExtension = reader.accept(VxOptionWord::Extension);
        if (!m_isExtension)
            reader.accept(VxChunkType::Url);
        return VxParseStatusOf(reader.requireExpression(m_name, VxParseErrors::UnloadOperand));
    }

    void exec(VxExecutionContext& context) override
    {
        if (VxOwnedString name; context.evalExprAsString(*m_name, VxExecErrors::LoadOperand, name))
            (m_isExtension ? VxEngineExecUnloadExtension : VxNetworkExecUnloadUrl)(context, name);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall(factory,
                    m_isExtension ? VxExecMethod<&VxEngineExecUnloadExtension> : VxExecMethod<&VxNetworkExecUnloadUrl>,
                    {m_name});
    }

private:
    VxExpressionPtr m_name;
    bool m_isExtension = false;
};

const VxCommandTable kCommands{
    command<VxLoad>(VxStatementId::Load),
    command<VxUnload>(VxStatementId::Unload),
};

} // namespace
