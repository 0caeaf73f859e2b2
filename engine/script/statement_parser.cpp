/*
 * Turns the current token into an empty statement, lets it parse the rest of its line, and appends
 * what its settle returns. Structures come back here for their inner statements, so one file-wide
 * counter follows the depth.
 */
#include "engine/script/statement_parser.h"

#include "engine/core/util/scoped_value.h"
#include "engine/script/handler_call.h"

namespace {

// Running and destroying nested structures recurses too, so their depth is bounded here once and for all.
constexpr uint32_t kMaximumNesting = 1000;
uint32_t nesting = 0;

} // namespace

VxStatementPtr VxSyntaxCreateStatementAtToken(const VxScriptReader& reader)
{
    if (reader.tokenKind() == VxTokenKind::ServerText)
        return VxSyntaxCreateStatement(VxStatementId::Echo);
    if (reader.tokenKind() != VxTokenKind::Word)
        return nullptr;
    const VxKeywordEntry* keyword = reader.lookup(VxKeywordTable::Command);
    // Any word outside the command table becomes a handler call, so a misspelt command is not
    // refused here.
    if (keyword == nullptr)
        return std::make_unique<VxHandlerCall>(reader.getTokenName());
    return keyword->type == VxTokenType::Command ? VxSyntaxCreateStatement(keyword->as<VxStatementId>()) : nullptr;
}

std::optional<VxControlWord> VxSyntaxLookupControlWord(const VxScriptReader& reader)
{
    const VxKeywordEntry* keyword = reader.lookup(VxKeywordTable::Command);
    if (keyword == nullptr || keyword->type == VxTokenType::Command)
        return std::nullopt;
    // The cast relies on control words having the same numbers in both enumerations.
    return static_cast<VxControlWord>(keyword->type);
}

bool VxSyntaxParseStatement(VxScriptReader& reader, VxStatementList& statements, const VxStatementErrors& errors)
{
    VxStatementPtr statement = VxSyntaxCreateStatementAtToken(reader);
    if (!statement) {
        reader.fail(VxSyntaxLookupControlWord(reader) ? errors.misplacedKeyword : errors.noWord);
        return false;
    }
    // The old depth returns when this scope ends, on failure too. Level 1000 still parses; level
    // 1001 is refused before its parse is called.
    const VxScopedValue deeper(nesting, nesting + 1);
    if (nesting > kMaximumNesting || statement->parse(reader) != VxParseStatus::Normal) {
        reader.fail(errors.badStatement);
        return false;
    }
    // The move empties the pointer, so the object is named by reference first.
    VxStatement& parsed = *statement;
    statements.push_back(parsed.settle(std::move(statement)));
    return true;
}

bool VxSyntaxTokenCanNameVariable(const VxScriptReader& reader)
{
    return reader.tokenKind() == VxTokenKind::Word && !reader.lookup(VxKeywordTable::Factor) &&
           !reader.lookupConstant();
}
