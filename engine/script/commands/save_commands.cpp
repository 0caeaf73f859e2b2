// save STACK [as FILE] [with newest format | with format VERSION], and revert.

#include "engine/core/settings/system.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/saving.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError SaveStack{355};
constexpr VxParseError SaveFile{356};
constexpr VxParseError SaveFormat{569};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError SaveFile{517};
constexpr VxExecError SaveNoTarget{519};
constexpr VxExecError SaveNotAStack{520};
constexpr VxExecError SaveVersion{883};
} // namespace VxExecErrors

namespace {

// parse fills either m_newest or m_version, never both, and exec and compile choose the call by
// them. With neither set, the setting Vxstackfileversion gives the format.
class VxSave final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!VxRequireChunk(reader, m_stack, VxParseErrors::SaveStack))
            return VxParseStatus::Error;
        // The file is required only once "as" has been read. Without "as" m_file stays null, and
        // exec passes an empty string for it.
        if (reader.accept(VxPreposition::As) && !reader.requireExpression(m_file, VxParseErrors::SaveFile))
            return VxParseStatus::Error;
        if (!reader.accept(VxRepeatWord::With))
            return VxParseStatus::Normal;

        // "newest" stands before "format" and a version after it, so this has to be asked first.
        // "format" itself is required in both forms once "with" has been read.
        m_newest = reader.accept(VxPreposition::Newest);
        if (!reader.acceptWord("format"))
            return reader.fail(VxParseErrors::SaveFormat);
        // The || stops at m_newest, so no version is read after "with newest format".
        return m_newest || reader.requireExpression(m_version, VxParseErrors::SaveFormat) ? VxParseStatus::Normal
                                                                                          : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart target;
        // The target is found and checked before the file and the version are evaluated, so a
        // target that is no stack is reported without running those expressions.
        if (!m_stack->getObject(context, target))
            return context.throwError(VxExecErrors::SaveNoTarget);
        if (!target.object->isStack())
            return context.throwError(VxExecErrors::SaveNotAStack);

        // The expressions can call handlers, and those can delete the stack.
        const VxHandleOf<VxStack> stack = static_cast<VxStack*>(target.object);
        VxOwnedString file, version;
        // A clause that was not written gives an empty string. The version is not evaluated once
        // the file has failed, and a failure of either ends the command before a save is begun.
        if (!context.evalOptionalExprAsString(m_file.get(), kVxEmptyString, VxExecErrors::SaveFile, file) ||
            !context.evalOptionalExprAsString(m_version.get(), kVxEmptyString, VxExecErrors::SaveVersion, version))
            return;
        // This test has to follow both evaluations, as the handle is empty once the stack is gone;
        // target.object must not be used from here on. The next test looks at the expression and
        // not at its text, so a version that evaluates to an empty string still goes to the call
        // that takes a version.
        if (!stack)
            context.throwError(VxExecErrors::SaveNoTarget);
        else if (m_version)
            VxInterfaceExecSaveStackAsWithVersion(context, *stack.get(), file, version);
        else
            VxInterfaceExecSaveStackAs(context, *stack.get(), file,
                                       m_newest ? VxFormatVersion::Newest : Vxstackfileversion);
    }

    // The version that a save without one writes is the setting's when it runs.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_version)
            return compileCall<&VxInterfaceExecSaveStackAsWithVersion>(factory, {m_stack, m_file, m_version});
        compileCall<&VxInterfaceExecSaveStackAs>(
            factory, {m_stack, m_file, m_newest ? VxSyntaxUint(VxFormatVersion::Newest) : VxSyntaxNil()});
    }

private:
    std::unique_ptr<VxChunk> m_stack;
    VxExpressionPtr m_file;
    VxExpressionPtr m_version;
    // True only after "with newest format", and m_version is null then.
    bool m_newest = false;
};

// Takes no operands: parse only notes the position, and VxInterfaceExecRevert finds out for itself
// what to revert.
class VxRevert final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override { VxInterfaceExecRevert(context); }
    void compile(VxSyntaxFactory& factory) const override { compileCall<&VxInterfaceExecRevert>(factory, {}); }
};

const VxCommandTable kCommands{
    command<VxSave>(VxStatementId::Save),
    command<VxRevert>(VxStatementId::Revert),
};

} // namespace
