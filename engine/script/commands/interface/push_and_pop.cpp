// push { recent [card] | card | CARD }, and pop card [{ into | after | before } CONTAINER].

#include "engine/exec/interface/navigation/navigation.h"
#include "engine/objects/card.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError PopContainer{279};
constexpr VxParseError PopPreposition{280};
constexpr VxParseError PopWithoutCard{281};
constexpr VxParseError PushCard{299};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError PopCannotStore{397};
constexpr VxExecError PushNeedsCard{463};
} // namespace VxExecErrors

namespace {

// Two fields carry the three forms: m_recent for the recent card, otherwise a null m_card for the
// current card and a set one for a named card. exec and compile test them in that order, since
// m_card is null for the recent card too.
class VxPush final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_recent = reader.accept(VxChunkType::Recent);
        if (m_recent)
            reader.accept(VxChunkType::Card);
        // `card` counts as the current card only at the end of the statement. In `push card 3` the
        // attempt fails and is undone, so the chunk parser below still sees `card 3` from its
        // first word.
        if (m_recent ||
            reader.tentative([&] { return reader.accept(VxChunkType::Card) && VxAtEndOfStatement(reader); }))
            return VxParseStatus::Normal;
        return VxParsedIf(VxRequireChunk(reader, m_card, VxParseErrors::PushCard));
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_recent)
            VxInterfaceExecPushRecentCard(context);
        else if (!m_card)
            VxInterfaceExecPushCurrentCard(context);
        else if (VxObject* card = VxResolveExactly(context, *m_card, VxObjectType::Card, VxExecErrors::PushNoCard,
                                                   VxExecErrors::PushNeedsCard))
            VxInterfaceExecPushCard(context, static_cast<VxCard&>(*card));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_recent)
            return compileCall<&VxInterfaceExecPushRecentCard>(factory, {});
        if (!m_card)
            return compileCall<&VxInterfaceExecPushCurrentCard>(factory, {});
        compileCall<&VxInterfaceExecPushCard>(factory, {m_card});
    }

private:
    VxChunkPtr m_card;
    bool m_recent = false;
};

// Without a container the pop goes to the last card pushed; with one, the card's long id is stored
// as text instead. m_container decides this in both exec and compile.
class VxPop final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.require(VxTokenType::Chunk, VxParseErrors::PopWithoutCard))
            return VxParseStatus::Error;
        if (!reader.accept(VxTokenType::Preposition))
            return VxParseStatus::Normal;
        // accept tested only the type of the token, so the word itself is looked up now; value()
        // relies on that test having passed.
        const VxPreposition word = reader.lookup<VxPreposition>().value(); // It was read as one.
        // Other prepositions are refused with 280 before the put mode is derived from the word.
        if (word != VxPreposition::Into && word != VxPreposition::After && word != VxPreposition::Before)
            return reader.fail(VxParseErrors::PopPreposition);
        m_mode = VxPutModeOf(word);
        return VxParsedIf(VxRequireChunk(reader, m_container, VxParseErrors::PopContainer, true));
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_container)
            return VxInterfaceExecPopToLast(context);
        // Filled by the pop, so the store has to come after it. m_mode decides whether the id
        // replaces the container's text or is put after or before it; a failed store throws 397.
        VxOwnedString longId;
        VxInterfaceExecPop(context, longId);
        if (!m_container->putString(context, m_mode, longId))
            context.throwError(VxExecErrors::PopCannotStore);
    }

    // The long id goes to the container's register.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_container)
            return compileCall<&VxInterfaceExecPopToLast>(factory, {});
        compileCall<&VxInterfaceExecPop>(factory, {m_container});
    }

private:
    VxChunkPtr m_container;
    // Means something only when m_container is set, and parse then sets it from the preposition.
    VxPutMode m_mode = VxPutMode::Into;
};

const VxCommandTable kCommands{
    command<VxPush>(VxStatementId::Push),
    command<VxPop>(VxStatementId::Pop),
};

} // namespace
