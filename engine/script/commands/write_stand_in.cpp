// "write TEXT to stdout", by which a program with windows says anything at all.
// TODO(#10): delete this file; the whole write command takes its place.

#include "engine/exec/context.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression.h"
#include "engine/system/file_handle.h"
#include "engine/system/system.h"
#include "foundation/string.h"

namespace {

class VxWriteToStandardOutput final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        const bool isValid = reader.parseExpression(m_text) == VxParseStatus::Normal &&
                             reader.accept(VxPreposition::To) && reader.accept(VxFileWord::StandardOutput);
        return isValid ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text;
        if (!context.evalExprAsString(*m_text, VxExecError::None, text))
            return;
        const std::string bytes = VxStringConvertToNative(text);
        std::ignore = Vxstdout->write(bytes.data(), bytes.size());
    }

private:
    VxExpressionPtr m_text;
};

const VxCommandTable kCommands{command<VxWriteToStandardOutput>(VxStatementId::Write)};

} // namespace
