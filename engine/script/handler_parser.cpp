// Reads one handler, from its name to its "end" line.

#include <algorithm>

#include "engine/core/global_names.h"
#include "engine/script/handler.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/statement_parser.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace VxParseErrors {
// The numbers 163 to 165 and 172 are taken by the script-level errors of the handler list, so 172
// is left out here.
constexpr VxParseError HandlerStatement{166};
constexpr VxParseError HandlerEndName{167};
constexpr VxParseError HandlerUnclosed{168};
constexpr VxParseError HandlerName{169};
constexpr VxParseError HandlerParameter{170};
constexpr VxParseError HandlerHeadLine{171};
constexpr VxParseError HandlerNoWord{173};
constexpr VxParseError HandlerEndWithoutName{174};
constexpr VxParseError HandlerWithoutName{175};
constexpr VxParseError HandlerMisplacedKeyword{176};
constexpr VxParseError HandlerDuplicateParameter{493};
} // namespace VxParseErrors

using namespace VxParseErrors;

// The steps depend on each other: parameters must exist before "it" is looked up, and the head
// line must be finished before the body is read. On failure the handler list drops the half-built
// handler.
VxParseStatus VxScriptHandler::parse(VxScriptReader& reader)
{
    m_firstLine = reader.line();
    if (!reader.nextToken())
        return reader.fail(HandlerWithoutName);
    // Kept for parseEnd, which compares the name on the "end" line with it.
    m_name = VxRetained(reader.getTokenName());
    // A command's word or a built-in function's name is refused as the name of a handler.
    if (reader.tokenKind() != VxTokenKind::Word || reader.lookup(VxKeywordTable::Command) ||
        reader.lookup<VxFunctionId>())
        return reader.fail(HandlerName);

    if (parseKeyParameter(reader) != VxParseStatus::Normal || parseParameters(reader) != VxParseStatus::Normal)
        return VxParseStatus::Error;
    // Looked up first because a parameter may itself be called "it"; that one then serves, and no
    // second variable is made.
    m_it = findOwnVariable(VxNames::It);
    if (!m_it)
        m_it = newVariable(VxNames::It, kVxEmptyName);
    if (reader.skipToEndOfLine() != VxParseStatus::Normal)
        return reader.fail(HandlerHeadLine);

    // From here on the reader knows the handler that the statements belong to.
    // VxScriptHandlerList::parseHandler resets this once parse returns, whether it succeeded or
    // not.
    reader.setHandler(this);
    return parseBody(reader);
}

VxParseStatus VxScriptHandler::parseKeyParameter(VxScriptReader& reader)
{
    if (m_kind != VxHandlerKind::GetProp && m_kind != VxHandlerKind::SetProp)
        return VxParseStatus::Normal;
    // The bracketed key is optional. Without it the flag is set, and the names that follow are
    // read as ordinary parameters.
    if (!reader.accept(VxTokenKind::LeftBracket)) {
        m_skipsKeyArgument = true;
        return VxParseStatus::Normal;
    }

    if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::Word)
        return reader.fail(HandlerParameter);
    if (addParameter(reader) != VxParseStatus::Normal)
        return VxParseStatus::Error;
    if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::RightBracket)
        return reader.fail(HandlerParameter);
    return VxParseStatus::Normal;
}

VxParseStatus VxScriptHandler::parseParameters(VxScriptReader& reader)
{
    // Commas are merely skipped, so "a, b", "a b" and "a,,b" all give two parameters.
    while (reader.nextToken()) {
        if (reader.tokenKind() == VxTokenKind::Comma)
            continue;
        if (!VxSyntaxTokenCanNameVariable(reader))
            return reader.fail(HandlerParameter);
        if (addParameter(reader) != VxParseStatus::Normal)
            return VxParseStatus::Error;
    }
    return VxParseStatus::Normal;
}

VxParseStatus VxScriptHandler::addParameter(VxScriptReader& reader)
{
    const std::u16string_view token = reader.tokenText();
    const bool byReference = token.starts_with(u'@');
    VxOwnedName name;
    if (!VxNameCreate(VxStringFromUTF16(token.substr(byReference ? 1 : 0)), name.out()))
        return reader.fail(HandlerParameter);
    // Compared without the "@", so "x, @x" is refused as a duplicate.
    if (findOwnVariable(name))
        return reader.fail(HandlerDuplicateParameter);

    m_parameters.push_back({std::move(name), byReference});
    addSlotStart(m_parameters.back());
    // Ends up as the position of the last reference parameter, counted from one: "a, @b, c" gives
    // 2, since b cannot be bound unless a is passed too.
    if (byReference)
        m_requiredArguments = static_cast<uint32_t>(m_parameters.size());
    return VxParseStatus::Normal;
}

VxParseStatus VxScriptHandler::parseBody(VxScriptReader& reader)
{
    for (;;) {
        const VxParseStatus status = reader.next();
        if (status == VxParseStatus::EndOfLine) {
            if (reader.skipToEndOfLine() != VxParseStatus::Normal)
                return reader.fail(HandlerUnclosed);
        } else if (status != VxParseStatus::Normal) {
            // The end of the text lands here as well: unlike the script's own loop in parseLines,
            // a body can only finish at its "end" line.
            return reader.fail(HandlerNoWord);
        } else if (VxSyntaxLookupControlWord(reader) == VxControlWord::End) {
            return parseEnd(reader);
        } else if (!VxSyntaxParseStatement(reader, m_statements,
                                           {HandlerMisplacedKeyword, HandlerNoWord, HandlerStatement})) {
            return VxParseStatus::Error;
        }
    }
}

VxParseStatus VxScriptHandler::parseEnd(VxScriptReader& reader)
{
    if (!reader.nextToken())
        return reader.fail(HandlerEndWithoutName);
    if (!VxNameIsEqualToCaseless(reader.getTokenName(), m_name))
        return reader.fail(HandlerEndName);
    m_endLine = reader.line();
    // The result is not checked, unlike that of the head line, as the text may stop right after
    // the name.
    reader.skipToEndOfLine();
    // Declarations before an early return, such as the "global" of a handler that counts into one, run nothing.
    for (size_t tested = 0; tested < m_statements.size(); ++tested) {
        // For "global g", two early returns and a plain return, m_earlyReturn is the statement at
        // index 1, m_laterEarlyReturns holds the one at index 2, and the loop breaks at index 3,
        // where m_pastEarlyReturn begins.
        if (m_statements[tested]->runsNothing())
            continue;
        const VxEarlyReturn* early = m_statements[tested]->earlyReturn();
        if (early == nullptr)
            break;
        if (m_earlyReturn == nullptr)
            m_earlyReturn = early;
        else
            m_laterEarlyReturns.push_back(early);
        // A view into m_statements, so no statement may be added after this point.
        m_pastEarlyReturn = std::span<const VxStatementPtr>(m_statements).subspan(tested + 1);
    }
    // Must follow the loop, whose early returns decide where the answer starts.
    prepareAnswer();
    return VxParseStatus::Normal;
}

// A function that only works out a number or a truth from its parameters, as a helper called in a condition does,
// or does so once its early returns fail: its run there is that value's program, which reads the frame as the return's
// own nodes would. Declarations before the return run nothing.
void VxScriptHandler::prepareAnswer()
{
    if (m_kind != VxHandlerKind::Function)
        return;
    std::span<const VxStatementPtr> rest = m_statements;
    if (m_earlyReturn != nullptr)
        rest = m_pastEarlyReturn;
    const auto last =
        std::ranges::find_if_not(rest, [](const VxStatementPtr& statement) { return statement->runsNothing(); });
    // The first statement that runs something must also be the last of all: "global g" before the
    // return is accepted, but anything after it rules the answer out. Testing for the end first
    // keeps last + 1 within range.
    if (last == rest.end() || last + 1 != rest.end())
        return;
    const VxExpression* value = (*last)->returnedValue();
    if (value == nullptr)
        return;
    if (const VxExpression* tree = VxNumberProgramTreeOf(*value))
        value = tree;
    // A number is tried first, and a truth only when no number program can be written.
    m_answer = VxWriteNumberProgramOfAnySize(*value, VxNumberKind::Number);
    if (!m_answer)
        m_answer = VxWriteNumberProgramOfAnySize(*value, VxNumberKind::Truth);
    // Set only along with an answer; it marks the statement from which the program replaces the
    // run, which is past the early returns if there are any.
    if (m_answer)
        m_answeredFrom = rest.data();
}
