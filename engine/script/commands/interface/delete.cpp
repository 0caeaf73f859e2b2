// delete { variable VARIABLE | file PATH | folder PATH | url URL | session | [TARGET [and TARGET]...] }

#include "engine/exec/engine/assignment.h"
#include "engine/exec/files/file_system.h"
#include "engine/exec/interface/editing/deletion.h"
#include "engine/exec/network/urls.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/script/variable_reference.h"

#include <algorithm>

namespace VxParseErrors {
// Serves `file`, `folder` and `url` alike, so the code alone does not tell which of the three
// words came before the bad path.
constexpr VxParseError DeletePath{77};
// Covers three failures: the next token is not a word, the name is not found, or its subscripts do
// not parse.
constexpr VxParseError DeleteVariable{78};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError DeletePath{143};
}

namespace {

// Each kind has its own delete operation, and one operation takes the whole list, so a list can
// only be run when its targets share a kind.
enum class TargetKind : uint8_t { VariableText, ObjectText, Object };

// The variable test comes first: a piece of text in a variable counts as VariableText whatever
// isTextChunk() says of it.
TargetKind kindOf(const VxChunkPtr& target)
{
    if (target->isVariableChunk())
        return TargetKind::VariableText;
    return target->isTextChunk() ? TargetKind::ObjectText : TargetKind::Object;
}

// Parsing fills at most one of m_targets, m_variable, m_path and m_session, and exec() and
// compile() tell the forms apart by which one is set. None of them set means a bare `delete`,
// which goes to VxInterfaceExecDelete. A new form needs its own member and a branch in both
// methods, ahead of that last one.
class VxDelete final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // All three words lead to the same parse, and which of them was written is not stored.
        if (reader.accept(VxScriptWord::Local) || reader.accept(VxScriptWord::Global) ||
            reader.accept(VxScriptWord::Constant))
            return parseVariable(reader);
        m_session = reader.accept(VxStartWord::Session);
        if (m_session)
            return VxParseStatus::Normal;
        // The matching word is kept in m_pathKind, because the expression after it is parsed the
        // same way for all three and only the operation differs.
        for (const VxThereWord word : {VxThereWord::File, VxThereWord::Folder, VxThereWord::Url}) {
            if (reader.accept(word)) {
                m_pathKind = word;
                return VxParsedIf(reader.requireExpression(m_path, VxParseErrors::DeletePath));
            }
        }
        // A list that does not parse is no error here, since `delete` may stand alone. Targets
        // gathered before the failure must be dropped, or exec() would take the partial list for
        // the whole statement.
        if (!reader.tentative([&] { return parseTargets(reader, m_targets, true); }))
            m_targets.clear();
        return VxParseStatus::Normal;
    }

    // `delete session` parses without complaint and raises its error only when it is run.
    void exec(VxExecutionContext& context) override
    {
        if (!m_targets.empty())
            deleteTargets(context);
        else if (m_variable)
            VxEngineExecDeleteVariable(context, *m_variable);
        else if (m_path)
            deletePath(context);
        else if (m_session)
            context.throwError(VxExecErrors::SessionOutsideServer);
        else
            VxInterfaceExecDelete(context);
    }

    // The choice rests on what was parsed, with nothing evaluated. File has no test of its own: it
    // is what remains once Url and Folder have been ruled out, as in deletePath().
    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_targets.empty())
            return compileTargets(factory);
        if (m_variable)
            return compileCall<&VxEngineExecDeleteVariable>(factory, {m_variable});
        if (m_path && m_pathKind == VxThereWord::Url)
            return compileCall<&VxNetworkExecDeleteUrl>(factory, {m_path});
        if (m_path && m_pathKind == VxThereWord::Folder)
            return compileCall<&VxFilesExecDeleteFolder>(factory, {m_path});
        if (m_path)
            return compileCall<&VxFilesExecDeleteFile>(factory, {m_path});
        if (m_session)
            return VxStatement::compile(factory); // Only a server has sessions.
        compileCall<&VxInterfaceExecDelete>(factory, {});
    }

private:
    VxParseStatus parseVariable(VxScriptReader& reader)
    {
        if (reader.accept(VxTokenKind::Word))
            m_variable = reader.findVariable(reader.getTokenName());
        // The null test goes first because the subscripts are parsed through m_variable. It is
        // null when the token was not a word and when no variable was found.
        if (!m_variable || m_variable->parseSubscripts(reader) != VxParseStatus::Normal)
            return reader.fail(VxParseErrors::DeleteVariable);
        return VxParseStatus::Normal;
    }

    void deletePath(VxExecutionContext& context) const
    {
        VxOwnedString path;
        // A path that cannot be evaluated ends the command before any of the three operations is
        // called.
        if (!context.evalExprAsString(*m_path, VxExecErrors::DeletePath, path))
            return;
        if (m_pathKind == VxThereWord::Url)
            VxNetworkExecDeleteUrl(context, path);
        else if (m_pathKind == VxThereWord::Folder)
            VxFilesExecDeleteFolder(context, path);
        else
            VxFilesExecDeleteFile(context, path);
    }

    // Needs at least one target, which exec() has checked. The first target's kind is the measure
    // for the rest, and the comparison comes before anything is resolved, so a mixed list is
    // refused with nothing deleted.
    void deleteTargets(VxExecutionContext& context) const
    {
        const TargetKind kind = kindOf(m_targets.front());
        // Taking `button 1 and line 2 of field 1` for two objects would delete the whole field.
        if (!std::ranges::all_of(m_targets, [&](const VxChunkPtr& target) { return kindOf(target) == kind; }))
            context.throwError(VxExecErrors::MixedTargets);
        else if (kind == TargetKind::VariableText)
            deleteVariableText(context);
        else if (kind == TargetKind::ObjectText)
            deleteObjectText(context);
        else
            deleteObjects(context);
    }

    void compileTargets(VxSyntaxFactory& factory) const
    {
        // Here the first target alone decides. The check for a mixed list belongs to
        // deleteTargets(), when the statement runs.
        const TargetKind kind = kindOf(m_targets.front());
        if (kind == TargetKind::VariableText)
            compileCall<&VxEngineExecDeleteVariableChunks>(factory, {m_targets});
        else if (kind == TargetKind::ObjectText)
            compileCall<&VxInterfaceExecDeleteObjectChunks>(factory, {m_targets});
        else
            compileCall<&VxInterfaceExecDeleteObjects>(factory, {m_targets});
    }

    // Tries the direct way for a single target, then marks each target and hands all the marks
    // over in one call.
    void deleteVariableText(VxExecutionContext& context) const
    {
        // When deleteAtOwnPlace() returns false, the general path below takes over with the same
        // target.
        if (m_targets.size() == 1 && m_targets.front()->deleteAtOwnPlace(context))
            return;
        // Loops that eat their way through a text should not pay for a list.
        VxVariableChunk only;
        // With one target the vector stays empty and the span covers `only`; with three it holds
        // three elements and the span covers those. The span is then as long as m_targets, which
        // the loop relies on when it uses one index for both. An empty m_targets would break this,
        // as the span would still have one element.
        std::vector<VxVariableChunk> several(m_targets.size() > 1 ? m_targets.size() : 0);
        const std::span<VxVariableChunk> chunks = several.empty() ? std::span(&only, 1) : std::span(several);
        // Marking is finished for the whole list before the operation is called, so a failure at
        // the third target leaves the first two undeleted.
        for (size_t index = 0; index < chunks.size(); ++index) {
            if (!m_targets[index]->markVariable(context, VxMarkPurpose::Delete, chunks[index]))
                return;
        }
        VxEngineExecDeleteVariableChunks(context, chunks);
    }

    // Like deleteVariableText(), gathers the whole list first: a target that cannot be marked ends
    // the command before the operation sees any of them.
    void deleteObjectText(VxExecutionContext& context) const
    {
        std::vector<VxHeldText> chunks;
        for (const VxChunkPtr& target : m_targets) {
            VxObjectChunk chunk;
            if (!target->markObjectToChange(context, VxMarkPurpose::Delete, chunk))
                return;
            // The range counts from the mark, and markOffset shifts it into the object's text. A
            // range with offset 2 and length 5 under a markOffset of 10 becomes offset 12, still
            // of length 5.
            const VxRange range = chunk.mark.range();
            chunks.push_back({VxHeldObject(chunk), {range.offset + chunk.markOffset, range.length}});
        }
        VxInterfaceExecDeleteObjectChunks(context, chunks);
    }

    void deleteObjects(VxExecutionContext& context) const
    {
        // One call takes all the objects, and it is made only if VxResolveAll() succeeds for the
        // list.
        if (VxHeldObjects objects; VxResolveAll(context, m_targets, VxExecError::None, objects))
            VxInterfaceExecDeleteObjects(context, objects);
    }

    VxChunkList m_targets;
    std::unique_ptr<VxVariableReference> m_variable;
    VxExpressionPtr m_path;
    // Read only when m_path is set, so the default has no effect on the other forms.
    VxThereWord m_pathKind = VxThereWord::File;
    bool m_session = false;
};

const VxCommandTable kCommands{command<VxDelete>(VxStatementId::Delete)};

} // namespace
