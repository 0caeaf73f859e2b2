// "if". Either part is one statement, which may begin on the line after the condition, or a block of lines.

#include "engine/exec/variables/variable.h"
#include "engine/script/commands/command.h"
#include "engine/script/control/branches.h"
#include "engine/script/control/loops.h"
#include "engine/script/operators/simple_test.h"
#include "engine/script/statement_parser.h"

namespace VxParseErrors {
constexpr VxParseError IfCondition{184};
constexpr VxParseError IfLine{185};
constexpr VxParseError IfStatement{186};
constexpr VxParseError IfToken{187};
constexpr VxParseError IfNoWord{188};
constexpr VxParseError IfWithoutThen{189};
constexpr VxParseError IfMisplacedKeyword{190};
} // namespace VxParseErrors

namespace {

// Reads what follows the condition.
class PartsParser {
public:
    PartsParser(VxScriptReader& reader, VxStatementList& thenPart, VxStatementList& elsePart)
        : m_reader(reader), m_thenPart(thenPart), m_elsePart(elsePart)
    {}

    VxParseStatus parse()
    {
        for (;;) {
            Verdict verdict;
            switch (m_reader.next()) {
            case VxParseStatus::Normal: verdict = readToken(); break;
            case VxParseStatus::EndOfLine: verdict = endLine(); break;
            case VxParseStatus::EndOfText: return VxParseStatus::Normal;
            default: return m_reader.fail(VxParseErrors::IfToken);
            }
            if (verdict)
                return *verdict;
        }
    }

private:
    using Verdict = std::optional<VxParseStatus>; // Nothing while the statement goes on.

    enum class Part : uint8_t { None, Then, Else };
    enum class Layout : uint8_t {
        FirstLine,
        FirstLineWithStatement,
        LaterLine, // No block has begun.
        ThenBlock,
        ElseBlock,
    };

    Verdict endLine()
    {
        switch (m_layout) {
        case Layout::FirstLine: m_layout = m_part == Part::Then ? Layout::ThenBlock : Layout::LaterLine; break;
        case Layout::FirstLineWithStatement:
            if (m_part == Part::Else)
                return VxParseStatus::Normal;
            m_layout = Layout::LaterLine;
            m_expectsStatement = false;
            break;
        case Layout::LaterLine:
        case Layout::ThenBlock: m_layout = m_part == Part::Else ? Layout::ElseBlock : Layout::ThenBlock; break;
        case Layout::ElseBlock: break;
        }
        if (m_reader.skipToEndOfLine() != VxParseStatus::Normal)
            return m_reader.fail(VxParseErrors::IfLine);
        return {};
    }

    Verdict readToken()
    {
        const std::optional<VxControlWord> word = VxSyntaxLookupControlWord(m_reader);
        if (word == VxControlWord::Then || word == VxControlWord::Else) {
            m_part = word == VxControlWord::Then ? Part::Then : Part::Else;
            m_expectsStatement = true;
            return {};
        }
        if (!m_expectsStatement) {
            if (!word && m_part == Part::None)
                return m_reader.fail(VxParseErrors::IfWithoutThen);
            m_reader.backup(); // The word belongs to whatever encloses the "if".
            return VxParseStatus::Normal;
        }
        if (word == VxControlWord::End)
            return m_reader.accept(VxStatementId::If) ? VxParseStatus::Normal
                                                      : m_reader.fail(VxParseErrors::IfMisplacedKeyword);
        return readStatement();
    }

    Verdict readStatement()
    {
        using namespace VxParseErrors;
        if (!VxSyntaxParseStatement(m_reader, m_part == Part::Then ? m_thenPart : m_elsePart,
                                    {IfMisplacedKeyword, IfNoWord, IfStatement}))
            return VxParseStatus::Error;
        if (m_part == Part::Else)
            return m_layout == Layout::ElseBlock ? Verdict() : VxParseStatus::Normal;

        if (m_layout == Layout::FirstLineWithStatement || m_layout == Layout::ElseBlock)
            return VxParseStatus::Error; // A second "then".
        m_expectsStatement = m_layout == Layout::ThenBlock;
        if (m_layout == Layout::FirstLine)
            m_layout = Layout::FirstLineWithStatement;
        return {};
    }

    VxScriptReader& m_reader;
    VxStatementList& m_thenPart;
    VxStatementList& m_elsePart;
    Part m_part = Part::None;
    Layout m_layout = Layout::FirstLine;
    bool m_expectsStatement = false;
};

class VxIf final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.requireExpression(m_condition, VxParseErrors::IfCondition))
            return VxParseStatus::Error;
        const VxParseStatus status = PartsParser(reader, m_thenPart, m_elsePart).parse();
        m_flatThen = VxBranchFlatStatements(m_thenPart);
        m_flatElse = VxBranchFlatStatements(m_elsePart);
        if (m_thenPart.size() == 1)
            m_returnedLocal = m_thenPart.front()->returnedLocal().value_or(kNoLocal);
        const VxValueRef written = m_thenPart.size() == 1 ? m_thenPart.front()->returnedWritten() : nullptr;
        if (const std::optional<VxSimpleTest> test = VxSimpleTest::of(*m_condition);
            test && (m_returnedLocal != kNoLocal || written != nullptr) && m_elsePart.empty())
            m_earlyReturn.emplace(*test, written, m_returnedLocal);
        if (m_returnedLocal != kNoLocal) {
            m_way = Way::ReturnLocal;
        } else if (m_numberCondition = VxNumberConditionOf(*m_condition); m_numberCondition.program != nullptr) {
            m_way = Way::Numbers;
            if (m_thenPart.size() == 1 && m_elsePart.empty())
                m_leftStatus = m_thenPart.front()->leftStatus();
        } else if (m_thenPart.size() == 1 && m_elsePart.empty() && m_thenPart.front()->leftStatus()) {
            // A lone comparison, as in "if tAt > tLast then exit repeat", is no program of its own, and on its own the
            // tree runs it as quickly; as a program it can run with the number stores and guards around it in a
            // loop's body (numberGuard).
            m_guardCondition = VxWriteNumberProgramOfAnySize(*m_condition, VxNumberKind::Truth);
        }
        if (m_way == Way::Tree && (m_flatThen != nullptr || m_flatElse != nullptr))
            m_way = Way::TreeWithFlatParts;
        return status;
    }

    const VxEarlyReturn* earlyReturn() const override { return m_earlyReturn ? &*m_earlyReturn : nullptr; }

    // Run as follow() runs it where the statement flags are clear and the machine stack has room.
    std::optional<VxNumberGuard> numberGuard() const override
    {
        if (m_way == Way::Tree && m_guardCondition != nullptr) {
            const VxStatement& statement = *m_thenPart.front();
            return VxNumberGuard{m_guardCondition.get(), *statement.leftStatus(), statement.line(), statement.column()};
        }
        if (m_way != Way::Numbers || !m_leftStatus)
            return std::nullopt;
        const VxStatement& statement = *m_thenPart.front();
        return VxNumberGuard{m_numberCondition.program, *m_leftStatus, statement.line(), statement.column()};
    }

    std::optional<VxNumberBranches> numberBranches() const override
    {
        if (m_way == Way::ReturnLocal || m_thenPart.size() != 1 || m_elsePart.size() > 1)
            return std::nullopt;
        return VxNumberBranches{m_condition.get(), m_thenPart.front().get(),
                                m_elsePart.empty() ? nullptr : m_elsePart.front().get()};
    }

    VxStatementPtr settle(VxStatementPtr self) override;

    void exec(VxExecutionContext& context) override
    {
        if (m_way == Way::Tree) [[likely]]
            return VxExecIf(context, *m_condition, m_thenPart, m_elsePart);
        if (m_way == Way::Numbers)
            return execOnNumbers(context);
        if (m_way == Way::TreeWithFlatParts)
            return execWithFlatParts(context);
        // "if ... then return tLocal", as a recursive handler tests before it calls itself again: the return runs
        // in place, as its own statement would, unless a flag asks for the careful way.
        bool holds;
        if (!VxExecEvalConditionWithRetry(context, *m_condition, VxExecErrors::IfCondition, holds))
            return;
        if (!holds) {
            if (!m_elsePart.empty())
                VxExecBranch(context, m_elsePart, &m_flatElse);
            return;
        }
        if (Vxstatementflags.any()) [[unlikely]]
            return VxExecBranch(context, m_thenPart, &m_flatThen);
        const VxStatement& statement = *m_thenPart.front();
        context.setPosition(statement.line(), statement.column());
        VxExecValue value(context.frameSlots()[m_returnedLocal].value());
        context.setStatus(VxExecStatus::Return);
        Vxresult->assign(std::move(value));
    }

    // A condition of numbers runs its program without a call of its node; where the program stops, the tree answers,
    // as the node would have it do. Out of line, as is the tree's way here, so that neither burdens the usual ways.
    [[gnu::noinline]] void execOnNumbers(VxExecutionContext& context)
    {
        if (double truth; VxRunNumberProgram(*m_numberCondition.program, context, truth)) [[likely]]
            return follow(context, truth != 0);
        execOnTree(context);
    }

private:
    // Out of line, so that the usual way keeps to the few registers that it needs.
    [[gnu::noinline]] void execWithFlatParts(VxExecutionContext& context)
    {
        VxExecIf(context, *m_condition, m_thenPart, m_elsePart, &m_flatThen, &m_flatElse);
    }

    [[gnu::noinline, gnu::cold]] void execOnTree(VxExecutionContext& context)
    {
        VxExecIf(context, *m_numberCondition.tree, m_thenPart, m_elsePart, &m_flatThen, &m_flatElse);
    }

    // Where the condition has held or not. A part that only leaves a status, as "if ... then next repeat" has, leaves
    // it here, as it would itself.
    [[gnu::always_inline]] void follow(VxExecutionContext& context, bool holds)
    {
        if (!holds) {
            if (!m_elsePart.empty())
                VxExecBranch(context, m_elsePart, &m_flatElse);
            return;
        }
        if (!m_leftStatus || Vxstatementflags.any() || VxMachineStackExhausted()) [[unlikely]]
            return VxExecBranch(context, m_thenPart, &m_flatThen);
        const VxStatement& statement = *m_thenPart.front();
        context.setPosition(statement.line(), statement.column());
        context.setStatus(*m_leftStatus);
    }

    // How the statement runs: the condition's tree chooses a part, its number program does, or the tree decides
    // whether the then-part returns a local (m_returnedLocal); or the tree chooses a part whose first statements run in
    // one go (m_flatThen, m_flatElse).
    enum class Way : uint8_t { Tree, Numbers, ReturnLocal, TreeWithFlatParts };

    VxExpressionPtr m_condition;
    Way m_way = Way::Tree;
    VxNumberCondition m_numberCondition{nullptr, nullptr};
    std::unique_ptr<const VxNumberProgram> m_guardCondition; // Of a lone comparison, for numberGuard alone.
    std::optional<VxExecStatus> m_leftStatus;                // Of a then-part that only leaves it, with no else-part.
    VxStatementList m_thenPart;
    VxStatementList m_elsePart;
    // The first statements of each part, where two or more of them run in one go (VxBranchFlatStatements).
    std::unique_ptr<VxFlatStatements> m_flatThen;
    std::unique_ptr<VxFlatStatements> m_flatElse;
    static constexpr uint32_t kNoLocal = UINT32_MAX;
    uint32_t m_returnedLocal = kNoLocal; // The then-part only returns this local.
    std::optional<VxEarlyReturn> m_earlyReturn;
};

// An "if" whose condition is numbers, which goes to its program as it begins: most of the "if"s of a loop that walks
// numbers are of this form, and the usual "if" would first choose its way and set up the tree's.
class VxIfOnNumbers final : public VxStatement {
public:
    explicit VxIfOnNumbers(std::unique_ptr<VxIf> parsed) : m_if(std::move(parsed)) { takePositionOf(*m_if); }

    void exec(VxExecutionContext& context) override { m_if->execOnNumbers(context); }

    // The rest is the parsed statement's.
    void compile(VxSyntaxFactory& factory) const override { m_if->compile(factory); }
    std::optional<VxNumberStore> writeSteps(VxNumberProgramWriter& writer) const override
    {
        return m_if->writeSteps(writer);
    }
    std::optional<uint32_t> returnedLocal() const override { return m_if->returnedLocal(); }
    VxValueRef returnedWritten() const override { return m_if->returnedWritten(); }
    const VxEarlyReturn* earlyReturn() const override { return m_if->earlyReturn(); }
    bool runsNothing() const override { return m_if->runsNothing(); }
    std::optional<VxExecStatus> leftStatus() const override { return m_if->leftStatus(); }
    std::optional<VxNumberGuard> numberGuard() const override { return m_if->numberGuard(); }
    std::optional<VxNumberBranches> numberBranches() const override { return m_if->numberBranches(); }

private:
    std::unique_ptr<VxIf> m_if;
};

VxStatementPtr VxIf::settle(VxStatementPtr self)
{
    if (m_way != Way::Numbers)
        return self;
    return std::make_unique<VxIfOnNumbers>(std::unique_ptr<VxIf>(static_cast<VxIf*>(self.release())));
}

const VxCommandTable kCommands{command<VxIf>(VxStatementId::If)};

} // namespace
