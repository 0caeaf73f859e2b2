// The process's signal handlers. They can interrupt anything, on any thread, so they only set flags, wake the main
// thread or end the process.

#include "engine/core/signals.h"

#include "engine/core/engine_state.h"
#include "engine/system/linux/linux_system.h"
#include "platform/wait.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

constexpr int kInterruptedExitCode = 1;

// The sanitizers have more to say about a fault.
#ifdef NORVANE_SANITIZE
constexpr bool kReportsFaults = false;
#else
constexpr bool kReportsFaults = true;
#endif

void interrupt(int)
{
    if (Vxnoui)
        _exit(kInterruptedExitCode);
    const int savedError = errno;
    std::atomic_ref(Vxinterrupt).store(true, std::memory_order_relaxed);
    VxPlatformBreakWait();
    errno = savedError;
}

void record(int signalNumber)
{
    const int savedError = errno;
    VxSignalRecord(signalNumber);
    errno = savedError;
}

// Unlike SIG_IGN, a handler is not passed on to child processes.
void ignore(int) {}

void reportFault(int signalNumber)
{
    constexpr std::string_view kMessage = " exiting on signal ";
    std::array<char, PATH_MAX + 64> line;
    const ssize_t pathLength = readlink("/proc/self/exe", line.data(), PATH_MAX);
    char* end = line.data() + (pathLength > 0 ? pathLength : 0);
    end += kMessage.copy(end, kMessage.size());
    end = std::to_chars(end, line.data() + line.size() - 1, signalNumber).ptr;
    *end++ = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), static_cast<size_t>(end - line.data()));

    Vxsystem->killAllProcesses();
    raise(signalNumber); // The default action is back in force, and ends the process once this returns.
}

void install(std::initializer_list<int> signalNumbers, void (*handler)(int), unsigned flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = static_cast<int>(flags);
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : signalNumbers)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

void VxLinuxInstallSignalHandlers()
{
    install({SIGHUP, SIGINT, SIGQUIT, SIGABRT}, interrupt, SA_RESTART);
    install({SIGTERM, SIGUSR1, SIGUSR2}, record, SA_RESTART);
    install({SIGCHLD}, record, SA_RESTART | SA_NOCLDSTOP);
    install({SIGPIPE, SIGALRM, SIGXFSZ}, ignore, SA_RESTART);
    if (kReportsFaults)
        install({SIGSEGV, SIGILL, SIGBUS, SIGFPE}, reportFault, SA_RESETHAND);
}
