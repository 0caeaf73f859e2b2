// group [CONTROL [and CONTROL]...], ungroup [GROUP], place GROUP onto CARD, and
// remove { GROUP from CARD | { the script of OBJECT | all scripts } from { front | back } }.

#include "engine/exec/engine/libraries.h"
#include "engine/exec/interface/editing/grouping.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/script/commands/interface/clauses.h"

#include <algorithm>

namespace VxParseErrors {
constexpr VxParseError PlaceGroup{272};
constexpr VxParseError PlaceCard{273};
// Reported for a bad script owner, a bad group and a bad card alike.
constexpr VxParseError RemoveObject{315};
constexpr VxParseError RemoveWithoutFrom{316};
constexpr VxParseError RemovePlace{317};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError PlaceNoGroup{387};
constexpr VxExecError PlaceNoCard{388};
constexpr VxExecError PlaceNeedsCard{390};
// Likewise stands for a missing script owner, group or card.
constexpr VxExecError RemoveNoObject{483};
constexpr VxExecError RemoveNeedsGroup{484};
constexpr VxExecError RemoveNeedsCard{485};
constexpr VxExecError UngroupNoObject{606};
} // namespace VxExecErrors

namespace {

// An empty m_targets stands for the bare form, which groups the selection.
class VxGroupCommand final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // As in `delete`, a list that does not parse is dropped and the statement counts as bare.
        if (!reader.tentative([&] { return parseTargets(reader, m_targets, false); }))
            m_targets.clear();
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_targets.empty())
            return VxInterfaceExecGroupSelection(context);
        VxHeldObjects controls;
        const auto isControl = [](const VxHeldObject& held) { return held.object && held.object->isControl(); };
        // It is all or nothing: one target that is not a control, or whose held object is gone,
        // means that none are grouped. The null test in isControl has to come before the call on
        // the object.
        if (VxResolveAll(context, m_targets, VxExecError::None, controls) && std::ranges::all_of(controls, isControl))
            VxInterfaceExecGroupControls(context, controls);
        else
            context.setError();
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_targets.empty())
            return compileCall<&VxInterfaceExecGroupSelection>(factory, {});
        compileCall<&VxInterfaceExecGroupControls>(factory, {m_targets});
    }

private:
    VxChunkList m_targets;
};

// A null m_group means the selection. It stays null when the statement ends right after `ungroup`.
class VxUngroup final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!VxAtEndOfStatement(reader))
            m_group = VxAcceptChunk(reader);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_group)
            VxInterfaceExecUngroupSelection(context);
        else if (VxObject* group = VxResolveExactly(context, *m_group, VxObjectType::Group,
                                                    VxExecErrors::UngroupNoObject, VxExecErrors::UngroupNeedsGroup))
            VxInterfaceExecUngroupObject(context, static_cast<VxGroup&>(*group));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_group)
            return compileCall<&VxInterfaceExecUngroupSelection>(factory, {});
        compileCall<&VxInterfaceExecUngroupObject>(factory, {m_group});
    }

private:
    VxChunkPtr m_group;
};

// The two operands of "place", and of "remove".
struct GroupAndCard {
    // The fields are all of one type and are filled by position, so a list in the wrong order
    // would still compile and report the wrong error.
    struct Errors {
        VxExecError noGroup, notGroup, noCard, notCard;
    };

    VxChunkPtr group;
    VxChunkPtr card;

    // The group must come first and the card second; each has its own parse error. Both operands
    // are set only when this returns true, and exec() dereferences both.
    bool parse(VxScriptReader& reader, VxTokenType between, VxParseError badGroup, VxParseError badCard)
    {
        if (!VxRequireChunk(reader, group, badGroup))
            return false;
        // The condition does the work: it skips a run of such tokens of any length, even none.
        while (reader.accept(between)) {
        }
        return VxRequireChunk(reader, card, badCard);
    }

    // Resolves the group, then the card, and calls the operation only when both are there.
    void exec(VxExecutionContext& context, Errors errors, void (*operation)(VxExecutionContext&, VxGroup&, VxCard&))
    {
        // Held by a handle because resolving the card comes next and may make the group disappear.
        // The handle is tested a second time afterwards, where a bare pointer would still look
        // valid.
        const VxHandleOf<VxGroup> foundGroup =
            VxAsGroup(VxResolveExactly(context, *group, VxObjectType::Group, errors.noGroup, errors.notGroup));
        if (!foundGroup)
            return;
        VxObject* foundCard = VxResolveExactly(context, *card, VxObjectType::Card, errors.noCard, errors.notCard);
        // A card without a group means that the group was lost in between, which is reported as
        // noGroup. If the card is missing, VxResolveExactly() was already given the errors for it.
        if (foundCard && foundGroup)
            operation(context, *foundGroup.get(), static_cast<VxCard&>(*foundCard));
        else if (foundCard)
            context.throwError(errors.noGroup);
    }
};

class VxPlace final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParsedIf(
            m_operands.parse(reader, VxTokenType::Preposition, VxParseErrors::PlaceGroup, VxParseErrors::PlaceCard));
    }

    void exec(VxExecutionContext& context) override
    {
        using namespace VxExecErrors;
        m_operands.exec(context, {PlaceNoGroup, PlaceNeedsGroup, PlaceNoCard, PlaceNeedsCard},
                        VxInterfaceExecPlaceGroupOnCard);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecPlaceGroupOnCard>(factory, {m_operands.group, m_operands.card});
    }

private:
    GroupAndCard m_operands;
};

// m_list separates the forms. Without it the statement removes a group from a card; with it,
// m_scriptOwner names the one object whose script is removed, and a null m_scriptOwner means all
// scripts.
class VxRemove final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        // A copy to return to: neither `the` nor a failed match may be lost when the statement
        // turns out to name a group.
        const VxScriptReader start = reader;
        reader.accept(VxSyntaxWord::The);
        if (reader.accept(VxPropertyId::Script)) {
            reader.accept(VxTokenType::Of);
            if (!VxRequireChunk(reader, m_scriptOwner, RemoveObject))
                return VxParseStatus::Error;
        } else if (reader.accept(VxShowWord::All)) {
            // Skips the token after `all` whatever it is.
            reader.next();
        } else {
            reader = start;
            return VxParsedIf(m_operands.parse(reader, VxTokenType::From, RemoveObject, RemoveObject));
        }
        // Only the two script forms get here. They need `from` and then a list word, and the group
        // form has already returned.
        if (!reader.require(VxPreposition::From, RemoveWithoutFrom))
            return VxParseStatus::Error;
        m_list = reader.acceptAny<VxInsertWord>();
        return m_list ? VxParseStatus::Normal : reader.fail(RemovePlace);
    }

    void exec(VxExecutionContext& context) override
    {
        using namespace VxExecErrors;
        if (!m_list)
            m_operands.exec(context, {RemoveNoObject, RemoveNeedsGroup, RemoveNoObject, RemoveNeedsCard},
                            VxInterfaceExecRemoveGroupFromCard);
        else if (!m_scriptOwner)
            VxEngineExecRemoveAllScriptsFrom(context, m_list == VxInsertWord::Front);
        else if (VxObjectPart owner; VxResolveAs(context, *m_scriptOwner, {}, RemoveNoObject, owner))
            VxEngineExecRemoveScriptOfObjectFrom(context, *owner.object, m_list == VxInsertWord::Front);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        // For the group form m_list is empty and compares unequal to Front, so this is false and
        // goes unused.
        const VxSyntaxOperand front = VxSyntaxBool(m_list == VxInsertWord::Front);
        if (!m_list)
            compileCall<&VxInterfaceExecRemoveGroupFromCard>(factory, {m_operands.group, m_operands.card});
        else if (!m_scriptOwner)
            compileCall<&VxEngineExecRemoveAllScriptsFrom>(factory, {front});
        else
            compileCall<&VxEngineExecRemoveScriptOfObjectFrom>(factory, {m_scriptOwner, front});
    }

private:
    GroupAndCard m_operands;
    VxChunkPtr m_scriptOwner;
    // Tested first by exec() and compile(), since m_operands is filled only when this is empty.
    std::optional<VxInsertWord> m_list;
};

const VxCommandTable kCommands{
    command<VxGroupCommand>(VxStatementId::Group),
    command<VxUngroup>(VxStatementId::Ungroup),
    command<VxPlace>(VxStatementId::Place),
    command<VxRemove>(VxStatementId::Remove),
};

} // namespace
