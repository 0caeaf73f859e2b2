// What the reader's words stand for: keywords, constants and variables.

#include "engine/script/constants.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/literal.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"
#include "foundation/unicode/native_charset.h"

#include <algorithm>
#include <array>

namespace {

// Longer than any keyword or constant.
using WordBuffer = std::array<char, 40>;

// Changes A to Z alone, so caseless comparison holds for ASCII: `É` and `é` stay different.
char16_t lowerAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit;
}

} // namespace

// The token in lower-case native characters; empty when it cannot be a word of the language.
std::string_view VxScriptReader::foldedToken(std::span<char> buffer) const
{
    // A quoted literal is no keyword even when its text spells one. A token longer than the buffer
    // matches nothing and must not be copied into it.
    if (m_tokenKind == VxTokenKind::Quoted || m_tokenKind == VxTokenKind::ServerText || m_tokenLength > buffer.size())
        return {};
    std::ranges::transform(tokenText(), buffer.begin(), [](char16_t unit) {
        return static_cast<char>(VxUnicodeCharMapToNativeLossy(lowerAscii(unit)));
    });
    // The view points into the caller's buffer, which must outlive it.
    return {buffer.data(), m_tokenLength};
}

bool VxScriptReader::tokenIs(std::string_view word) const
{
    // The token's kind is not looked at, so a quoted literal with the same text matches too.
    // acceptWord tests the kind itself.
    return std::ranges::equal(tokenText(), word, {}, lowerAscii, lowerAscii);
}

// Keywords

const VxKeywordEntry* VxScriptReader::lookup(VxKeywordTable table) const
{
    WordBuffer buffer;
    return VxKeywordFind(table, foldedToken(buffer));
}

bool VxScriptReader::tokenIs(VxKeyword keyword) const
{
    const VxKeywordEntry* entry = lookup(keyword.table);
    return entry != nullptr && entry->is(keyword);
}

VxParseStatus VxScriptReader::skipToken(VxKeywordTable table, VxTokenType type, uint16_t id)
{
    // An end or an error is handed on without backup(), because no token was taken.
    if (const VxParseStatus status = next(); status != VxParseStatus::Normal)
        return status;
    const VxKeywordEntry* entry = lookup(table);
    if (entry != nullptr && entry->type == type && (id == 0 || entry->id == id))
        return VxParseStatus::Normal;
    backup();
    return VxParseStatus::NoMatch;
}

// Call this only after nextToken() has succeeded. At the end of a line no new token was read, and
// backup() would give back an earlier one. The callers keep to this by putting nextToken() first
// in their `&&`.
bool VxScriptReader::keepIf(bool wanted)
{
    if (!wanted)
        backup();
    return wanted;
}

bool VxScriptReader::accept(VxKeyword keyword)
{
    return nextToken() && keepIf(tokenIs(keyword));
}

bool VxScriptReader::accept(VxTokenKind kind)
{
    return nextToken() && keepIf(m_tokenKind == kind);
}

bool VxScriptReader::accept(VxTokenType factorType)
{
    // An error while reading gives false here, the same as another token.
    return skipToken(VxKeywordTable::Factor, factorType) == VxParseStatus::Normal;
}

bool VxScriptReader::acceptWord(std::string_view word)
{
    return nextToken() && keepIf(m_tokenKind == VxTokenKind::Word && tokenIs(word));
}

bool VxScriptReader::comesNext(VxKeyword keyword) const
{
    const VxErrorLock lock;
    // Accepting on a copy leaves this reader in place, and the lock keeps a failed read from
    // adding errors.
    return VxScriptReader(*this).accept(keyword);
}

// Constants

VxExpressionPtr VxScriptReader::lookupConstant() const
{
    if (m_tokenKind == VxTokenKind::Quoted)
        return nullptr;
    // Constants declared in the handler are asked first, so they win over built-in ones of the
    // same name.
    if (m_handler != nullptr)
        if (VxExpressionPtr declared = m_handler->findConstant(getTokenName()))
            return declared;

    WordBuffer buffer;
    const VxBuiltinConstant* constant = VxBuiltinConstantFind(foldedToken(buffer));
    if (constant == nullptr)
        return nullptr;
    if (constant->number)
        return std::make_unique<VxLiteralNumber>(*constant->number);
    // "true" and "false" give the strings of truth themselves, which a test of truth knows at sight, as when an
    // element that `put true into tSeen[tKey]` left is tested.
    if (constant->text == "true" || constant->text == "false")
        return std::make_unique<VxLiteral>(constant->text == "true" ? kVxTrueString : kVxFalseString);
    return std::make_unique<VxLiteral>(VxStringFromNative(constant->text));
}

const char* VxScriptReader::lookupConstantText() const
{
    // Searches the built-in constants alone; those that the handler declares are not seen here.
    WordBuffer buffer;
    const VxBuiltinConstant* constant = VxBuiltinConstantFind(foldedToken(buffer));
    return constant != nullptr ? constant->text.data() : nullptr;
}

// Variables

std::unique_ptr<VxVariableReference> VxScriptReader::findVariable(VxNameRef name) const
{
    // With a handler set, its answer is final, even null. The script's list is asked only when
    // there is no handler.
    if (m_handler != nullptr)
        return m_handler->findVariable(name);
    return m_handlerList != nullptr ? m_handlerList->findVariable(name, false) : nullptr;
}

std::unique_ptr<VxVariableReference> VxScriptReader::findOrCreateVariable(VxNameRef name, VxValueRef initialValue) const
{
    if (std::unique_ptr<VxVariableReference> found = findVariable(name))
        return found;
    // Follows the same order as findVariable, so a variable is made where the next search looks
    // for it. With neither handler nor list the answer is null.
    if (m_handler != nullptr)
        return m_handler->newVariable(name, initialValue);
    return m_handlerList != nullptr ? m_handlerList->newVariable(name, initialValue, true) : nullptr;
}

std::unique_ptr<VxVariableReference> VxScriptReader::findOrCreateVariableNoValue(VxNameRef name) const
{
    // The null value is what marks the variable as made without one.
    return findOrCreateVariable(name, nullptr);
}
