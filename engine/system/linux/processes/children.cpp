// Starting the processes that scripts open, watching them and ending them.

#include "engine/core/defined_above/result.h"
#include "engine/core/settings/system.h"
#include "engine/system/elevated_helper.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/linux/processes/group_guard.h"
#include "engine/system/linux/processes/launching.h"
#include "engine/system/linux/processes/spawn.h"
#include "engine/system/process_table.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <utility>

namespace {

using Kind = VxChildConnection::Kind;

constexpr int kKilledStatusBase = 128;

bool isRead(VxOpenMode mode)
{
    return mode == VxOpenMode::Read || mode == VxOpenMode::Update;
}

bool isWritten(VxOpenMode mode)
{
    return mode != VxOpenMode::Read && mode != VxOpenMode::Neither;
}

// A program that cannot be executed counts as one that has ended at once. One with pipes ends with the engine, and
// what it starts with it.
bool startPlain(VxProcess& process, std::vector<std::string> arguments)
{
    VxChildConnection input, output;
    if ((isWritten(process.mode) && !input.open(Kind::ToChild)) ||
        (isRead(process.mode) && !output.open(Kind::FromChild)))
        return false;
    const bool hasPipes = isWritten(process.mode) || isRead(process.mode);
    const pid_t child =
        VxLinuxSpawn(std::move(arguments), {input.theirs.get(), output.theirs.get(), output.theirs.get()}, hasPipes);
    if (child < 0)
        return false;

    process.leadsGroup = child > 0 && hasPipes;
    process.id = child;
    process.exitStatus = kVxCannotExecuteStatus;
    if (input.ours.isOpen())
        process.input = Vxsystem->openDescriptor(input.ours.take(), VxFileMode::Write);
    if (output.ours.isOpen())
        process.output = Vxsystem->openDescriptor(output.ours.take(), VxFileMode::Read);
    return true;
}

// The answer comes only once the user has given the password.
bool awaitHelperAnswer(VxFileHandle& helper)
{
    uint8_t answer[kVxElevatedHelperAnswerSize];
    for (size_t missing = sizeof answer, count; helper.read(answer, missing, count);) {
        missing -= count;
        if (missing == 0)
            return true;
        if (helper.isEof() || !VxSystemWaitForInput(helper.getDescriptor(), Vxmaxwait))
            break;
    }
    return false;
}

bool startElevated(VxProcess& process, const std::vector<std::string>& arguments)
{
    VxOwnedString engine;
    VxChildConnection connection;
    if (!Vxsystem->getExecutablePath(engine) || !connection.open(Kind::BothWays))
        return false;
    const pid_t child =
        VxLinuxSpawn({"pkexec", "--keep-cwd", VxLinuxPath(engine), std::string(kVxElevatedHelperOption)},
                     {connection.theirs.get(), connection.theirs.get()});
    connection.theirs.reset();
    if (child <= 0)
        return false;

    process.input = Vxsystem->openDescriptor(fcntl(connection.ours.get(), F_DUPFD_CLOEXEC, 0), VxFileMode::Write);
    process.output = Vxsystem->openDescriptor(connection.ours.take(), VxFileMode::Read);
    const std::vector<uint8_t> request = VxElevatedHelperMakeRequest(arguments);
    if (!process.input || !process.input->write(request.data(), request.size()) ||
        !awaitHelperAnswer(*process.output)) {
        kill(child, SIGKILL);
        Vxabandonedprocesses.push_back(child);
        return false;
    }

    // Each program on the way replaces the one before, so the id is still that of the child.
    process.id = child;
    if (!isWritten(process.mode))
        Vxsystem->closeProcessInput(process);
    if (!isRead(process.mode))
        process.output.reset();
    return true;
}

bool collectEnd(pid_t child, int32_t& exitStatus)
{
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0)
        return false;
    exitStatus = WIFSIGNALED(status) ? kKilledStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

// A process that has ended is no longer answered for: its number may be another's soon.
void releaseGroup(VxProcess& process)
{
    if (std::exchange(process.leadsGroup, false))
        VxLinuxReleaseGroup(process.id);
}

} // namespace

void VxLinuxSystemInterface::startProcess(VxNameRef name, VxStringRef document, VxOpenMode mode, bool elevated)
{
    const VxStringRef text = VxNameGetString(name);
    if (document != nullptr || VxStringEndsWithCString(text, ".app", VxStringOptions::Caseless))
        return VxLinuxStartApplication(text, document, mode != VxOpenMode::Neither);

    VxProcess process{.name = VxRetained(text), .mode = mode};
    const std::vector<std::string> arguments = VxLinuxSplitCommandLine(VxStringConvertToUTF8(text));
    if (!(elevated ? startElevated(process, arguments) : startPlain(process, arguments)))
        return VxResultSetToCString("not opened");
    Vxprocesses.push_back(std::make_shared<VxProcess>(std::move(process)));
    VxResultSetToEmpty();
}

void VxLinuxSystemInterface::checkProcesses()
{
    // Taken before the children are asked, so that one that ends meanwhile is asked about again.
    m_endsCollected = VxLinuxChildEndsCounted();
    m_childrenCheckedAt = std::chrono::steady_clock::now();
    for (const std::shared_ptr<VxProcess>& process : Vxprocesses) {
        if (process->id != 0 && collectEnd(process->id, process->exitStatus)) {
            releaseGroup(*process);
            process->id = 0;
        }
    }
    std::erase_if(Vxabandonedprocesses, [](pid_t child) {
        int32_t exitStatus;
        return collectEnd(child, exitStatus);
    });
}

// Where the handler of SIGCHLD is not the engine's, which is looked for a few times a second, every child is asked each
// time, as there is nothing to count by. A library may also have had its own handler there for a while and then put
// ours back, and an end in that while went uncounted: the children are asked at least every few hundredths of a second
// all the same, so that no end is missed for longer.
bool VxLinuxSystemInterface::mayHaveEndedProcesses()
{
    constexpr std::chrono::milliseconds kLongestUnchecked{20};
    if (VxLinuxChildEndsCounted() != m_endsCollected)
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_handlerCheckedAt >= kLongestUnchecked) {
        m_handlerCheckedAt = now;
        m_countsChildEnds = VxLinuxCountsChildEnds();
    }
    return !m_countsChildEnds || now - m_childrenCheckedAt >= kLongestUnchecked;
}

void VxLinuxSystemInterface::closeProcessInput(VxProcess& process)
{
    if (!process.input)
        return;
    // An elevated child is on a socket, which its output keeps open. A pipe refuses this.
    const int savedError = errno;
    shutdown(process.input->getDescriptor(), SHUT_WR);
    errno = savedError;
    process.input.reset();
}

void VxLinuxSystemInterface::closeProcess(VxProcess& process)
{
    // Without its pipes it may outlive the engine, as a program started for neither does.
    releaseGroup(process);
    closeProcessInput(process);
    process.output.reset();
    process.mode = VxOpenMode::Neither;
}

void VxLinuxSystemInterface::killProcess(int32_t processId, int signal)
{
    // The other numbers would address whole groups of processes.
    if (processId > 0)
        kill(processId, signal);
}

// Frees nothing, so that it is safe in a signal handler. A child that leads a group ends with what it started.
void VxLinuxSystemInterface::killAllProcesses()
{
    for (const std::shared_ptr<VxProcess>& process : Vxprocesses) {
        if (process->id == 0 || !(process->input || process->output))
            continue;
        if (kill(process->leadsGroup ? -process->id : process->id, SIGKILL) == 0)
            waitpid(std::exchange(process->id, 0), nullptr, 0);
    }
}
