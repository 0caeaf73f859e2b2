// { copy | cut } [TARGET [and TARGET]...] [to CONTAINER], and paste.

#include "engine/exec/interface/editing/creation.h"
#include "engine/exec/pasteboard.h"
#include "engine/objects/object.h"
#include "engine/script/commands/interface/clauses.h"

#include <algorithm>

namespace VxParseErrors {
constexpr VxParseError CopyContainer{63};
}

namespace VxExecErrors {
constexpr VxExecError CopyTextNeedsField{641};
}

namespace {

class VxCopyOrCut final : public VxStatement {
public:
    explicit VxCopyOrCut(bool isCut) : m_isCut(isCut) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.tentative([&] { return parseTargets(reader, m_targets, false); }))
            m_targets.clear();
        return VxParsedIf(!reader.accept(VxPreposition::To) ||
                          VxRequireChunk(reader, m_container, VxParseErrors::CopyContainer));
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_targets.empty())
            VxPasteboardExecCopy(context, m_isCut);
        else if (std::ranges::none_of(m_targets, &VxChunk::isTextChunk))
            copyObjects(context);
        else if (m_targets.size() == 1)
            copyText(context);
        else
            context.throwError(VxExecErrors::MixedTargets);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand cut = VxSyntaxBool(m_isCut);
        if (m_targets.empty())
            compileCall<&VxPasteboardExecCopy>(factory, {cut});
        else if (std::ranges::any_of(m_targets, &VxChunk::isTextChunk))
            compileCall<&VxPasteboardExecCopyTextToClipboard>(factory, {m_targets.front(), cut});
        else if (!m_container)
            compileCall<&VxPasteboardExecCopyObjectsToClipboard>(factory, {m_targets, cut});
        else if (m_isCut)
            compileCall<&VxInterfaceExecCutObjectsToContainer>(factory, {m_targets, m_container});
        else
            compileCall<&VxInterfaceExecCopyObjectsToContainer>(factory, {m_targets, m_container});
    }

private:
    void copyText(VxExecutionContext& context) const
    {
        VxObjectChunk chunk;
        if (m_targets.front()->markObject(context, VxMarkPurpose::Read, chunk) &&
            chunk.object->getType() == VxObjectType::Field)
            VxPasteboardExecCopyTextToClipboard(context, chunk, m_isCut);
        else
            context.throwError(VxExecErrors::CopyTextNeedsField);
    }

    void copyObjects(VxExecutionContext& context) const
    {
        VxHeldObjects objects;
        if (!VxResolveAll(context, m_targets, VxExecErrors::CopyBadObject, objects))
            return;
        if (!m_container)
            return VxPasteboardExecCopyObjectsToClipboard(context, objects, m_isCut);
        VxObjectPart container;
        if (!VxResolveAs(context, *m_container, {}, VxExecErrors::CopyBadObject, container))
            return;
        if (m_isCut)
            VxInterfaceExecCutObjectsToContainer(context, objects, container);
        else
            VxInterfaceExecCopyObjectsToContainer(context, objects, container);
    }

    const bool m_isCut;
    VxChunkList m_targets;
    VxChunkPtr m_container;
};

class VxPaste final : public VxStatement {
public:
    void exec(VxExecutionContext& context) override { VxPasteboardExecPaste(context); }
    void compile(VxSyntaxFactory& factory) const override { compileCall<&VxPasteboardExecPaste>(factory, {}); }
};

const VxCommandTable kCommands{
    command<VxCopyOrCut, false>(VxStatementId::Copy),
    command<VxCopyOrCut, true>(VxStatementId::Cut),
    command<VxPaste>(VxStatementId::Paste),
};

} // namespace
