// load and unload.

#include "engine/exec/context.h"
#include "engine/exec/extensions/extensions.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression.h"

namespace VxParseErrors {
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
constexpr VxExecError LoadExtensionSource{867};
constexpr VxExecError LoadExtensionResourcePath{868};
} // namespace VxExecErrors

namespace {

// TODO(#10): without the word "extension", both commands are about a URL.

class VxLoad final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return reader.accept(VxOptionWord::Extension) && parseExtension(reader) ? VxParseStatus::Normal
                                                                                : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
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

private:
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
    bool m_isFromData = false;
};

class VxUnload final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return reader.accept(VxOptionWord::Extension) && reader.requireExpression(m_name, VxParseErrors::UnloadOperand)
                   ? VxParseStatus::Normal
                   : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        if (VxOwnedString name; context.evalExprAsString(*m_name, VxExecErrors::LoadOperand, name))
            VxEngineExecUnloadExtension(context, name);
    }

private:
    VxExpressionPtr m_name;
};

const VxCommandTable kCommands{
    command<VxLoad>(VxStatementId::Load),
    command<VxUnload>(VxStatementId::Unload),
};

} // namespace
