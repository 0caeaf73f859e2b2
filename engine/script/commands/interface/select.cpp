// select { empty | [the] text [of] TARGET | [the] [PREPOSITION [text]] [of] TARGET [and TARGET]... }

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/chunks/containers.h"
#include "engine/exec/interface/selecting.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError SelectNothing{364};
constexpr VxParseError SelectTargets{366};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError SelectNoObject{524};
} // namespace VxExecErrors

namespace {

class VxSelect final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        m_text = reader.accept(VxSortWord::Text);
        if (!m_text) {
            if (!reader.nextToken())
                return reader.fail(VxParseErrors::SelectNothing);
            if (reader.tokenIs("empty"))
                return VxParseStatus::Normal;
            if (const std::optional<VxPreposition> preposition = reader.lookup<VxPreposition>()) {
                m_preposition = *preposition;
                m_text = reader.accept(VxSortWord::Text);
            } else {
                reader.backup();
            }
        }
        if (!reader.accept(VxTokenType::Of))
            reader.accept(VxPreposition::On);
        if (!parseTargets(reader, m_targets, true) || m_targets.empty())
            return reader.fail(VxParseErrors::SelectTargets);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_targets.empty())
            return VxInterfaceExecSelectEmpty(context);
        if (m_text && m_preposition == VxPreposition::At)
            return selectAllText(context);
        if (m_targets.size() > 1)
            return selectObjects(context);

        VxObjectChunk chunk;
        if (!m_targets.front()->markObject(context, VxMarkPurpose::Read, chunk) || chunk.object == nullptr)
            return context.throwError(VxExecErrors::SelectNoObject);
        const bool isText =
            chunk.mark.text || m_preposition == VxPreposition::After || m_preposition == VxPreposition::Before;
        if (!isText)
            return selectObjects(context);
        const VxIndexRange range = chunk.mark.text
                                       ? VxIndexRange{chunk.mark.start, std::max(chunk.mark.start, chunk.mark.finish)}
                                       : VxIndexRange{0, kVxNoTextIndex};
        if (VxField* field = VxField::from(chunk.object))
            VxInterfaceExecSelectTextOfField(context, m_preposition, *field, range);
        else if (VxButton* button = VxButton::from(chunk.object))
            VxInterfaceExecSelectTextOfButton(context, *button, range.end);
        else
            context.throwError(VxExecErrors::ChunkBadContainer);
    }

    // Whether the text is a field's or a button's shows only when it runs: it is described as a field's.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_targets.empty())
            return compileCall<&VxInterfaceExecSelectEmpty>(factory, {});
        if (m_text && m_preposition == VxPreposition::At)
            return compileCall<&VxInterfaceExecSelectAllTextOfField>(factory, {m_targets.front()});
        const bool isText = m_targets.front()->isTextChunk() || m_preposition == VxPreposition::After ||
                            m_preposition == VxPreposition::Before;
        if (m_targets.size() > 1 || !isText)
            return compileCall<&VxInterfaceExecSelectObjects>(factory, {m_targets});
        compileCall<&VxInterfaceExecSelectTextOfField>(
            factory, {VxSyntaxUint(m_preposition), m_targets.front(), VxSyntaxSameAs(1)});
    }

private:
    void selectAllText(VxExecutionContext& context) const
    {
        VxObjectPart object;
        if (!m_targets.front()->getObject(context, object))
            return context.throwError(VxExecErrors::SelectNoObject);
        if (VxField* field = VxField::from(object.object))
            VxInterfaceExecSelectAllTextOfField(context, *field);
        else if (VxButton* button = VxButton::from(object.object))
            VxInterfaceExecSelectAllTextOfButton(context, *button);
        else
            context.throwError(VxExecErrors::ChunkBadContainer);
    }

    void selectObjects(VxExecutionContext& context) const
    {
        if (VxHeldObjects objects; VxResolveAll(context, m_targets, VxExecErrors::SelectNoObject, objects))
            VxInterfaceExecSelectObjects(context, objects);
    }

    VxChunkList m_targets;
    VxPreposition m_preposition = VxPreposition::At;
    bool m_text = false;
};

const VxCommandTable kCommands{command<VxSelect>(VxStatementId::Select)};

} // namespace
