// "switch", with its "case" and "default" lines.

#include "engine/exec/control/branches.h"
#include "engine/script/commands/command.h"
#include "engine/script/statement_parser.h"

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

class VxSwitch final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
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
        if (word != VxControlWord::Default)
            return VxSyntaxParseStatement(reader, m_body, {SwitchCase, SwitchNoWord, SwitchStatement});
        m_defaultStatement = m_body.size();
        return true;
    }

    VxParseStatus parseCase(VxScriptReader& reader)
    {
        VxExpressionPtr value;
        if (reader.parseExpression(value) != VxParseStatus::Normal || reader.next() != VxParseStatus::EndOfLine)
            return reader.fail(SwitchCase);
        m_cases.push_back({std::move(value), m_body.size()});
        return VxParseStatus::Normal;
    }

    VxExpressionPtr m_subject;
    std::vector<VxSwitchCase> m_cases;
    std::optional<size_t> m_defaultStatement;
    VxStatementList m_body;
};

const VxCommandTable kCommands{command<VxSwitch>(VxStatementId::Switch)};

} // namespace
