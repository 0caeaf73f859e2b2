#include "engine/system/linux/processes/group_guard.h"

#include "engine/system/process_table.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// More groups than the guard can list are not guarded.
constexpr size_t kMostGroups = 16384;
constexpr int kLastDescriptorToClose = 65535;

// The engine's end of the connection: -1 until the guard runs, and again if it could not be started or has gone.
int guardConnection = -1;
bool guardFailed = false;

// Only calls that are safe after a fork of a process with several threads: the guard is such a copy.
[[noreturn]] void guard(int commands)
{
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM})
        sigaction(signalNumber, &ignored, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &standard, nullptr);
    // Out of the engine's group, so that what ends the group does not end the guard with it; and holding nothing of
    // the engine's open but its connection, since the other ends of the rest would otherwise wait for it.
    setpgid(0, 0);
    if (dup2(commands, STDIN_FILENO) < 0)
        _exit(1);
    if (syscall(SYS_close_range, STDIN_FILENO + 1, ~0U, 0) != 0) {
        for (int descriptor = STDIN_FILENO + 1; descriptor <= kLastDescriptorToClose; ++descriptor)
            close(descriptor);
    }

    static std::array<int32_t, kMostGroups> groups;
    size_t count = 0;
    int32_t command = 0;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &command, sizeof command);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != sizeof command)
            break;
        if (command > 0 && count < groups.size()) {
            groups[count++] = command;
        } else if (command < 0) {
            for (size_t index = 0; index < count; ++index) {
                if (groups[index] == -command) {
                    groups[index] = groups[--count];
                    break;
                }
            }
        }
    }
    for (size_t index = 0; index < count; ++index)
        kill(-groups[index], SIGKILL);
    _exit(0);
}

// A socket rather than a pipe: a write to a guard that has gone then fails without a signal, also from a child that
// has every signal at its default.
bool startGuard()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
        guard(ends[0]);
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return false;
    }
    guardConnection = ends[1];
    Vxabandonedprocesses.push_back(child); // Collected should it end before the engine.
    return true;
}

void tell(int32_t command)
{
    if (VxLinuxGroupGuardDescriptor() < 0)
        return;
    const int savedError = errno;
    ssize_t written;
    do {
        written = send(guardConnection, &command, sizeof command, MSG_NOSIGNAL);
    } while (written < 0 && errno == EINTR);
    if (written != sizeof command) {
        close(guardConnection);
        guardConnection = -1;
    }
    errno = savedError;
}

} // namespace

int VxLinuxGroupGuardDescriptor()
{
    if (guardConnection < 0 && !guardFailed && !startGuard())
        guardFailed = true;
    return guardConnection;
}

void VxLinuxGuardGroup(pid_t group)
{
    if (group > 0)
        tell(group);
}

void VxLinuxReleaseGroup(pid_t group)
{
    if (group > 0 && guardConnection >= 0)
        tell(-group);
}
