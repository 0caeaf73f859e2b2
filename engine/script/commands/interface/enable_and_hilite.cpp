// { enable | disable | hilite | unhilite } TARGET [and TARGET]..., where a target is an object or an item of a menu.

#include "engine/exec/interface/editing/object_states.h"
#include "engine/objects/object.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
// Raised for a list that does not parse and also for one that parses but is empty.
constexpr VxParseError StateTargets{79};
}

namespace VxExecErrors {
constexpr VxExecError StateTarget{145};
}

namespace {

// One class serves four commands, which differ only in the m_change given at construction. Targets
// are resolved and changed one after the other, not gathered first as `delete` does.
class VxEnableOrHilite final : public VxStatement {
public:
    explicit VxEnableOrHilite(VxStateChange change) : m_change(change) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // Unlike `delete`, these commands have no bare form. The test for an empty list also
        // protects compile(), which reads the first target.
        if (!parseTargets(reader, m_targets, false) || m_targets.empty())
            return reader.fail(VxParseErrors::StateTargets);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        // If the third target fails, the first two have already been changed and stay so.
        for (const VxChunkPtr& target : m_targets) {
            VxObjectChunk chunk;
            if (!target->isTextChunk() && target->getObject(context, chunk))
                VxInterfaceExecChangeStateOfObject(context, chunk, m_change);
            else if (target->isTextChunk() && target->markObject(context, VxMarkPurpose::Read, chunk) &&
                     chunk.object->getType() == VxObjectType::Button)
                VxInterfaceExecChangeStateOfMenuItem(context, chunk, m_change);
            else
                context.throwError(VxExecErrors::StateTarget);
            if (context.hasError())
                return;
        }
    }

    // The operation runs once for each target, and its kind is the first target's: a piece of text is a menu item.
    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall(factory,
                    m_targets.front()->isTextChunk() ? VxExecMethod<&VxInterfaceExecChangeStateOfMenuItem>
                                                     : VxExecMethod<&VxInterfaceExecChangeStateOfObject>,
                    {m_targets, VxSyntaxUint(m_change)});
    }

private:
    const VxStateChange m_change;
    VxChunkList m_targets;
};

// The change is a template argument, so each statement id builds the class with its own value.
const VxCommandTable kCommands{
    command<VxEnableOrHilite, VxStateChange::Enable>(VxStatementId::Enable),
    command<VxEnableOrHilite, VxStateChange::Disable>(VxStatementId::Disable),
    command<VxEnableOrHilite, VxStateChange::Hilite>(VxStatementId::Hilite),
    command<VxEnableOrHilite, VxStateChange::Unhilite>(VxStatementId::Unhilite),
};

} // namespace
