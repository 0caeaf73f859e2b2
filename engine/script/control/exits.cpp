// "exit", "next", "break" and "pass": the statements that do nothing but end something.

#include "engine/script/commands/command.h"
#include "engine/script/control/branches.h"
#include "engine/script/handler.h"

namespace VxParseErrors {
// Parses the statements that leave a status behind, which exec hands to VxExecExit. The
// constructor sets the usual status, and parse may replace it after reading the words that follow;
// running the statement never changes it. An enclosing statement can ask leftStatus for it and
// leave it itself, without calling exec.
constexpr VxParseError ExitTarget{97};
constexpr VxParseError ExitEndsAfterTo{98};
constexpr VxParseError NextAlone{255};
constexpr VxParseError NextTarget{256};
constexpr VxParseError PassMessage{269};
constexpr VxParseError PassFromPrivate{472};
} // namespace VxParseErrors

namespace {

bool tokenNamesHandler(const VxScriptReader& reader)
{
    // Outside a handler no token matches, so `exit` or `pass` with a handler's name is refused
    // there.
    return reader.handler() && VxNameIsEqualToCaseless(reader.getTokenName(), reader.handler()->name());
}

class VxEnding : public VxStatement {
public:
    explicit VxEnding(VxExecStatus status) : m_status(status) {}

    void exec(VxExecutionContext& context) final { VxExecExit(context, m_status); }
    // Exiting to the top sets a flag instead.
    std::optional<VxExecStatus> leftStatus() const final
    {
        // "if" sets a status reported here directly in the context. For ExitToTop that would leave
        // the flag unset, so the answer is nothing and exec has to run.
        return m_status != VxExecStatus::ExitToTop ? std::optional(m_status) : std::nullopt;
    }

protected:
    VxExecStatus m_status;
};

class VxExit final : public VxEnding {
public:
    VxExit() : VxEnding(VxExecStatus::ExitHandler) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.nextToken())
            return reader.fail(VxParseErrors::ExitTarget);
        // The exit words are tried before the handler's name. In a handler called `foo`, `exit
        // foo` is no such word, matches the name and keeps the constructor's ExitHandler.
        const std::optional<VxExitWord> word = reader.lookup<VxExitWord>();
        if (!word)
            return tokenNamesHandler(reader) ? VxParseStatus::Normal : reader.fail(VxParseErrors::ExitTarget);

        if (word == VxExitWord::To) {
            if (!reader.nextToken())
                return reader.fail(VxParseErrors::ExitEndsAfterTo);
            if (!reader.tokenIs(VxExitWord::Top))
                return reader.fail(VxParseErrors::ExitTarget);
        }
        // After `exit to top`, word still holds To, which falls through to ExitToTop.
        if (word == VxExitWord::Repeat)
            m_status = VxExecStatus::ExitRepeat;
        else
            m_status = word == VxExitWord::Switch ? VxExecStatus::ExitSwitch : VxExecStatus::ExitToTop;
        return VxParseStatus::Normal;
    }
};

class VxNext final : public VxEnding {
public:
    VxNext() : VxEnding(VxExecStatus::NextRepeat) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.nextToken())
            return reader.fail(VxParseErrors::NextAlone);
        return reader.tokenIs(VxExitWord::Repeat) ? VxParseStatus::Normal : reader.fail(VxParseErrors::NextTarget);
    }
};

class VxPass final : public VxEnding {
public:
    VxPass() : VxEnding(VxExecStatus::Pass) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // Passing this test proves that there is a handler, which the calls on reader.handler()
        // below rely on.
        if (!reader.nextToken() || !tokenNamesHandler(reader))
            return reader.fail(VxParseErrors::PassMessage);
        if (reader.accept(VxTokenType::To)) {
            if (!reader.nextToken())
                return reader.fail(VxParseErrors::PassMessage);
            m_status = VxExecStatus::PassToTop;
        }
        // Tested before notePassStatement, so that a refused `pass` is not noted on the handler.
        if (reader.handler()->isPrivate())
            return reader.fail(VxParseErrors::PassFromPrivate);
        reader.handler()->notePassStatement();
        return VxParseStatus::Normal;
    }
};

// `break` reads no words of its own, so VxEnding serves it directly, with the status that `exit
// switch` leaves.
const VxCommandTable kCommands{
    command<VxExit>(VxStatementId::Exit),
    command<VxNext>(VxStatementId::Next),
    command<VxPass>(VxStatementId::Pass),
    command<VxEnding, VxExecStatus::ExitSwitch>(VxStatementId::Break),
};

} // namespace
