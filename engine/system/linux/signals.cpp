// The process's signals. Those that ask something of a script (to quit, to stop, the user's signals) are taken by a
// thread of its own, which waits for nothing else; every other thread blocks them. A handler would run on whichever
// thread the signal met, and under some tools only once that thread next called the C library, which a script's loop
// need not do. The handlers stay in place for a signal that reaches another thread all the same, and they alone serve
// SIGCHLD, which stays unblocked: the programs that a library starts inherit what is blocked. They can interrupt
// anything, so they, like the thread, only set flags, wake the main thread or end the process.

#include "engine/core/defined_above/signals.h"

#include "engine/core/defined_above/wait.h"
#include "engine/core/engine_state.h"
#include "engine/system/linux/linux_system.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kInterruptedExitCode = 1;

// The sanitizers have more to say about a fault.
#ifdef NORVANE_SANITIZE
constexpr bool kReportsFaults = false;
#else
constexpr bool kReportsFaults = true;
#endif

constexpr std::array kInterruptions = {SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kRecorded = {SIGTERM, SIGUSR1, SIGUSR2};

// What the threads blocked before the engine took its signals, and what a child that forks gets back.
sigset_t maskBefore;

// Counted in the handler, where only an atomic that needs no lock may be touched.
std::atomic<uint64_t> childEnds{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

void notice(int signalNumber)
{
    const int savedError = errno;
    if (signalNumber == SIGCHLD)
        childEnds.fetch_add(1, std::memory_order_release);
    const bool isInterruption =
        signalNumber == SIGHUP || signalNumber == SIGINT || signalNumber == SIGQUIT || signalNumber == SIGABRT;
    if (isInterruption && std::atomic_ref(Vxnoui).load(std::memory_order_relaxed))
        _exit(kInterruptedExitCode);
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

sigset_t takenSignals()
{
    sigset_t taken;
    sigemptyset(&taken);
    for (const int signalNumber : kInterruptions)
        sigaddset(&taken, signalNumber);
    for (const int signalNumber : kRecorded)
        sigaddset(&taken, signalNumber);
    return taken;
}

void* takeSignals(void*)
{
    pthread_setname_np(pthread_self(), "signals");
    const sigset_t taken = takenSignals();
    for (;;) {
        siginfo_t information;
        if (const int signalNumber = sigwaitinfo(&taken, &information); signalNumber > 0)
            notice(signalNumber);
    }
}

// Blocks the signals in this thread and in every thread started from it from now on, which is all of them but the one
// that takes them: this runs before the engine has threads. Without that thread the handlers serve.
void startTakingSignals()
{
    const sigset_t taken = takenSignals();
    pthread_sigmask(SIG_BLOCK, &taken, &maskBefore);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, takeSignals, nullptr) != 0) {
        pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
        return;
    }
    pthread_detach(thread);
    pthread_atfork(nullptr, nullptr, [] { pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr); });
}

} // namespace

void VxLinuxActOnSignal(int signalNumber)
{
    notice(signalNumber);
}

uint64_t VxLinuxChildEndsCounted()
{
    return childEnds.load(std::memory_order_acquire);
}

bool VxLinuxCountsChildEnds()
{
    struct sigaction current {};
    return sigaction(SIGCHLD, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == notice;
}

void VxLinuxInstallSignalHandlers()
{
    install({SIGHUP, SIGINT, SIGQUIT, SIGABRT}, notice, SA_RESTART);
    install({SIGTERM, SIGUSR1, SIGUSR2}, notice, SA_RESTART);
    install({SIGCHLD}, notice, SA_RESTART | SA_NOCLDSTOP);
    install({SIGPIPE, SIGALRM, SIGXFSZ}, ignore, SA_RESTART);
    if (kReportsFaults)
        install({SIGSEGV, SIGILL, SIGBUS, SIGFPE}, reportFault, SA_RESETHAND);
    [[maybe_unused]] static const bool isTaken = (startTakingSignals(), true);
}
