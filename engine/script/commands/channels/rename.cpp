// rename [file] [folder] OLD [to] NEW

#include "engine/exec/context.h"
#include "engine/exec/files/file_system.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/expression.h"

namespace VxParseErrors {
constexpr VxParseError RenameOperand{318};
}

namespace VxExecErrors {
constexpr VxExecError RenameOldPath{486};
constexpr VxExecError RenameNewPath{487};
} // namespace VxExecErrors

namespace {

// Both paths are required, so a parse that succeeds leaves both expressions set, and exec and
// compile can use them unchecked.
class VxRename final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // Either word, both in this order, or neither may stand before the old path. The answers
        // are dropped, so rename file and rename folder end in the same call.
        reader.accept(VxThereWord::File);
        reader.accept(VxThereWord::Folder);
        if (!reader.requireExpression(m_oldPath, VxParseErrors::RenameOperand))
            return VxParseStatus::Error;
        // This word is optional too: rename a to b and rename a b give the same two operands.
        reader.accept(VxPreposition::To);
        return VxParseStatusOf(reader.requireExpression(m_newPath, VxParseErrors::RenameOperand));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString oldPath, newPath;
        // The old path is evaluated first, and a failure there skips the new one, so the rename
        // runs only once both have given a string.
        if (context.evalExprAsString(*m_oldPath, VxExecErrors::RenameOldPath, oldPath) &&
            context.evalExprAsString(*m_newPath, VxExecErrors::RenameNewPath, newPath))
            VxFilesExecRename(context, oldPath, newPath);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxFilesExecRename>(factory, {m_oldPath, m_newPath});
    }

private:
    VxExpressionPtr m_oldPath;
    VxExpressionPtr m_newPath;
};

const VxCommandTable kCommands{command<VxRename>(VxStatementId::Rename)};

} // namespace
