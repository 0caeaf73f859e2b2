// print [CARD | STACK] [from POINT to POINT] [into [rect] RECT], print { all | marked } cards [of STACK] ...,
// print COUNT cards, print [page] break, and the anchors, links and bookmarks of printed documents.

#include "engine/exec/printing.h"
#include "engine/objects/card.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/script/commands/shared_errors.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Covers three slips: no `cards` after `all` or `marked`, no stack after `of`, and a target that
// cannot be read.
constexpr VxParseError PrintTarget{285};
constexpr VxParseError PrintFrom{286};
constexpr VxParseError PrintInto{287};
constexpr VxParseError PrintTo{288};
constexpr VxParseError PrintToPoint{289};
constexpr VxParseError PrintAnchorName{486};
constexpr VxParseError PrintAnchorAt{487};
constexpr VxParseError PrintAnchorPoint{488};
constexpr VxParseError PrintLinkTo{489};
constexpr VxParseError PrintLinkTarget{490};
constexpr VxParseError PrintLinkWithRect{491};
constexpr VxParseError PrintLinkRect{492};
constexpr VxParseError PrintBookmarkTitle{499};
constexpr VxParseError PrintBookmarkLevelWord{500};
constexpr VxParseError PrintBookmarkLevel{501};
constexpr VxParseError PrintBookmarkPoint{502};
constexpr VxParseError PrintUnicodeWithoutBookmark{503};
constexpr VxParseError PrintBookmarkInitially{504};
} // namespace VxParseErrors

namespace VxExecErrors {
// Shared by both corners of the range, so the code does not tell which of the two points was bad.
constexpr VxExecError PrintRangePoint{403};
constexpr VxExecError PrintCount{404};
constexpr VxExecError PrintIntoRect{405};
constexpr VxExecError PrintTarget{410};
// Used for the stack after `of`, whether it cannot be resolved or is of another type. A plain
// target that is neither card nor stack gives 410.
constexpr VxExecError PrintNotStack{412};
constexpr VxExecError PrintAnchorPoint{712};
constexpr VxExecError PrintLinkTarget{714};
constexpr VxExecError PrintLinkRect{715};
constexpr VxExecError PrintBookmarkTitle{724};
constexpr VxExecError PrintBookmarkLevel{725};
constexpr VxExecError PrintBookmarkPoint{726};
constexpr VxExecError PrintBookmarkInitially{727};
} // namespace VxExecErrors

namespace {

// parse chooses the kind, and exec and compile switch on it. Link, LinkToAnchor and LinkToUrl
// share one syntax and one engine function, to which they are passed as the types 0, 1 and 2, not
// as the values 7, 10 and 11 given here.
enum class Kind : uint8_t {
    AllCards = 1,
    Break = 2,
    Target = 3,
    MarkedCards = 4,
    SomeCards = 5,
    Anchor = 6,
    Link = 7,
    Bookmark = 8,
    UnicodeBookmark = 9,
    LinkToAnchor = 10,
    LinkToUrl = 11,
};

// The caller decides what a false result means: after `all` or `marked` it is an error, while
// after a target it just means that the target was no count.
bool acceptCardsWord(VxScriptReader& reader)
{
    return reader.acceptWord("cards") || reader.acceptWord("cds");
}

// Holds every form of the print command in one kind and a few shared operands, whose meaning
// depends on that kind. parse fills them, exec evaluates them and calls the printing function for
// the kind, and compile hands the same operands over unevaluated. A change to what an operand
// holds must therefore be made in all three.
class VxPrint final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        if (reader.accept(VxOptionWord::Anchor)) {
            m_kind = Kind::Anchor;
            // The name goes to m_first and the point to m_third; m_second is left empty, as exec
            // and compile expect for an anchor.
            return VxParsedIf(reader.requireExpression(m_first, PrintAnchorName) &&
                              reader.require(VxPreposition::At, PrintAnchorAt) &&
                              reader.requireExpression(m_third, PrintAnchorPoint));
        }
        if (reader.accept(VxOptionWord::Link)) {
            m_kind = Kind::Link;
            if (!reader.require(VxPreposition::To, PrintLinkTo))
                return VxParseStatus::Error;
            // With neither word the kind stays Link. The kind word comes off the reader before the
            // target expression, so in `link to url X` only X is evaluated.
            if (reader.accept(VxOptionWord::Anchor))
                m_kind = Kind::LinkToAnchor;
            else if (reader.accept(VxOptionWord::Url))
                m_kind = Kind::LinkToUrl;
            return VxParsedIf(reader.requireExpression(m_second, PrintLinkTarget) &&
                              reader.require(VxRepeatWord::With, PrintLinkWithRect) &&
                              reader.require(VxPropertyId::Rectangle, PrintLinkWithRect) &&
                              reader.requireExpression(m_third, PrintLinkRect));
        }
        // `unicode` has to be read before `bookmark` can be tested; the result is kept so that the
        // word can be refused when no bookmark follows.
        const bool unicode = reader.accept(VxOptionWord::Unicode);
        if (reader.accept(VxOptionWord::Bookmark)) {
            m_kind = unicode ? Kind::UnicodeBookmark : Kind::Bookmark;
            return VxParsedIf(parseBookmark(reader));
        }
        if (unicode)
            return reader.fail(PrintUnicodeWithoutBookmark);
        return VxParsedIf(parseCards(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        switch (m_kind) {
        case Kind::AllCards:
        // Passing null for the stack makes printStack resolve the one written after `of`, if there
        // was one.
        case Kind::MarkedCards: return printStack(context, nullptr, m_kind == Kind::MarkedCards);
        case Kind::Break: return VxPrintingExecPrintBreak(context);
        case Kind::Target: return printTarget(context);
        case Kind::SomeCards: return printSome(context);
        case Kind::Anchor: return printAnchor(context);
        // These numbers must match the ones given to compileLink below: 0 for a plain link, 1 for
        // an anchor, 2 for a URL.
        case Kind::Link: return printLink(context, 0);
        case Kind::LinkToAnchor: return printLink(context, 1);
        case Kind::LinkToUrl: return printLink(context, 2);
        case Kind::Bookmark:
        case Kind::UnicodeBookmark: return printBookmark(context);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        switch (m_kind) {
        case Kind::AllCards:
        case Kind::MarkedCards: return compileStack(factory, m_kind == Kind::MarkedCards);
        case Kind::Break: return compileCall<&VxPrintingExecPrintBreak>(factory, {});
        case Kind::Target: return compileTarget(factory);
        case Kind::SomeCards:
            // For this kind m_target is the number of cards, so it goes first, where the other
            // kinds pass a card or a stack.
            if (m_first)
                return compileCall<&VxPrintingExecPrintRectOfSomeCards>(factory, {m_target, m_first, m_second});
            return compileCall<&VxPrintingExecPrintSomeCards>(factory, {m_target});
        case Kind::Anchor: return compileCall<&VxPrintingExecPrintAnchor>(factory, {m_first, m_third});
        case Kind::Link: return compileLink(factory, 0);
        case Kind::LinkToAnchor: return compileLink(factory, 1);
        case Kind::LinkToUrl: return compileLink(factory, 2);
        case Kind::Bookmark:
        case Kind::UnicodeBookmark:
            // Both bookmark functions take the same four operands and differ only in how the title
            // is read. A missing level becomes the constant 0, and the state is either the
            // expression after `initially` or the constant fixed by parse.
            return compileCall(factory,
                               m_kind == Kind::Bookmark ? VxExecMethod<&VxPrintingExecPrintNativeBookmark>
                                                        : VxExecMethod<&VxPrintingExecPrintUnicodeBookmark>,
                               {m_first, m_second ? VxSyntaxOperand(m_second) : VxSyntaxUint(0), m_third,
                                m_initially ? VxSyntaxOperand(m_initially) : VxSyntaxBool(m_closed)});
        }
    }

private:
    // Reads the title and then three optional clauses in a fixed order. `"Intro" with level 2 at
    // 10,20 initially closed` puts the title in m_first, 2 in m_second and the point in m_third,
    // and sets m_closed.
    bool parseBookmark(VxScriptReader& reader)
    {
        using namespace VxParseErrors;
        if (!reader.requireExpression(m_first, PrintBookmarkTitle))
            return false;
        if (reader.accept(VxRepeatWord::With) && (!reader.require(VxOptionWord::Level, PrintBookmarkLevelWord) ||
                                                  !reader.requireExpression(m_second, PrintBookmarkLevel)))
            return false;
        if (reader.accept(VxPreposition::At) && !reader.requireExpression(m_third, PrintBookmarkPoint))
            return false;
        // Without this clause m_closed stays false and m_initially null, so the bookmark is open.
        if (!reader.accept(VxOptionWord::Initially))
            return true;
        // The two literal words are tried before an expression and settle the state while parsing.
        // Anything else is kept in m_initially and judged when the command runs.
        if (reader.accept(VxOptionWord::Open))
            m_closed = false;
        else if (reader.accept(VxOptionWord::Closed))
            m_closed = true;
        else
            return reader.requireExpression(m_initially, PrintBookmarkInitially);
        return true;
    }

    // Settles what to print first, then reads the range and the `into` rectangle that may follow.
    // The kind starts as Target and changes only when `all`, `marked`, `break` or a cards word is
    // met.
    bool parseCards(VxScriptReader& reader)
    {
        using namespace VxParseErrors;
        bool triedCard = false;
        // A copy of the reader marks a place to return to, because acceptAny takes the word and a
        // chunk that starts with `card` needs it again.
        const VxScriptReader beforeWord = reader;
        if (const std::optional<VxShowWord> word = reader.acceptAny<VxShowWord>()) {
            if (*word == VxShowWord::All || *word == VxShowWord::Marked) {
                m_kind = *word == VxShowWord::All ? Kind::AllCards : Kind::MarkedCards;
                // fail gives a parse status while this method returns a bool, hence the
                // comparison, which is false for an error.
                if (!acceptCardsWord(reader))
                    return reader.fail(PrintTarget) != VxParseStatus::Error;
                // Without `of` the target stays null, and a null stack is passed on to the
                // printing function.
                if (reader.accept(VxPreposition::Of) && !VxRequireChunk(reader, m_target, PrintTarget))
                    return false;
            } else if (*word == VxShowWord::Break) {
                m_kind = Kind::Break;
                // One word meaning a break has been taken already; a second is optional, so the
                // result is ignored.
                reader.accept(VxShowWord::Break);
                return true;
            } else if (*word == VxShowWord::Card) {
                // The word may begin a card's chunk, as in "card 3"; alone it is the current card.
                const VxScriptReader afterWord = reader;
                // The chunk parser must see `card` itself. For `print card 3` it reads the whole
                // chunk; for `print card into R` it finds none, so the reader goes back to just
                // after `card`, and triedCard keeps the check below from asking for a target.
                reader = beforeWord;
                m_target = VxAcceptChunk(reader);
                if (!m_target) {
                    reader = afterWord;
                    triedCard = true;
                }
            }
        }
        // A target is required only if none was read and something other than a range or `into`
        // follows. So `print` alone, `print card` and `print from P to Q` all pass with a null
        // m_target.
        if (m_kind == Kind::Target && !m_target && !triedCard && !VxAtEndOfStatement(reader) &&
            !comesRangeOrInto(reader) && !VxRequireChunk(reader, m_target, PrintTarget))
            return false;
        // In `print 3 cards` the 3 has just been read into m_target as if it were a target; the
        // cards word after it turns it into a count.
        if (acceptCardsWord(reader))
            m_kind = Kind::SomeCards;
        // `to` and its point are required once `from` is read, so a set m_first guarantees a set
        // m_second. evalRange and the compile methods rely on that and test m_first alone.
        if (reader.accept(VxPreposition::From) &&
            (!reader.requireExpression(m_first, PrintFrom) || !reader.require(VxPreposition::To, PrintTo) ||
             !reader.requireExpression(m_second, PrintToPoint)))
            return false;
        if (reader.accept(VxPreposition::Into)) {
            // The word `rect` is optional here, unlike in the link clause, where leaving it out is
            // an error.
            reader.accept(VxPropertyId::Rectangle);
            if (!reader.requireExpression(m_third, PrintInto))
                return false;
        }
        return true;
    }

    // Only looks ahead and takes nothing, so parseCards can still accept the word afterwards.
    static bool comesRangeOrInto(const VxScriptReader& reader)
    {
        return reader.comesNext(VxPreposition::From) || reader.comesNext(VxPreposition::Into);
    }

    // Returns true with both points untouched when no range was written, so callers test m_first
    // again to choose the function. False means that a point could not be evaluated and nothing
    // should be printed.
    bool evalRange(VxExecutionContext& context, VxPoint& from, VxPoint& to) const
    {
        return !m_first || (context.evalExprAsPoint(*m_first, VxExecErrors::PrintRangePoint, from) &&
                            context.evalExprAsPoint(*m_second, VxExecErrors::PrintRangePoint, to));
    }

    // The operands follow the order of the engine functions' parameters: stack, marked flag, then
    // the two corners. The stack operand is empty if no `of` was written.
    void compileStack(VxSyntaxFactory& factory, bool markedOnly) const
    {
        if (m_first)
            return compileCall<&VxPrintingExecPrintRectOfAllCards>(
                factory, {m_target, VxSyntaxBool(markedOnly), m_first, m_second});
        compileCall<&VxPrintingExecPrintAllCards>(factory, {m_target, VxSyntaxBool(markedOnly)});
    }

    // Whether the target is a card or a stack shows only when it runs: it is described as a card.
    void compileTarget(VxSyntaxFactory& factory) const
    {
        // The case with both clauses has to be tested first; with either single test ahead of it,
        // the range or the rectangle would be dropped.
        if (m_first && m_third)
            compileCall<&VxPrintingExecPrintRectOfCardIntoRect>(factory, {m_target, m_first, m_second, m_third});
        else if (m_third)
            compileCall<&VxPrintingExecPrintCardIntoRect>(factory, {m_target, m_third});
        else if (m_first)
            compileCall<&VxPrintingExecPrintRectOfCard>(factory, {m_target, m_first, m_second});
        else
            compileCall<&VxPrintingExecPrintCard>(factory, {m_target});
    }

    // The link type is pushed as an enumeration.
    void compileLink(VxSyntaxFactory& factory, int32_t type) const
    {
        // The registers are filled between beginStatement and endStatement, and are listed as
        // type, target and area, the order in which printLink passes its arguments.
        factory.beginStatement(line(), column());
        const VxSyntaxRegister kind = factory.pushEnum(static_cast<uint32_t>(type));
        const VxSyntaxRegister target = m_second->compile(factory);
        const VxSyntaxRegister area = m_third->compile(factory);
        factory.exec(VxExecMethod<&VxPrintingExecPrintLink>, {kind, target, area});
        factory.endStatement();
    }

    // Serves two callers: exec passes null and leaves the stack to be found here, while
    // printTarget passes a stack it has resolved already, which keeps m_target from being resolved
    // a second time.
    void printStack(VxExecutionContext& context, VxStack* stack, bool markedOnly) const
    {
        if (!stack && m_target) {
            VxObject* object = VxResolveExactly(context, *m_target, VxObjectType::Stack, VxExecErrors::PrintNotStack,
                                                VxExecErrors::PrintNotStack);
            if (!object)
                return;
            stack = static_cast<VxStack*>(object);
        }
        VxPoint from{}, to{};
        if (!evalRange(context, from, to))
            return;
        if (m_first)
            VxPrintingExecPrintRectOfAllCards(context, stack, markedOnly, from, to);
        else
            VxPrintingExecPrintAllCards(context, stack, markedOnly);
    }

    // Resolves the target first, because a stack takes another path, and evaluates all operands
    // before calling a printing function, so a bad point or rectangle prints nothing.
    void printTarget(VxExecutionContext& context) const
    {
        // Stays null when no target was written, and is passed on like that.
        VxCard* card = nullptr;
        if (m_target) {
            VxObjectPart part;
            if (!VxResolveAs(context, *m_target, {VxObjectType::Card, VxObjectType::Stack}, VxExecErrors::PrintTarget,
                             part))
                return;
            // A stack named as the target prints like `print all cards of` that stack, so
            // markedOnly is false.
            if (part.object->isStack())
                return printStack(context, static_cast<VxStack*>(part.object), false);
            // The cast holds because only cards and stacks were accepted above and stacks have
            // just been handled.
            card = static_cast<VxCard*>(part.object);
        }
        VxPoint from{}, to{};
        VxRectangle into{};
        if (!evalRange(context, from, to) ||
            (m_third && !context.evalExprAsRectangle(*m_third, VxExecErrors::PrintIntoRect, into)))
            return;
        if (m_first && m_third)
            VxPrintingExecPrintRectOfCardIntoRect(context, card, from, to, into);
        else if (m_third)
            VxPrintingExecPrintCardIntoRect(context, card, into);
        else if (m_first)
            VxPrintingExecPrintRectOfCard(context, card, from, to);
        else
            VxPrintingExecPrintCard(context, card);
    }

    // Evaluates the chunk in m_target as an integer, not as an object: `print 3 cards` gives a
    // count of 3, and a value that is no integer throws 404.
    void printSome(VxExecutionContext& context) const
    {
        int32_t count = 0;
        VxPoint from{}, to{};
        if (!m_target || !context.evalExprAsInt(*m_target, VxExecErrors::PrintCount, count) ||
            !evalRange(context, from, to))
            return;
        if (m_first)
            VxPrintingExecPrintRectOfSomeCards(context, count, from, to);
        else
            VxPrintingExecPrintSomeCards(context, count);
    }

    // The point is evaluated only if the name succeeded, and the anchor is made only if both did.
    void printAnchor(VxExecutionContext& context) const
    {
        VxOwnedString name;
        VxPoint at{};
        if (context.evalExprAsString(*m_first, VxExecErrors::TextOperand, name) &&
            context.evalExprAsPoint(*m_third, VxExecErrors::PrintAnchorPoint, at))
            VxPrintingExecPrintAnchor(context, name, at);
    }

    void printLink(VxExecutionContext& context, int32_t type) const
    {
        VxOwnedString target;
        VxRectangle area{};
        if (context.evalExprAsString(*m_second, VxExecErrors::PrintLinkTarget, target) &&
            context.evalExprAsRectangle(*m_third, VxExecErrors::PrintLinkRect, area))
            VxPrintingExecPrintLink(context, type, target, area);
    }

    // Evaluates title, level, point and state in that order and stops at the first failure, so no
    // bookmark is made from partly evaluated operands.
    void printBookmark(VxExecutionContext& context) const
    {
        using namespace VxExecErrors;
        VxOwnedString title;
        // Only one of the two titles is filled, by kind: data for a Unicode bookmark, a string for
        // a native one. The call at the end makes the same choice.
        VxOwnedData unicodeTitle;
        int32_t level = 0;
        VxPoint at{};
        // Starts from the state fixed while parsing; an expression after `initially` replaces it
        // below.
        bool closed = m_closed;
        const bool unicode = m_kind == Kind::UnicodeBookmark;
        if (!(unicode ? context.evalExprAsData(*m_first, PrintBookmarkTitle, unicodeTitle)
                      : context.evalExprAsString(*m_first, PrintBookmarkTitle, title)) ||
            !context.evalOptionalExprAsInt(m_second.get(), 0, PrintBookmarkLevel, level))
            return;
        // The general unsigned conversion reads -1 as 0; a level below the top one is an error.
        if (level < 0) {
            context.throwError(PrintBookmarkLevel);
            return;
        }
        // Without an `at` clause the value-initialised point is used.
        if (m_third && !context.evalExprAsPoint(*m_third, PrintBookmarkPoint, at))
            return;
        if (m_initially) {
            VxOwnedString state;
            if (!context.evalExprAsString(*m_initially, PrintBookmarkInitially, state))
                return;
            // Compared exactly: "Closed" is neither.
            if (VxStringIsEqualToCString(state, "closed", VxStringOptions::Exact)) {
                closed = true;
            } else if (VxStringIsEqualToCString(state, "open", VxStringOptions::Exact)) {
                closed = false;
            } else {
                // A state that is neither word is an error, not a default: it throws 727 and makes
                // no bookmark.
                context.throwError(PrintBookmarkInitially);
                return;
            }
        }
        // The level is 0 or more by now, so the cast keeps its value; without the check above, -1
        // would turn into 4294967295.
        if (unicode)
            VxPrintingExecPrintUnicodeBookmark(context, unicodeTitle, static_cast<uint32_t>(level), at, closed);
        else
            VxPrintingExecPrintNativeBookmark(context, title, static_cast<uint32_t>(level), at, closed);
    }

    // parseCards depends on this start value, both for a bare `print` and in its test of whether a
    // target is still needed.
    Kind m_kind = Kind::Target;
    VxChunkPtr m_target; // A card or stack, or the number of cards.
    // The first corner of a range, an anchor's name or a bookmark's title.
    VxExpressionPtr m_first;
    // The second corner of a range, a link's target or a bookmark's level.
    VxExpressionPtr m_second;
    // The `into` rectangle, a link's rectangle, or the point of an anchor or a bookmark.
    VxExpressionPtr m_third;
    // Set only when the state after `initially` is an expression; m_closed then keeps its start
    // value and is overruled.
    VxExpressionPtr m_initially;
    bool m_closed = false;
};

const VxCommandTable kCommands{
    command<VxPrint>(VxStatementId::Print),
};

} // namespace
