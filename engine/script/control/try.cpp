// "try", with its "catch" and "finally" parts, and "throw".

#include "engine/script/commands/command.h"
#include "engine/script/control/branches.h"
#include "engine/script/statement_parser.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError ThrowValue{419};
constexpr VxParseError TryStatement{425};
constexpr VxParseError TryToken{426};
constexpr VxParseError TryNoWord{427};
constexpr VxParseError TryUnclosed{428};
} // namespace VxParseErrors

namespace VxExecErrors {
// VxParseErrors has a ThrowValue too, so the uses below name their namespace. That one is for a
// value that cannot be parsed, this one for a value that cannot be evaluated as a string.
constexpr VxExecError ThrowValue{592};
} // namespace VxExecErrors

namespace {

// Sorts the statements into the lists of m_parts while parsing, and exec hands the whole of
// m_parts to VxExecTry. Statements go to the part that was opened last, beginning with tried.
class VxTry final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.skipToEndOfLine() != VxParseStatus::Normal)
            return reader.fail(VxParseErrors::TryUnclosed);
        // Lives outside the lambda and is passed by reference, so that a "catch" or "finally" line
        // decides where the lines after it go.
        VxStatementList* part = &m_parts.tried;
        return VxSyntaxParseBlock(reader, VxStatementId::Try, VxParseErrors::TryToken, VxParseErrors::TryUnclosed,
                                  [&] { return parseLine(reader, part); });
    }

    void exec(VxExecutionContext& context) override { VxExecTry(context, m_parts); }

private:
    bool parseLine(VxScriptReader& reader, VxStatementList*& part)
    {
        const std::optional<VxControlWord> word = VxSyntaxLookupControlWord(reader);
        if (word == VxControlWord::Finally) {
            // A second "finally" would go on adding to the same list.
            part = &m_parts.final;
            return true;
        }
        if (word == VxControlWord::Catch) {
            part = &m_parts.caught;
            return parseCatchVariable(reader) == VxParseStatus::Normal;
        }
        using namespace VxParseErrors;
        // A misplaced keyword and a failing statement share a code here, unlike in "repeat".
        return VxSyntaxParseStatement(reader, *part, {TryStatement, TryNoWord, TryStatement});
    }

    VxParseStatus parseCatchVariable(VxScriptReader& reader)
    {
        // A catch variable that is already set means a second "catch", which is refused.
        if (!reader.nextToken() || !VxSyntaxTokenCanNameVariable(reader) || m_parts.catchVariable)
            return reader.fail(VxParseErrors::VariableName);
        m_parts.catchVariable = reader.findOrCreateVariable(reader.getTokenName(), kVxEmptyName);
        return m_parts.catchVariable ? VxParseStatus::Normal : reader.fail(VxParseErrors::VariableName);
    }

    VxTryParts m_parts;
};

// Throws its value as a string, whatever kind of expression it was written as.
class VxThrow final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return reader.requireExpression(m_value, VxParseErrors::ThrowValue) ? VxParseStatus::Normal
                                                                            : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        // If the evaluation fails, nothing is thrown from here; evalExprAsString has been given
        // the code for that case.
        if (VxOwnedString text; context.evalExprAsString(*m_value, VxExecErrors::ThrowValue, text))
            context.throwValue(text);
    }

private:
    VxExpressionPtr m_value;
};

const VxCommandTable kCommands{
    command<VxTry>(VxStatementId::Try),
    command<VxThrow>(VxStatementId::Throw),
};

} // namespace
