// The tokenizer, from which every syntax node parses itself.
//
// A reader works on its own UTF-16 copy of the text, which copies of the reader share: saving a reader and writing it
// back is cheap. It never passes a line end by itself; the caller does that with skipToEndOfLine.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/error_list.h"
#include "engine/script/keywords.h"
#include "engine/script/parse_status.h"
#include "foundation/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class VxExecutionContext;
class VxExpression;
class VxObject;
class VxScriptHandler;
class VxScriptHandlerList;
class VxVariableReference;

enum class VxTokenKind : uint8_t {
    Unclassified, // One character that has no place in the language.
    Operator,     // A run of operator characters.
    Minus,
    Number,
    LeftParenthesis,
    RightParenthesis,
    LeftBracket, // Braces count as brackets.
    RightBracket,
    Comma,
    Word,
    Quoted,     // The token's text is without the quotes.
    ServerText, // What lies outside the script tags of a server script.
};

// How far an expression reaches.
enum class VxExpressionForm : uint8_t {
    Whole,    // Commas join operands.
    Argument, // A comma ends it; one that comes first makes it the empty string.
    Factor,   // One operand, with the prefix operators before it.
};

class VxScriptReader {
public:
    // Reads an object's script, from line 1.
    VxScriptReader(VxObject* object, VxScriptHandlerList* handlerList, VxStringRef text);

    // These read text that is no part of a script; its first line is line 0.
    static VxScriptReader createForContext(const VxExecutionContext& context, VxStringRef text);
    static VxScriptReader createForContextNoText(const VxExecutionContext& context);
    static VxScriptReader createForText(VxStringRef text);

    // Whose script is read. Each may be null.
    VxObject* object() const { return m_object; }
    VxScriptHandlerList* handlerList() const { return m_handlerList; }
    VxScriptHandler* handler() const { return m_handler; }
    void setHandler(VxScriptHandler* handler) { m_handler = handler; }

    // With escapes on, a backslash in a quoted literal takes the next character into the literal, even a quote.
    void setEscapes(bool escapes) { m_escapes = escapes; }
    bool escapes() const { return m_escapes; }
    // In server mode the text is a page with script between "<?norvane" and "?>".
    void setServerMode(bool serverMode) { m_serverMode = serverMode; }

    // Tokens

    // Reads a token: Normal, EndOfLine, EndOfText or Error.
    VxParseStatus next();
    // The same, for a caller that only wants a token.
    bool nextToken() { return next() == VxParseStatus::Normal; }
    VxParseStatus nextTokenAcrossLines();
    // Returns to the start of the token read last; a second call, to the start of the one before. Reaching the end of
    // the line is not reading a token.
    void backup();
    // Passes the next line end or semicolon: Normal or EndOfText.
    VxParseStatus skipToEndOfLine();
    // Whether no token is left on this line. Reads nothing.
    bool atEndOfLine() const;

    VxTokenKind tokenKind() const { return m_tokenKind; }
    std::u16string_view tokenText() const { return {m_text->data() + m_tokenStart, m_tokenLength}; }
    // These are borrowed until the reader moves.
    VxStringRef getToken() const;
    VxNameRef getTokenName() const;
    // Compares the token with an ASCII word, caselessly.
    bool tokenIs(std::string_view word) const;
    void clearToken();

    // Places

    uint32_t line() const { return m_place.line; }
    uint32_t column() const { return m_place.column > 0 ? static_cast<uint32_t>(m_place.column) : 0; }
    void setLine(uint32_t line);
    // The place that syntax nodes and parse errors report: the start of the token before the current one, or column 1.
    VxScriptPosition constructPosition() const;

    // Offsets count code units from the start of the text.
    std::u16string_view text() const { return *m_text; }
    uint32_t offset() const { return m_place.offset; }
    VxRange tokenRange() const { return {m_tokenStart, m_tokenLength}; }
    void setPosition(uint32_t offset);
    void advance(uint32_t codePoints = 1);
    char32_t currentCodePoint() const; // 0 at the end.
    char32_t peekCodePoint(uint32_t codePoints = 1) const;
    static bool isIdentifierChar(char32_t codePoint, bool first);

    // Keywords

    // The current token's entry in a table, or null.
    const VxKeywordEntry* lookup(VxKeywordTable table) const;
    bool tokenIs(VxKeyword keyword) const;

    // The current token as one of an enumeration's words.
    template<typename Word>
    std::optional<Word> lookup() const
    {
        const VxKeywordEntry* entry = lookup(VxKeyword(Word{}).table);
        if (entry == nullptr || !entry->is(entry->as<Word>()))
            return std::nullopt;
        return entry->as<Word>();
    }

    // Reads the next token if it has the type in the table, and the id unless that is 0. Answers NoMatch for another
    // token, which stays unread, and otherwise as next.
    VxParseStatus skipToken(VxKeywordTable table, VxTokenType type, uint16_t id = 0);

    // Each of these reads the next token only if it is the one asked for.
    bool accept(VxKeyword keyword);
    bool accept(VxTokenKind kind);
    bool accept(VxTokenType factorType); // "of" and "on" have one type; so have "to" and "relative".
    bool acceptWord(std::string_view word);

    template<typename Word>
    std::optional<Word> acceptAny()
    {
        if (!nextToken())
            return std::nullopt;
        const std::optional<Word> word = lookup<Word>();
        if (!word)
            backup();
        return word;
    }

    // Whether the keyword comes next. Reads nothing.
    bool comesNext(VxKeyword keyword) const;

    // Errors

    // Adds a parse error at the current token, for `return reader.fail(code);`.
    VxParseStatus fail(VxParseError code) const;

    // Reads the keyword or token that must come next, or adds the error.
    [[nodiscard]] bool require(const auto& wanted, VxParseError code)
    {
        return accept(wanted) || fail(code) != VxParseStatus::Error;
    }

    // Runs an attempt at parsing with errors locked. When it answers false, the reader is as it was before.
    template<typename Attempt>
    bool tentative(Attempt&& attempt)
    {
        const VxScriptReader saved = *this;
        const VxErrorLock lock;
        if (attempt())
            return true;
        *this = saved;
        return false;
    }

    // Expressions

    // Normal, with the token that ended the expression unread, or Error.
    [[nodiscard]] VxParseStatus parseExpression(std::unique_ptr<VxExpression>& expression,
                                                VxExpressionForm form = VxExpressionForm::Whole);
    // Reads the expression that must come next, or adds the error after the expression's own.
    [[nodiscard]] bool requireExpression(std::unique_ptr<VxExpression>& expression, VxParseError code,
                                         VxExpressionForm form = VxExpressionForm::Whole);

    // Names. These answer null when there is no such thing.

    // The declared or built-in constant that the current token names.
    std::unique_ptr<VxExpression> lookupConstant() const;
    // The text of the built-in constant that the current token names.
    const char* lookupConstantText() const;

    // These look in the handler, or without one in the script, and make a missing variable there.
    std::unique_ptr<VxVariableReference> findVariable(VxNameRef name) const;
    std::unique_ptr<VxVariableReference> findOrCreateVariable(VxNameRef name, VxValueRef initialValue) const;
    // A variable made without a value reads as its own name until it is assigned.
    std::unique_ptr<VxVariableReference> findOrCreateVariableNoValue(VxNameRef name) const;

private:
    struct Place {
        uint32_t offset = 0;
        uint32_t line = 0;
        int32_t column = 0;
    };

    VxScriptReader(VxStringRef text, Place start);

    char16_t unit(uint32_t ahead = 0) const;
    void step(uint32_t units = 1);
    void passLineEnd();
    void setMark();
    void setToken(VxTokenKind kind, uint32_t start, uint32_t end);
    VxParseStatus skipBlanksAndComments();
    bool atLineComment() const;
    void skipToLineEnd();
    bool skipBlockComment();
    void scanNumber();
    void scanWord();
    bool scanQuoted();
    bool atClosingTag() const;
    void passClosingTag();
    bool readServerText();
    std::string_view foldedToken(std::span<char> buffer) const;
    bool keepIf(bool wanted);

    std::shared_ptr<const std::u16string> m_text;
    VxObject* m_object = nullptr;
    VxScriptHandlerList* m_handlerList = nullptr;
    VxScriptHandler* m_handler = nullptr;
    Place m_place;
    Place m_mark;         // Where the current token, or a line just begun, starts.
    Place m_previousMark; // The mark before it last moved.
    uint32_t m_tokenStart = 0;
    uint32_t m_tokenLength = 0;
    mutable VxOwnedName m_tokenName; // Made when first asked for.
    VxTokenKind m_tokenKind = VxTokenKind::Unclassified;
    bool m_escapes = false;
    bool m_serverMode = false;
    bool m_inScript = false;
    bool m_wasInScript = false; // Before the current token.
};
