// Cutting a script's text into tokens.

#include "engine/script/script_reader.h"

#include "engine/exec/context.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <array>

namespace VxParseErrors {
constexpr VxParseError UnclosedComment{267};
constexpr VxParseError UnclosedQuote{268};
} // namespace VxParseErrors

namespace {

// The class of a character decides which token it starts, and for numbers, words and operators
// also how far the token runs. Unclassified must stay the first value, since the table below
// starts out zeroed.
enum class CharClass : uint8_t {
    Unclassified,
    EndOfText,
    LineEnd,
    Blank,
    Comment,
    Operator,
    Minus,
    Number,
    LeftParenthesis,
    RightParenthesis,
    LeftBracket,
    RightBracket,
    Comma,
    Semicolon,
    Word,
    Continuation,
    Quote,
    QuestionMark,
};

// Beyond ASCII, the characters that have a class are those of the native character set.
constexpr std::array<CharClass, 256> kLatin1Classes = [] {
    std::array<CharClass, 256> classes{};
    const auto assign = [&](std::u16string_view characters, CharClass charClass) {
        for (const char16_t character : characters)
            classes[character] = charClass;
    };
    // The order matters: these two fills make nearly everything a word character, and the
    // assignments after them take characters away again. What no later line names, such as `$`,
    // `@` and `_`, stays a word character.
    std::fill(classes.begin() + 0x01, classes.begin() + 0x80, CharClass::Word);
    std::fill(classes.begin() + 0xA1, classes.end(), CharClass::Word);
    // Unclassified does not mean refused: these characters are left to the Unicode identifier
    // tests, as are those beyond both lists below.
    assign(u"¤¦\u00AD²³¹¼½¾Ð×ÝÞðýþ", CharClass::Unclassified);
    classes[0] = CharClass::EndOfText;
    assign(u"\n\r", CharClass::LineEnd);
    assign(u"\t \u00A0", CharClass::Blank);
    assign(u"#", CharClass::Comment);
    assign(u"!%&*+/:<=>^|~", CharClass::Operator);
    assign(u"-", CharClass::Minus);
    assign(u"0123456789.", CharClass::Number);
    assign(u"(", CharClass::LeftParenthesis);
    assign(u")", CharClass::RightParenthesis);
    assign(u"[{", CharClass::LeftBracket);
    assign(u"]}", CharClass::RightBracket);
    assign(u",", CharClass::Comma);
    assign(u";", CharClass::Semicolon);
    assign(u"\\¨¬", CharClass::Continuation);
    assign(u"\"", CharClass::Quote);
    assign(u"?", CharClass::QuestionMark);
    return classes;
}();

constexpr std::u32string_view kOtherOperatorCharacters = U"≠≤≥";
constexpr std::u32string_view kOtherWordCharacters =
    U"ıŒœŸƒˆˇ˘˙˚˛˜˝\u03A9π–—‘’‚“”„†‡•…‰‹›⁄€™∂∆∏∑√∞∫≈◊\uF8FF\uFB01\uFB02";
// Adding or losing a character in the list stops the build here.
static_assert(kOtherWordCharacters.size() == 45);

CharClass classOf(char32_t codePoint)
{
    if (codePoint < kLatin1Classes.size())
        return kLatin1Classes[codePoint];
    if (kOtherOperatorCharacters.find(codePoint) != std::u32string_view::npos)
        return CharClass::Operator;
    return kOtherWordCharacters.find(codePoint) != std::u32string_view::npos ? CharClass::Word
                                                                             : CharClass::Unclassified;
}

VxTokenKind kindOfTokenStartingWith(char32_t codePoint)
{
    switch (classOf(codePoint)) {
    case CharClass::Operator: return VxTokenKind::Operator;
    case CharClass::Minus: return VxTokenKind::Minus;
    case CharClass::Number: return VxTokenKind::Number;
    case CharClass::LeftParenthesis: return VxTokenKind::LeftParenthesis;
    case CharClass::RightParenthesis: return VxTokenKind::RightParenthesis;
    case CharClass::LeftBracket: return VxTokenKind::LeftBracket;
    case CharClass::RightBracket: return VxTokenKind::RightBracket;
    case CharClass::Comma: return VxTokenKind::Comma;
    case CharClass::Quote: return VxTokenKind::Quoted;
    case CharClass::Word:
    case CharClass::QuestionMark: return VxTokenKind::Word;
    // Blanks, comments, continuations and line ends were passed or answered before next() asks for
    // a kind, so what arrives here is unclassified.
    default: return VxUnicodeIsIdentifierStart(codePoint) ? VxTokenKind::Word : VxTokenKind::Unclassified;
    }
}

bool endsLine(char16_t unit)
{
    // unit() gives 0 past the end, so loops that stop at a line end stop at the end of the text as
    // well. A zero character inside the text ends it in the same way.
    return unit == u'\n' || unit == u'\r' || unit == 0;
}

// The length of the tag that opens a block of a server script, or 0 when the text does not begin with one.
uint32_t openingTagLength(std::u16string_view text)
{
    for (const std::u16string_view tag : {u"<?amb", u"<?nv", u"<?norvane"})
        if (text.starts_with(tag))
            return static_cast<uint32_t>(tag.size());
    return 0;
}

} // namespace

VxScriptReader::VxScriptReader(VxStringRef text, Place start)
    : m_text(std::make_shared<const std::u16string>(VxStringConvertToUnicode(text))),
      m_place(start),
      m_mark(start),
      m_previousMark(start)
{}

VxScriptReader::VxScriptReader(VxObject* object, VxScriptHandlerList* handlerList, VxStringRef text)
    : VxScriptReader(text, {.line = 1, .column = 1})
{
    m_object = object;
    m_handlerList = handlerList;
}

VxScriptReader VxScriptReader::createForContext(const VxExecutionContext& context, VxStringRef text)
{
    // Escapes and server mode start off; a caller that wants them sets them on the reader it gets.
    VxScriptReader reader = createForText(text);
    reader.m_object = context.object();
    reader.m_handlerList = context.handlerList();
    reader.m_handler = context.handler();
    return reader;
}

VxScriptReader VxScriptReader::createForContextNoText(const VxExecutionContext& context)
{
    return createForContext(context, kVxEmptyString);
}

VxScriptReader VxScriptReader::createForText(VxStringRef text)
{
    return VxScriptReader(text, Place{});
}

// Moving over characters

char16_t VxScriptReader::unit(uint32_t ahead) const
{
    // The sum is made in size_t, so that it cannot wrap near the top of 32 bits.
    const size_t offset = size_t{m_place.offset} + ahead;
    return offset < m_text->size() ? (*m_text)[offset] : 0;
}

void VxScriptReader::step(uint32_t units)
{
    m_place.offset += units;
    // Columns count code units, so a surrogate pair moves the column by two.
    m_place.column += static_cast<int32_t>(units);
}

void VxScriptReader::passLineEnd()
{
    // Must be called at a line end. A carriage return with a line feed after it is one line end of
    // two units, and so adds one line.
    step(unit() == u'\r' && unit(1) == u'\n' ? 2 : 1);
    ++m_place.line;
    m_place.column = 1;
}

char32_t VxScriptReader::currentCodePoint() const
{
    if (m_place.offset >= m_text->size())
        return 0;
    return VxTextView(text()).codepointAt(m_place.offset);
}

char32_t VxScriptReader::peekCodePoint(uint32_t codePoints) const
{
    // The walk is done on a copy, which shares the text, so this reader stays where it is.
    VxScriptReader ahead = *this;
    ahead.advance(codePoints);
    return ahead.currentCodePoint();
}

void VxScriptReader::advance(uint32_t codePoints)
{
    constexpr char32_t kLastSingleUnit = 0xFFFF;
    // Stops quietly at the end of the text. Line ends are stepped over like other characters,
    // without counting a line.
    for (; codePoints != 0 && m_place.offset < m_text->size(); --codePoints)
        step(currentCodePoint() > kLastSingleUnit ? 2 : 1);
}

void VxScriptReader::setPosition(uint32_t offset)
{
    // Only the offset moves: line, column and both marks keep their values.
    m_place.offset = std::min(offset, static_cast<uint32_t>(m_text->size()));
}

void VxScriptReader::setLine(uint32_t line)
{
    // The marks take the new number too, or backup() would bring the old one back.
    m_place.line = m_mark.line = m_previousMark.line = line;
}

VxScriptPosition VxScriptReader::constructPosition() const
{
    // Moves the column back by the distance to the previous mark. At offset 20, column 11, with
    // that mark at 14, the result is 5. With the mark at 4, on an earlier line, it is -5, which
    // becomes 1. The sum is signed because it can fall below zero.
    const int64_t column = int64_t{m_place.column} - m_place.offset + m_previousMark.offset;
    return {m_place.line, static_cast<uint32_t>(std::max<int64_t>(column, 1))};
}

bool VxScriptReader::isIdentifierChar(char32_t codePoint, bool first)
{
    switch (classOf(codePoint)) {
    case CharClass::Word: return true;
    // The full stop has the class of the digits, so `a.b` and `x1` are one word each, while
    // neither a digit nor a full stop can begin one.
    case CharClass::Number: return !first;
    case CharClass::Unclassified:
        return first ? VxUnicodeIsIdentifierStart(codePoint) : VxUnicodeIsIdentifierPart(codePoint);
    default: return false;
    }
}

// What lies between tokens

bool VxScriptReader::atLineComment() const
{
    // A comment to the end of the line begins with `#`, `--` or `//`.
    return unit() == u'#' || ((unit() == u'-' || unit() == u'/') && unit(1) == unit());
}

void VxScriptReader::skipToLineEnd()
{
    while (!endsLine(unit()))
        step();
}

bool VxScriptReader::skipBlockComment()
{
    const Place start = m_place;
    step(); // The opening star may also close the comment.
    while (unit() != u'*' || unit(1) != u'/') {
        if (unit() == 0) {
            // Going back to the opening slash lets a later read meet the same error.
            m_place = start;
            return false;
        }
        // Line ends inside the comment go through passLineEnd, which keeps the line count right.
        endsLine(unit()) ? passLineEnd() : step();
    }
    step(2);
    return true;
}

VxParseStatus VxScriptReader::skipBlanksAndComments()
{
    for (;;) {
        switch (classOf(unit())) {
        case CharClass::Blank: step(); break;
        case CharClass::EndOfText: return VxParseStatus::EndOfText;
        case CharClass::LineEnd:
        // The semicolon or line end stays unread, so next() gives the same answer again until
        // skipToEndOfLine passes it.
        case CharClass::Semicolon: return VxParseStatus::EndOfLine;
        case CharClass::Continuation:
            // What follows a continuation character on its line is dropped, and the statement goes
            // on in the next line. At the end of the text there is no line to pass, and the next
            // round answers EndOfText.
            skipToLineEnd();
            if (unit() != 0)
                passLineEnd();
            break;
        default:
            if (atLineComment())
                skipToLineEnd();
            else if (unit() != u'/' || unit(1) != u'*')
                return atClosingTag() ? VxParseStatus::EndOfLine : VxParseStatus::Normal;
            else if (!skipBlockComment())
                return fail(VxParseErrors::UnclosedComment);
        }
    }
}

VxParseStatus VxScriptReader::skipToEndOfLine()
{
    // Semicolons and comment signs inside quotes do not end the line. The flag lives for one line,
    // as a literal cannot run past it.
    for (bool inQuotes = false; !endsLine(unit());) {
        // The closing tag is tested before the quotes are considered, so it ends the line even
        // within a literal.
        if (atClosingTag()) {
            passClosingTag();
            return VxParseStatus::Normal;
        }
        if (!inQuotes && atLineComment()) {
            skipToLineEnd();
            break;
        }
        const char16_t passed = unit();
        step();
        if (passed == u'"')
            inQuotes = !inQuotes;
        else if (passed == u';' && !inQuotes)
            return VxParseStatus::Normal;
    }
    if (unit() == 0)
        return VxParseStatus::EndOfText;
    passLineEnd();
    // The mark moves to the start of the new line though no token is read yet. A first token after
    // an indent then has this place as its previous mark.
    setMark();
    return VxParseStatus::Normal;
}

bool VxScriptReader::atEndOfLine() const
{
    const VxErrorLock lock;
    // Reads on a copy with errors locked. An unclosed comment gives Error, which does not count as
    // the end of the line.
    const VxParseStatus status = VxScriptReader(*this).next();
    return status == VxParseStatus::EndOfLine || status == VxParseStatus::EndOfText;
}

// Tokens

VxParseStatus VxScriptReader::next()
{
    // The cached name must go before a new token is read, or getTokenName would answer with the
    // old one.
    clearToken();
    if (m_serverMode && readServerText())
        return VxParseStatus::Normal;

    const VxParseStatus status = skipBlanksAndComments();
    // When no token follows, the empty token still lies where reading stopped, and tokenRange()
    // tells that place.
    m_tokenStart = m_place.offset;
    if (status != VxParseStatus::Normal)
        return status;

    // The mark must be set before scanning: scanQuoted and setToken take the token's start from
    // it, and backup() returns to it.
    setMark();
    const VxTokenKind kind = kindOfTokenStartingWith(currentCodePoint());
    switch (kind) {
    case VxTokenKind::Quoted: return scanQuoted() ? VxParseStatus::Normal : fail(VxParseErrors::UnclosedQuote);
    case VxTokenKind::Number: scanNumber(); break;
    case VxTokenKind::Word: scanWord(); break;
    // A run such as `<=` is one token. The minus has a class of its own and ends the run, so
    // `<=-1` gives `<=`, then `-`, then `1`.
    case VxTokenKind::Operator:
        while (classOf(unit()) == CharClass::Operator)
            step();
        break;
    // Moves by a whole code point, so a surrogate pair is not split.
    default: advance();
    }
    setToken(kind, m_mark.offset, m_place.offset);
    return VxParseStatus::Normal;
}

VxParseStatus VxScriptReader::nextTokenAcrossLines()
{
    VxParseStatus status;
    // The answer of skipToEndOfLine can be ignored, because next() meets the end of the text
    // itself.
    while ((status = next()) == VxParseStatus::EndOfLine)
        skipToEndOfLine();
    return status;
}

// Takes in whatever a decimal or hexadecimal number may hold. The expression parser decides whether it is one.
void VxScriptReader::scanNumber()
{
    constexpr std::u16string_view kLetters = u"abcdefxABCDEFX";
    while (classOf(unit()) == CharClass::Number || kLetters.find(unit()) != kLetters.npos) {
        // A sign belongs to the number only right after an `e`: `1e+5` is one token, `1-5` is
        // three.
        const bool signedExponent = (unit() == u'e' || unit() == u'E') && (unit(1) == u'+' || unit(1) == u'-');
        step(signedExponent ? 2 : 1);
    }
}

void VxScriptReader::scanWord()
{
    // `$#` is a word by itself, although `#` would otherwise begin a comment.
    if (unit() == u'$' && unit(1) == u'#')
        return step(2);
    // The first character is taken untested, as next() has already found that it starts a word.
    // Later question marks belong to the word too, unless one begins the closing tag: inside a
    // script block, `x?>` gives the word `x`.
    do
        advance();
    while (unit() == u'?' ? !atClosingTag() : isIdentifierChar(currentCodePoint(), false));
}

// Stays before a literal that is not closed, so that whoever reads on meets the error too.
bool VxScriptReader::scanQuoted()
{
    for (step(); unit() != u'"'; step()) {
        if (endsLine(unit())) {
            m_place = m_mark;
            return false;
        }
        // Steps over the escaped character, so that an escaped quote does not close the literal.
        // Both characters stay in the token's text; the test against 0 keeps the loop from
        // stepping off the end.
        if (m_escapes && classOf(unit()) == CharClass::Continuation && unit(1) != 0)
            step();
    }
    // For `"abc"` at offset 10 the token starts at 11 and has length 3; the step after it leaves
    // the reader at 15, behind the closing quote.
    setToken(VxTokenKind::Quoted, m_mark.offset + 1, m_place.offset);
    step();
    return true;
}

void VxScriptReader::setMark()
{
    // A token read again at the same place leaves both marks alone. Otherwise the previous mark
    // would become equal to the mark, and a second backup() would have nowhere to go.
    if (m_place.offset != m_mark.offset)
        m_previousMark = std::exchange(m_mark, m_place);
}

void VxScriptReader::setToken(VxTokenKind kind, uint32_t start, uint32_t end)
{
    m_tokenKind = kind;
    m_tokenStart = start;
    m_tokenLength = end - start;
}

void VxScriptReader::clearToken()
{
    m_tokenLength = 0;
    m_tokenName.reset();
}

void VxScriptReader::backup()
{
    // With `put x` read to the end, the place is 5 and the mark 4: the first call goes to 4, the
    // second to the previous mark at 0. A third goes no further.
    if (m_place.offset > m_mark.offset) {
        m_place = m_mark;
        // Page text that is given back must be read as page text again, not as script.
        m_inScript = m_wasInScript;
    } else {
        m_place = m_previousMark;
    }
    clearToken();
}

VxNameRef VxScriptReader::getTokenName() const
{
    // The name is made once per token and kept; clearToken drops it. A name that cannot be made
    // reads as empty.
    if (!m_tokenName && !VxNameCreateWithChars(tokenText().data(), m_tokenLength, m_tokenName.out()))
        return kVxEmptyName;
    return m_tokenName;
}

VxStringRef VxScriptReader::getToken() const
{
    return VxNameGetString(getTokenName());
}

VxParseStatus VxScriptReader::fail(VxParseError code) const
{
    const VxScriptPosition position = constructPosition();
    Vxparseerrors.addWithText(code, position.line, position.column, tokenText());
    return VxParseStatus::Error;
}

// Server scripts

bool VxScriptReader::atClosingTag() const
{
    return m_inScript && unit() == u'?' && unit(1) == u'>';
}

// A line feed right after the tag is no part of the page.
void VxScriptReader::passClosingTag()
{
    m_inScript = false;
    step(2);
    if (unit() == u'\n') {
        passLineEnd();
        // A carriage return after the line feed is passed without touching the column, so the new
        // line still starts at column 1.
        if (unit() == u'\r')
            ++m_place.offset;
    }
}

// Outside a script block, moves into the next one. True when there was text on the way, which is then the token.
bool VxScriptReader::readServerText()
{
    // The flag is set at once, since the reader ends up behind an opening tag or at the end of the
    // text. The old value is kept for backup().
    m_wasInScript = std::exchange(m_inScript, true);
    if (m_wasInScript)
        return false;

    const Place start = m_place;
    uint32_t tagLength = 0;
    // Opening tags inside a page comment do not count: they stay part of the page's text until
    // `-->` is met.
    for (bool inComment = false; unit() != 0;) {
        const std::u16string_view rest = text().substr(m_place.offset);
        if (!inComment) {
            tagLength = openingTagLength(rest);
            if (tagLength != 0)
                break;
        }
        if (const std::u16string_view bracket = inComment ? u"-->" : u"<!--"; rest.starts_with(bracket)) {
            inComment = !inComment;
            step(static_cast<uint32_t>(bracket.size()));
        } else {
            endsLine(unit()) ? passLineEnd() : step();
        }
    }

    const uint32_t end = m_place.offset;
    // The tag itself is passed but is no part of the token. At the end of the text the length is 0
    // and nothing moves.
    step(tagLength);
    if (end == start.offset) {
        // No text lay before the tag, so the token to come is script, and backup() must return to
        // it with the reader still in the block.
        m_wasInScript = true;
        return false;
    }
    // The same as setMark, but for the place where the text began, as the reader has already moved
    // past it.
    if (start.offset != m_mark.offset)
        m_previousMark = std::exchange(m_mark, start);
    setToken(VxTokenKind::ServerText, start.offset, end);
    return true;
}
