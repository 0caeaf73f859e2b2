// sort, for the lines or items of a container and for the cards of a stack. Its words come in any order, "by" last.

#include "engine/exec/context.h"
#include "engine/exec/interface/sort_and_replace.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"

namespace VxParseErrors {
constexpr VxParseError SortKey{383};
constexpr VxParseError SortContainer{384};
constexpr VxParseError SortNothing{385};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError SortContainer{550};
}

namespace {

// parse gathers a unit, a container and a rule, of which only the unit or the container must be
// there. What the container names is known only at run time, so exec chooses among cards, text and
// a field by the type of the object found.
class VxSort final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // Stopping before "else" lets a sort stand in an "if" written on one line.
        while (!reader.atEndOfLine() && !reader.comesNext(VxControlWord::Else)) {
            const std::optional<VxSortWord> word = reader.acceptAny<VxSortWord>();
            // The key takes up the rest of the command, so nothing is read in this loop after
            // "by".
            if (word == VxSortWord::By)
                return parseKey(reader);
            // With a container already read, an unknown word cannot begin another one. It is left
            // unread, and the command ends here.
            if (!word && m_container)
                break;
            // Both "of" and a word that is no sort word lead to a container. In "sort lines of x"
            // the "of" is already taken, and the chunk begins at x.
            if (word && word != VxSortWord::Of)
                apply(*word);
            else if (!VxRequireChunk(reader, m_container, VxParseErrors::SortContainer, true))
                return VxParseStatus::Error;
        }
        // "sort ascending" ends up here with a direction but neither a unit nor a container, and
        // fails.
        return namesWhatToSort() ? VxParseStatus::Normal : reader.fail(VxParseErrors::SortNothing);
    }

    void exec(VxExecutionContext& context) override
    {
        const VxObjectPart target = m_container ? findObject(context) : VxObjectPart{};
        const VxObjectType type = target.object != nullptr ? target.object->getType() : VxObjectType::None;
        // A control has no cards, so a card word before a button or a field does not lead to a
        // card sort; the branches for text and fields below take it instead.
        const bool wantsCards = namesCards() && !VxChunkTypeIsControl(type);

        // Without a container the target holds no object, and the call is given a null stack.
        if (wantsCards && (!m_container || type == VxObjectType::Stack))
            VxInterfaceExecSortCardsOfStack(context, static_cast<VxStack*>(target.object), m_rule,
                                            m_unit == VxChunkType::Marked);
        else if (!wantsCards && m_container && (type == VxObjectType::None || type == VxObjectType::Button))
            sortText(context);
        else if (type == VxObjectType::Field && !m_container->isTextChunk())
            VxInterfaceExecSortField(context, target, m_unit == VxChunkType::Item ? m_unit : VxChunkType::Line, m_rule);
        else
            context.throwError(VxExecErrors::SortFailed);
    }

    // What the target is shows only when it runs: a target that names a stack is taken for one, any other for text.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand rule =
            VxSyntaxListOf({VxSyntaxUint(m_rule.direction), VxSyntaxUint(m_rule.kind), VxSyntaxOperand(m_key)});
        if (namesCards() && (!m_container || m_container->namesStack()))
            return compileCall<&VxInterfaceExecSortCardsOfStack>(
                factory, {m_container, rule, VxSyntaxBool(m_unit == VxChunkType::Marked)});
        compileCall<&VxInterfaceExecSortContainer>(factory, {m_container, VxSyntaxUint(m_unit), rule});
    }

private:
    bool namesCards() const { return m_unit == VxChunkType::Card || m_unit == VxChunkType::Marked; }
    bool namesWhatToSort() const { return m_container || m_unit != VxChunkType::None; }

    // A later word replaces an earlier one of the same sort, so in "ascending descending" the
    // second counts. "by" and "of" are dealt with in parse and do not get here.
    void apply(VxSortWord word)
    {
        using enum VxSortWord;
        switch (word) {
        case Lines: m_unit = VxChunkType::Line; break;
        case Items: m_unit = VxChunkType::Item; break;
        case Marked: m_unit = VxChunkType::Marked; break;
        // Keeps "marked cards" from turning into all cards: "marked" has set Marked, and "cards"
        // must not widen it again.
        case Cards: m_unit = m_unit == VxChunkType::Marked ? m_unit : VxChunkType::Card; break;
        case Ascending:
        // The casts here and below need the words to have the same values as the VxSortDirection
        // and VxSortKind they stand for.
        case Descending: m_rule.direction = static_cast<VxSortDirection>(word); break;
        // Takes every word without a case of its own for a kind, so a new word that is none needs
        // a case above.
        default: m_rule.kind = static_cast<VxSortKind>(word);
        }
    }

    VxParseStatus parseKey(VxScriptReader& reader)
    {
        // "sort by" and a key, with nothing else named, sorts cards.
        if (!namesWhatToSort())
            m_unit = VxChunkType::Card;
        if (!reader.requireExpression(m_key, VxParseErrors::SortKey))
            return VxParseStatus::Error;
        // A borrowed pointer: m_key owns the expression and must not be replaced without setting
        // this again.
        m_rule.key = m_key.get();
        const auto* chunk = dynamic_cast<const VxChunk*>(m_rule.key);
        // A key that is a chunk of Vxeach has its type and place noted in keyPlace. For any other
        // chunk keyPlace is emptied again, so that nothing half filled is left in the rule.
        if (chunk && Vxeach && !chunk->namesWrittenPlaceOf(*Vxeach, m_rule.keyPlace.type, m_rule.keyPlace.place))
            m_rule.keyPlace = {};
        return VxParseStatus::Normal;
    }

    // Unless cards are asked for, the text in a variable is what is sorted, even when it reads as the name of an
    // object.
    VxObjectPart findObject(VxExecutionContext& context) const
    {
        // Finding no object is an ordinary outcome here: the container is then text. So the
        // attempt runs under the lock and its error is dropped, and exec sees the type None.
        const VxErrorLock lock;
        const VxObjectPart object = m_container->resolveObject(context, namesCards());
        context.ignoreError();
        return object;
    }

    // Sorts a copy of the text and puts it back into the container, which stays as it was if
    // reading or sorting fails.
    void sortText(VxExecutionContext& context) const
    {
        VxOwnedString text;
        if (!context.evalExprAsString(*m_container, VxExecErrors::SortContainer, text))
            return;
        VxInterfaceExecSortContainer(context, text, m_unit, m_rule);
        // The text is moved away here, so it must not be used after this.
        if (!context.hasError() && !m_container->put(context, VxPutMode::Into, VxExecValue(std::move(text))))
            context.setError();
    }

    std::unique_ptr<VxChunk> m_container;
    VxChunkType m_unit = VxChunkType::None;
    VxExpressionPtr m_key;
    VxSortRule m_rule;
};

const VxCommandTable kCommands{command<VxSort>(VxStatementId::Sort)};

} // namespace
