// "switch", with its "case" and "default" lines.

#include "engine/script/commands/command.h"
#include "engine/script/control/branches.h"
#include "engine/script/literal.h"
#include "engine/script/statement_parser.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError SwitchCase{409};
constexpr VxParseError SwitchSubject{410};
constexpr VxParseError SwitchStatement{411};
constexpr VxParseError SwitchToken{412};
constexpr VxParseError SwitchNoWord{413};
constexpr VxParseError SwitchUnclosed{414};
} // namespace VxParseErrors

namespace {

using namespace VxParseErrors;

// A quoted text or a word taken literally reads the same whatever the settings; a number does not, as the numberFormat
// may change how it is written.
VxOwnedString writtenText(const VxExpression& value)
{
    // Anything but a literal gives an empty answer, meaning that the text is not fixed while
    // parsing.
    const auto* literal = dynamic_cast<const VxLiteral*>(&value);
    const VxValueRef written = literal ? literal->value() : nullptr;
    if (written != nullptr && VxValueGetTypeCode(written) == VxValueTypeCode::String)
        return VxRetained(static_cast<VxStringRef>(written));
    if (written != nullptr && VxValueGetTypeCode(written) == VxValueTypeCode::Name)
        return VxRetained(VxNameGetString(static_cast<VxNameRef>(written)));
    return {};
}

// The statements of all cases lie one after another in m_body, and a case is no more than an index
// into it. With two statements under the first case, one under the second and then "default", the
// cases hold 0 and 2 and m_defaultStatement holds 3. Case lines that follow each other directly
// share an index.
class VxSwitch final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The subject may be left out, and m_subject is then null when exec passes it on. A token
        // that was found goes back, since it is the start of the subject.
        if (reader.nextToken()) {
            reader.backup();
            if (!reader.requireExpression(m_subject, SwitchSubject))
                return VxParseStatus::Error;
        } else if (reader.skipToEndOfLine() != VxParseStatus::Normal) {
            return reader.fail(SwitchUnclosed);
        }
        return VxSyntaxParseBlock(reader, VxStatementId::Switch, SwitchToken, SwitchUnclosed,
                                  [&] { return parseLine(reader); });
    }

    void exec(VxExecutionContext& context) override
    {
        VxExecSwitch(context, m_subject.get(), m_cases, m_defaultStatement, m_body);
    }

private:
    bool parseLine(VxScriptReader& reader)
    {
        const std::optional<VxControlWord> word = VxSyntaxLookupControlWord(reader);
        if (word == VxControlWord::Case)
            return parseCase(reader) == VxParseStatus::Normal;
        // An ordinary statement has no control word, and an empty optional differs from Default as
        // well, so it is parsed here.
        if (word != VxControlWord::Default)
            return VxSyntaxParseStatement(reader, m_body, {SwitchCase, SwitchNoWord, SwitchStatement});
        // A later "default" line replaces the index of an earlier one.
        m_defaultStatement = m_body.size();
        return true;
    }

    VxParseStatus parseCase(VxScriptReader& reader)
    {
        VxExpressionPtr value;
        // A value that cannot be parsed and extra words after it get the same code.
        if (reader.parseExpression(value) != VxParseStatus::Normal || reader.next() != VxParseStatus::EndOfLine)
            return reader.fail(SwitchCase);
        // Has to come before the next line: the braces are evaluated from left to right, so value
        // would already have been moved from when its text was wanted.
        VxOwnedString text = writtenText(*value);
        m_cases.push_back({std::move(value), m_body.size(), std::move(text)});
        return VxParseStatus::Normal;
    }

    VxExpressionPtr m_subject;
    std::vector<VxSwitchCase> m_cases;
    std::optional<size_t> m_defaultStatement;
    VxStatementList m_body;
};

const VxCommandTable kCommands{command<VxSwitch>(VxStatementId::Switch)};

} // namespace
