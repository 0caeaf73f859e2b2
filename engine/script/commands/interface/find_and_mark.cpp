// find SEARCH, and { mark | unmark } { CARD | all cards | cards where CONDITION | cards by finding SEARCH }.

#include "engine/exec/interface/navigation/marking.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/card_search.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError FindField{130};
constexpr VxParseError FindText{131};
constexpr VxParseError FindNothing{132};
constexpr VxParseError MarkField{228};
constexpr VxParseError MarkText{229};
constexpr VxParseError MarkCondition{230};
constexpr VxParseError MarkEndsAfterCards{231};
constexpr VxParseError MarkWithoutCards{232};
constexpr VxParseError MarkWithoutFinding{233};
constexpr VxParseError MarkEndsAfterFinding{234};
// Raised when the word after `cards` is neither `where` nor `by`.
constexpr VxParseError MarkBadWord{235};
constexpr VxParseError MarkCard{236};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError FindText{209};
constexpr VxExecError MarkNeedsCard{297};
} // namespace VxExecErrors

namespace {

// [MODE] TEXT [in FIELD]
struct Search {
    VxFindMode mode = VxFindMode::Normal;
    VxExpressionPtr text;
    VxChunkPtr field;

    // The caller passes the error codes, because `find` and `mark cards by finding` share this
    // grammar but report failures under different numbers.
    VxParseStatus parse(VxScriptReader& reader, VxParseError nothing, VxParseError badText, VxParseError badField)
    {
        if (reader.atEndOfLine())
            return reader.fail(nothing);
        // Without a mode word the search is Normal. The cast goes by number, so VxFindWord and
        // VxFindMode must give the same value to the same mode.
        mode = static_cast<VxFindMode>(reader.acceptAny<VxFindWord>().value_or(VxFindWord::Normal));
        // The field is optional, but once `in` has been read a chunk must follow. `find "x"`
        // leaves field null, and `find "x" in` fails with the caller's badField.
        return VxParsedIf(reader.requireExpression(text, badText) &&
                          (!reader.accept(VxPreposition::In) || VxRequireChunk(reader, field, badField)));
    }
};

// Only the text is evaluated here. The field goes to the operation as an unevaluated chunk, null
// when the statement names none.
class VxFind final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return m_search.parse(reader, VxParseErrors::FindNothing, VxParseErrors::FindText, VxParseErrors::FindField);
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text;
        if (!context.evalExprAsString(*m_search.text, VxExecErrors::FindText, text))
            return;
        VxInterfaceExecFind(context, m_search.mode, text, m_search.field.get());
        // An error raised by the search itself is dropped so that the script goes on. A text that
        // could not be evaluated has already returned above, and its error stands.
        context.ignoreError();
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecFind>(factory, {VxSyntaxUint(m_search.mode), m_search.text, m_search.field});
    }

private:
    Search m_search;
};

// Handles four forms, told apart by what parse() stored: m_card for one card, m_condition for
// `where`, the text of m_search for `by finding`, and none of these for `all cards`.
class VxMarkOrUnmark final : public VxStatement {
public:
    explicit VxMarkOrUnmark(bool mark) : m_mark(mark) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::MarkWithoutCards);
        const std::optional<VxMarkWord> word = reader.acceptAny<VxMarkWord>();
        // No leading mark word means that the rest is a reference to a single card.
        if (!word)
            return VxParsedIf(VxRequireChunk(reader, m_card, VxParseErrors::MarkCard));
        if (word == VxMarkWord::Cards)
            return parseCriterion(reader);
        // `all` counts only with `cards` after it. Nothing is stored, so `mark all cards` reaches
        // VxInterfaceExecMarkCardsWhere with a null condition.
        return word == VxMarkWord::All && reader.accept(VxMarkWord::Cards)
                   ? VxParseStatus::Normal
                   : reader.fail(VxParseErrors::MarkWithoutCards);
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_card) {
            // The cast to VxCard relies on VxResolveAs() letting only the Card type through. This
            // branch returns before ignoreError(), so its errors stop the script, unlike those of
            // the forms below.
            if (VxObjectPart card;
                VxResolveAs(context, *m_card, {VxObjectType::Card}, VxExecErrors::MarkNeedsCard, card))
                VxInterfaceExecMarkCard(context, static_cast<VxCard&>(*card.object), m_mark);
            return;
        }
        VxOwnedString text;
        // For `where` and `all cards` there is no search text, and the null default leaves `text`
        // unset. That is how the next test recognises `by finding`.
        if (!context.evalOptionalExprAsString(m_search.text.get(), nullptr, VxExecErrors::MarkCondition, text))
            return;
        if (text)
            VxInterfaceExecMarkCardsByFinding(context, m_search.mode, text, m_search.field.get(), m_mark);
        else
            VxInterfaceExecMarkCardsWhere(context, m_condition.get(), m_mark);
        // As in `find`, an error from the marking operation does not end the script.
        context.ignoreError();
    }
    // Marking is described without a record, as set is: the base description stands.

private:
    // Reads what follows `cards`. A bare `mark cards` is an error: marking the whole stack takes
    // `all`.
    VxParseStatus parseCriterion(VxScriptReader& reader)
    {
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::MarkEndsAfterCards);
        if (reader.accept(VxMarkWord::Where))
            return VxParsedIf(reader.requireExpression(m_condition, VxParseErrors::MarkCondition));
        // require() is given the code to report, so a plain Error is enough here. `mark cards by
        // "x"` gets past the first test and fails at the second with MarkWithoutFinding.
        if (!reader.require(VxMarkWord::By, VxParseErrors::MarkBadWord) ||
            !reader.require(VxMarkWord::Finding, VxParseErrors::MarkWithoutFinding))
            return VxParseStatus::Error;
        return m_search.parse(reader, VxParseErrors::MarkEndsAfterFinding, VxParseErrors::MarkText,
                              VxParseErrors::MarkField);
    }

    const bool m_mark;
    VxChunkPtr m_card;
    VxExpressionPtr m_condition;
    // Filled only by `by finding`; in the other forms its text stays null.
    Search m_search;
};

const VxCommandTable kCommands{
    command<VxFind>(VxStatementId::Find),
    command<VxMarkOrUnmark, true>(VxStatementId::Mark),
    command<VxMarkOrUnmark, false>(VxStatementId::Unmark),
};

} // namespace
