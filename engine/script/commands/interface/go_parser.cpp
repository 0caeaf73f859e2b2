// go [invisible] [to] { back | forward } [COUNT | in WIDGET]
// go [invisible] [to] { start | finish | home | help | recent }
// go [invisible] [to] [CARD] [of BACKGROUND] [of STACK] [as MODE] [in WINDOW]

#include "engine/core/util/number_text.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/script/commands/interface/go.h"

namespace VxParseErrors {
constexpr VxParseError GoObjectType{150};
constexpr VxParseError GoExpression{151};
constexpr VxParseError GoOrder{152};
constexpr VxParseError GoPreposition{156};
constexpr VxParseError GoWindow{157};
constexpr VxParseError GoStrayWord{159};
constexpr VxParseError GoNowhere{160};
constexpr VxParseError GoMode{161};
constexpr VxParseError GoWidget{567};
} // namespace VxParseErrors

namespace {

// Reads the statement one phrase at a time and writes to the destination as it goes.
// m_expectsObject tells whether an object is still due, m_ordinal holds an ordinal that waits for
// its object word, and m_lastType keeps the places in order. In `go card 3 of stack "Main"`,
// `card` stores 3 in the card step, `of` makes an object due again, and `stack` adds a stack step.
class GoParser {
public:
    GoParser(VxScriptReader& reader, VxGoDestination& destination) : m_reader(reader), m_to(destination) {}

    VxParseStatus parse()
    {
        m_to.visible = !m_reader.accept(VxPropertyId::Invisible);
        Outcome outcome = Outcome::GoOn;
        // Ends at the end of the statement with GoOn, or earlier with Done or Failed; the checks
        // below need that difference.
        while (outcome == Outcome::GoOn && !VxAtEndOfStatement(m_reader))
            outcome = readPhrase();
        if (outcome == Outcome::Failed)
            return VxParseStatus::Error;

        // An ordinal left without an object word means a card, so `go recent` gives the card the
        // kind Recent. Otherwise an object still due at the end is an error, as in a bare `go` or
        // `go card 1 of`. Done is exempt because `go home` finishes with m_expectsObject still
        // true.
        if (m_expectsObject && m_ordinal != VxChunkType::None)
            m_to.card.kind = m_ordinal;
        else if (m_expectsObject && outcome == Outcome::GoOn)
            return m_reader.fail(VxParseErrors::GoNowhere);
        // `without dialog` is accepted and leaves no trace in the destination.
        if (m_reader.accept(VxSyntaxWord::Without))
            m_reader.acceptWord("dialog");
        return VxParseStatus::Normal;
    }

private:
    // GoOn asks for another phrase, Done ends the reading successfully, and Failed means that the
    // reader already has the error.
    enum class Outcome : uint8_t { GoOn, Done, Failed };

    Outcome fail(VxParseError code)
    {
        m_reader.fail(code);
        return Outcome::Failed;
    }

    // Tries the meanings of the next word in a fixed order: go word, place word, connective. Only
    // a token that is none of these may start an expression.
    Outcome readPhrase()
    {
        if (m_reader.accept(VxTokenType::To))
            return Outcome::GoOn;
        // An expression is read from here, with its "the".
        const VxScriptReader start = m_reader;
        m_reader.accept(VxSyntaxWord::The);
        if (!m_reader.nextToken())
            return fail(VxParseErrors::GoNowhere);

        const bool isWord = m_reader.tokenKind() == VxTokenKind::Word;
        const VxKeywordEntry* keyword = isWord ? m_reader.lookup(VxKeywordTable::Factor) : nullptr;
        // Recent is held back because it acts as an ordinal: it can stand before `card`, and
        // readPlace() deals with it.
        if (const auto word = m_reader.lookup<VxGoWord>(); isWord && word && word != VxGoWord::Recent)
            return readGoWord(*word);
        if (keyword && isPlaceWord(*keyword))
            return readPlace(keyword->as<VxChunkType>());
        if (const std::optional<Outcome> outcome = keyword ? readConnective(*keyword) : std::nullopt)
            return *outcome;

        // Goes back to before `the`. If no object is due, the token is left unread for the caller,
        // which is how parse() gets to see `without`.
        m_reader = start;
        if (!m_expectsObject)
            return Outcome::Done;
        // What a bare expression names depends on its first token: a keyword starts one for a
        // card, anything else one for a stack. So `go "Main"` goes to a stack.
        return keyword ? readCardExpression(keyword->type == VxTokenType::Chunk) : readStackExpression();
    }

    static bool isPlaceWord(const VxKeywordEntry& keyword)
    {
        using enum VxChunkType;
        const auto type = keyword.as<VxChunkType>();
        return keyword.type == VxTokenType::Chunk &&
               (VxChunkTypeIsOrdinal(type) || type == Card || type == Background || type == Stack);
    }

    // Absent for a keyword that has no meaning of its own here.
    std::optional<Outcome> readConnective(const VxKeywordEntry& keyword)
    {
        // `of` makes an object due again. The only plural allowed is that of Marked. A preposition
        // may not come while an object is due, and after one only `as` has a meaning; any other
        // gives no outcome, and readPhrase() then stops in front of it.
        switch (keyword.type) {
        case VxTokenType::Of: m_expectsObject = true; return Outcome::GoOn;
        case VxTokenType::In: return readWindow();
        case VxTokenType::PluralChunk:
            m_to.marked = keyword.is(VxPlural(VxChunkType::Marked));
            return m_to.marked ? Outcome::GoOn : fail(VxParseErrors::GoStrayWord);
        case VxTokenType::Preposition:
            if (m_expectsObject)
                return fail(VxParseErrors::GoPreposition);
            return keyword.is(VxPreposition::As) ? std::optional(readMode()) : std::nullopt;
        default: return std::nullopt;
        }
    }

    Outcome readGoWord(VxGoWord word)
    {
        m_to.word = word;
        // Drops a waiting ordinal, which parse() would otherwise turn into the card's kind.
        m_ordinal = VxChunkType::None;
        // `go start card` says the same as `go start`, so the extra word is swallowed.
        if (word == VxGoWord::Start || word == VxGoWord::Finish)
            m_reader.accept(VxChunkType::Card);
        if (word != VxGoWord::Backward && word != VxGoWord::Forward)
            return Outcome::Done;
        if (m_reader.accept(VxPreposition::In))
            return VxRequireChunk(m_reader, m_to.widget, VxParseErrors::GoWidget) ? Outcome::Done : Outcome::Failed;
        // `go back` leaves the count null, and the default of 1 is applied when the statement
        // runs.
        m_to.count = VxAcceptExpression(m_reader);
        return Outcome::Done;
    }

    Outcome readPlace(VxChunkType word)
    {
        if (VxChunkTypeIsOrdinal(word)) {
            m_ordinal = word;
            return Outcome::GoOn;
        }
        // Places must run from the inside out: card, background, stack. This relies on VxChunkType
        // numbering Stack below Background and Background below Card. After `stack "A"`, `of card
        // 1` is a larger type and fails with GoOrder, while a second stack is equal and passes.
        if (word > std::exchange(m_lastType, word))
            return fail(VxParseErrors::GoOrder);

        // Each stack goes in at the front, so `of stack "A" of stack "B"` is stored as B, A, with
        // the outer one first.
        VxGoDestination::Step& step = word == VxChunkType::Card         ? m_to.card
                                      : word == VxChunkType::Background ? m_to.background
                                                                        : *m_to.stacks.emplace(m_to.stacks.begin());
        m_to.saysCard |= word == VxChunkType::Card;
        m_expectsObject = false;
        // Uses up the waiting ordinal. With one, as in `recent card`, the step is complete and no
        // value is read. Without one the kind is None, and a value must follow: by id after a
        // property word, otherwise by expression.
        step.kind = std::exchange(m_ordinal, VxChunkType::None);
        if (step)
            return Outcome::GoOn;
        return readValue(step, m_reader.accept(VxTokenType::Property) ? VxChunkType::ById : VxChunkType::ByExpression);
    }

    Outcome readValue(VxGoDestination::Step& step, VxChunkType kind)
    {
        step.kind = kind;
        m_expectsObject = false;
        return m_reader.requireExpression(step.value, VxParseErrors::GoExpression) ? Outcome::GoOn : Outcome::Failed;
    }

    bool namesAnything() const { return m_to.card || m_to.background || !m_to.stacks.empty(); }

    // Clauses may follow a chunk, such as a field or a URL, but not a function or a property.
    Outcome readCardExpression(bool isChunk)
    {
        // An expression can name the destination only if nothing has been named before it.
        if (namesAnything())
            return fail(isChunk ? VxParseErrors::GoObjectType : VxParseErrors::GoStrayWord);
        const Outcome outcome = readValue(m_to.card, VxChunkType::ByExpression);
        return outcome == Outcome::GoOn && !isChunk ? Outcome::Done : outcome;
    }

    Outcome readStackExpression()
    {
        // `go card 1 of "Main"` fails here, since a card is already named: the word `stack` is
        // required after `of`. A stack accepted here is therefore the only one in the list.
        if (namesAnything())
            return fail(VxParseErrors::GoStrayWord);
        return readValue(m_to.stacks.emplace_back(), VxChunkType::ByExpression);
    }

    Outcome readMode()
    {
        if (!m_reader.nextToken())
            return fail(VxParseErrors::GoMode);
        // A mode can be written as a command name or as a number. The number is tried only when
        // the name gives no mode, and it must lie above 0 and below Default, so 0 and the value of
        // Default itself end in GoMode.
        const std::optional<VxStatementId> command = m_reader.lookup<VxStatementId>();
        std::optional<VxStackMode> mode = command ? VxStackModeOfCommand(*command) : std::nullopt;
        if (int32_t number = 0; !mode && VxUtilStringToInt32(m_reader.getToken(), number) && number > 0 &&
                                number < static_cast<int32_t>(VxStackMode::Default))
            mode = static_cast<VxStackMode>(number);
        if (!mode)
            return fail(VxParseErrors::GoMode);
        m_to.mode = *mode;
        return Outcome::GoOn;
    }

    // "window" is a spelling of "stack".
    Outcome readWindow()
    {
        m_reader.accept(VxSyntaxWord::The);
        // Without a `window` or `stack` right here, the words of `in a new window` are skipped one
        // by one, each of them optional, and nothing is stored.
        if (!m_reader.accept(VxChunkType::Stack)) {
            m_reader.accept(VxTypeWord::Article);
            m_reader.acceptWord("new");
            m_reader.accept(VxChunkType::Stack);
            return Outcome::Done;
        }
        m_reader.accept(VxTokenType::Of);
        // `in window of this stack` sets inThisWindow and needs no name. Any other form, such as
        // `in window "Main"`, must give an expression for the window.
        m_to.inThisWindow = m_reader.accept(VxChunkType::This);
        m_reader.accept(VxChunkType::Stack);
        return m_to.inThisWindow || m_reader.requireExpression(m_to.window, VxParseErrors::GoWindow) ? Outcome::Done
                                                                                                     : Outcome::Failed;
    }

    VxScriptReader& m_reader;
    VxGoDestination& m_to;
    VxChunkType m_ordinal = VxChunkType::None; // Waits for its object word.
    // Starts at Card, the largest of the three place types, so that any of them may come first.
    VxChunkType m_lastType = VxChunkType::Card;
    // True from the start, because `go` has to name something.
    bool m_expectsObject = true;
};

} // namespace

// The destination is written while reading, so after an error it may be partly filled.
VxParseStatus VxGoParse(VxScriptReader& reader, VxGoDestination& destination)
{
    return GoParser(reader, destination).parse();
}
