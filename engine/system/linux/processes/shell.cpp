// Running one shell command and collecting what it prints.

#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/settings/system.h"
#include "engine/exec/files/processes.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/linux/processes/group_guard.h"
#include "engine/system/linux/processes/spawn.h"
#include "engine/system/process_table.h"
#include "foundation/byte_block.h"
#include "foundation/string.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr double kSecondsToEndAfterOutput = 1;
constexpr int kOverstayedStatus = -1;
constexpr int kMillisecondsBetweenAbortChecks = 50;
// What a pipe holds unless it is asked for more: the first read takes a pipe's worth.
constexpr size_t kPipeCapacity = 64 * 1024;
constexpr size_t kSmallestPage = 4096;

// Once the output is large, the pages that the next read fills are written to first: a read that meets a page not yet
// in memory brings it in while it holds the pipe, and the shell, which is writing, waits all that time.
void bringInRoom(VxByteBlock& printed, size_t& broughtIn)
{
    if (printed.size() < kPipeCapacity)
        return;
    const std::span<char> room = printed.room();
    const size_t end = printed.size() + std::min(room.size(), kPipeCapacity);
    for (broughtIn = std::max(broughtIn, printed.size()); broughtIn < end; broughtIn += kSmallestPage)
        room[broughtIn - printed.size()] = 0;
}

// Writes the command and reads the output together, because either pipe can fill while the other waits.
class ShellConversation {
public:
    ShellConversation(VxOwnedDescriptor& input, int output, std::string command)
        : m_input(input), m_output(output), m_command(std::move(command) + '\n')
    {}

    // Writes what the pipe takes at once. Done before the shell starts, its first read finds the command there.
    void feed()
    {
        if (!m_input.isOpen())
            return;
        const ssize_t count = write(m_input.get(), m_command.data() + m_written, m_command.size() - m_written);
        if (count > 0)
            m_written += static_cast<size_t>(count);
        if (m_written == m_command.size() || (count < 0 && errno != EAGAIN && errno != EINTR))
            m_input.reset();
    }

    enum class Outcome : uint8_t { Completed, Aborted, OutOfMemory };

    // Stops when the user aborts, or at more than a text can hold. The shell has only just started, so it is
    // waited for before the first read, which would find nothing; later reads come first, since the shell may well
    // have written more meanwhile.
    Outcome run(VxByteBlock& printed)
    {
        for (bool isDrained = true;;) {
            feed();
            if (isDrained && !wait())
                return Outcome::Aborted;
            if (printed.size() > kVxStringMaxLength || !printed.reserve(printed.empty() ? kPipeCapacity : 1))
                return Outcome::OutOfMemory;
            bringInRoom(printed, m_broughtIn);
            const std::span<char> room = printed.room();
            const ssize_t count = read(m_output, room.data(), room.size());
            if (count > 0)
                printed.add(static_cast<size_t>(count));
            else if (count == 0 || (errno != EAGAIN && errno != EINTR))
                return Outcome::Completed;
            isDrained = count < 0;
        }
    }

private:
    bool wait()
    {
        if (!Vxnoui && !m_input.isOpen())
            return VxSystemWaitForInput(m_output, Vxmaxwait);
        pollfd ends[] = {{m_output, POLLIN, 0}, {m_input.get(), POLLOUT, 0}};
        return VxSystemPollWithWakeUps(ends, Vxnoui ? -1 : kMillisecondsBetweenAbortChecks);
    }

    VxOwnedDescriptor& m_input;
    const int m_output;
    const std::string m_command;
    size_t m_written = 0;
    size_t m_broughtIn = 0;
};

// A command may talk to the user at the terminal itself, as a password prompt or an editor does. Its group is not the
// engine's, so the terminal would stop it at its first read or change of settings; while the engine waits for it, its
// group is the terminal's foreground instead, where the engine's own was, and the terminal's keys reach it and not the
// engine. An interrupt that ends it then ends the program too, as it would have had the keys reached the program.
// The stop key is ignored in it, as where there is no job control: a stopped command would leave the engine waiting
// with no one to continue it.
class TerminalLoan {
public:
    // The terminal, when the engine's group has it to lend; -1 otherwise.
    static int lendable()
    {
        static const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        return terminal >= 0 && tcgetpgrp(terminal) == getpgrp() ? terminal : -1;
    }
    // What the shell is told before the command when the terminal is to be lent.
    static constexpr std::string_view kPreamble = "trap '' TSTP\n";

    // Main thread, once the command's group is made. A stop the command met before the loan is lifted with it.
    TerminalLoan(int terminal, pid_t group)
    {
        if (terminal < 0 || group <= 0 || !handTo(terminal, group))
            return;
        m_terminal = terminal;
        kill(-group, SIGCONT);
    }
    TerminalLoan(const TerminalLoan&) = delete;
    ~TerminalLoan() { end(kOverstayedStatus); }

    // Once the command has ended with that status, its own or that of the signal that ended it.
    void end(int exitStatus)
    {
        constexpr int kKilledStatusBase = 128;
        if (m_terminal < 0)
            return;
        handTo(std::exchange(m_terminal, -1), getpgrp());
        for (const int interruption : {SIGINT, SIGQUIT}) {
            if (exitStatus == kKilledStatusBase + interruption)
                VxLinuxActOnSignal(interruption);
        }
    }

private:
    // A group that is not the foreground may hand the terminal on only with the terminal's own signal blocked.
    static bool handTo(int terminal, pid_t group)
    {
        sigset_t stop, before;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &stop, &before);
        const bool isHanded = tcsetpgrp(terminal, group) == 0;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return isHanded;
    }

    int m_terminal = -1;
};

} // namespace

bool VxLinuxSystemInterface::shell(VxStringRef command, VxOwnedString& output, int& exitStatus)
{
    VxProcessesReap();
    VxChildConnection commands, answers;
    if (!commands.open(VxChildConnection::Kind::ToChild) || !answers.open(VxChildConnection::Kind::FromChild)) {
        Vxexecerrors.addWithValue(VxExecErrors::ShellCannotRun, 0, 0, command);
        return false;
    }
    const int terminal = TerminalLoan::lendable();
    ShellConversation conversation(commands.ours, answers.ours.get(),
                                   std::string(terminal >= 0 ? TerminalLoan::kPreamble : "") +
                                       VxStringConvertToUTF8(command));
    int savedError = errno;
    conversation.feed();
    errno = savedError;
    const pid_t child = VxLinuxSpawn({VxStringConvertToUTF8(Vxshellcommand), "-s"},
                                     {commands.theirs.get(), answers.theirs.get(), answers.theirs.get()}, true);
    if (child < 0) {
        Vxexecerrors.addWithValue(VxExecErrors::ShellCannotRun, 0, 0, command);
        return false;
    }
    commands.theirs.reset();
    answers.theirs.reset();
    TerminalLoan loan(terminal, child);

    const auto process = std::make_shared<VxProcess>(
        VxProcess{.name = VxRetained(VxSTR("shell")), .id = child, .exitStatus = kVxCannotExecuteStatus});
    Vxprocesses.push_back(process);

    VxByteBlock printed;
    savedError = errno;
    const ShellConversation::Outcome outcome = conversation.run(printed);
    errno = savedError;
    if (outcome == ShellConversation::Outcome::Aborted)
        Vxexecerrors.add(VxExecErrors::ProcessWaitAborted, 0, 0);
    else if (outcome == ShellConversation::Outcome::OutOfMemory)
        Vxexecerrors.add(VxExecErrors::OutOfMemory, 0, 0);
    bool completed = outcome == ShellConversation::Outcome::Completed;
    commands.ours.reset();
    answers.ours.reset();

    completed = completed && VxProcessesWaitForEnd(*process, kSecondsToEndAfterOutput);
    exitStatus = process->id == 0 ? process->exitStatus : kOverstayedStatus;
    // A command that was cut short ends whole, with what it started; one that ended may leave a program running.
    if (!completed && child > 0)
        kill(-child, SIGKILL);
    else
        killProcess(process->id, SIGKILL);
    VxLinuxReleaseGroup(child);
    VxProcessesAbandon(*process);
    loan.end(exitStatus);
    if (completed && !printed.takeNativeText(output)) {
        Vxexecerrors.add(VxExecErrors::OutOfMemory, 0, 0);
        return false;
    }
    return completed;
}
