#include "engine/system/linux/processes/direct_spawn.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/sched.h>
#include <span>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kNoErrorYet = 0;
constexpr int kChildFailedStatus = 127;
constexpr int kHighestSignal = 64;

// Everything the child reads was made before it was: it must not allocate, or touch anything the parent might.
struct ChildPlan {
    std::span<const char* const> paths;
    char* const* arguments;
    char* const* environment;
    std::array<int, 3> streams;
    std::span<const int> ignoredSignals;
    VxDirectSpawnGroup group;
    int error;
    int errorReport = -1; // Where a child with memory of its own writes the error; -1 for one that shares ours.
};

[[noreturn]] void failChild(ChildPlan& plan)
{
    plan.error = errno;
    if (plan.errorReport >= 0) {
        [[maybe_unused]] const ssize_t written = write(plan.errorReport, &plan.error, sizeof plan.error);
    }
    _exit(kChildFailedStatus);
}

[[noreturn]] void enterChild(ChildPlan* plan)
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (dup2(plan->streams[static_cast<size_t>(stream)], stream) < 0)
            failChild(*plan);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (const int signalNumber : plan->ignoredSignals)
        sigaction(signalNumber, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (plan->group.leads) {
        if (setpgid(0, 0) != 0)
            failChild(*plan);
        const int32_t group = static_cast<int32_t>(getpid());
        if (plan->group.announceTo >= 0) {
            [[maybe_unused]] const ssize_t sent = send(plan->group.announceTo, &group, sizeof group, MSG_NOSIGNAL);
        }
    }
    // As the C library searches the PATH: a file that is missing or refused sends it to the next folder, and a
    // refusal is what it reports when no folder has a program to run.
    bool isRefused = false;
    for (const char* path : plan->paths) {
        execve(path, plan->arguments, plan->environment);
        switch (errno) {
        case EACCES: isRefused = true; break;
        case ENOENT:
        case ESTALE:
        case ENOTDIR:
        case ENODEV:
        case ETIMEDOUT: break;
        default: failChild(*plan);
        }
    }
    if (isRefused || plan->paths.empty())
        errno = isRefused ? EACCES : ENOENT;
    failChild(*plan);
}

} // namespace

// The child starts on a stack of our choosing, which only a few lines of assembly can give it. The sanitizers would
// see a foreign stack, and build the children the library's way.
#if defined(__x86_64__) && defined(SYS_clone3) && !defined(NORVANE_SANITIZE) && !defined(NORVANE_THREAD_SANITIZE)

namespace {

// Ample for the few calls that the child makes, even when the loader binds one of them on its first use.
constexpr size_t kChildStackSize = 64 * 1024;

// The child shares our memory and we wait, as for vfork, until it has executed its program or ended. Gives its id,
// or the negated error number of the clone.
long cloneIntoChild(ChildPlan& plan, std::byte* stack, size_t stackSize)
{
    clone_args settings{};
    settings.flags = CLONE_VM | CLONE_VFORK | CLONE_CLEAR_SIGHAND;
    settings.exit_signal = SIGCHLD;
    settings.stack = reinterpret_cast<uintptr_t>(stack);
    settings.stack_size = stackSize;

    // The child resumes after the system call with our registers on the new stack, and calls enterChild from there.
    register void (*enter)(ChildPlan*) asm("r12") = enterChild;
    register ChildPlan* data asm("r13") = &plan;
    long result = SYS_clone3;
    asm volatile("syscall\n\t"
                 "test %%rax, %%rax\n\t"
                 "jnz 1f\n\t"
                 "mov %%r13, %%rdi\n\t"
                 "call *%%r12\n\t"
                 "ud2\n"
                 "1:"
                 : "+a"(result)
                 : "D"(&settings), "S"(sizeof settings), "r"(enter), "r"(data)
                 : "rcx", "r11", "memory");
    return result;
}

bool isAvailable = true;

} // namespace

int VxLinuxSpawnDirectly(std::span<const char* const> paths, char* const arguments[], char* const environment[],
                         VxDirectSpawnStreams streams, std::span<const int> ignoredSignals, VxDirectSpawnGroup group,
                         pid_t& child)
{
    if (!isAvailable)
        return kVxDirectSpawnUnavailable;
    ChildPlan plan{.paths = paths,
                   .arguments = arguments,
                   .environment = environment,
                   .streams = {streams.input, streams.output, streams.errors},
                   .ignoredSignals = ignoredSignals,
                   .group = group,
                   .error = kNoErrorYet};
    alignas(16) std::array<std::byte, kChildStackSize> stack;
    const long result = cloneIntoChild(plan, stack.data(), stack.size());
    if (result < 0) {
        if (result == -EAGAIN || result == -ENOMEM)
            return static_cast<int>(-result);
        // An older kernel, or a filter that forbids this kind of clone.
        isAvailable = false;
        return kVxDirectSpawnUnavailable;
    }
    child = static_cast<pid_t>(result);
    if (plan.error == kNoErrorYet)
        return 0;
    waitpid(child, nullptr, 0);
    return plan.error;
}

#else

int VxLinuxSpawnDirectly(std::span<const char* const>, char* const[], char* const[], VxDirectSpawnStreams,
                         std::span<const int>, VxDirectSpawnGroup, pid_t&)
{
    return kVxDirectSpawnUnavailable;
}

#endif

int VxLinuxSpawnForked(std::span<const char* const> paths, char* const arguments[], char* const environment[],
                       VxDirectSpawnStreams streams, std::span<const int> ignoredSignals, VxDirectSpawnGroup group,
                       pid_t& child)
{
    child = 0;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    // The child overwrites the standard streams before it can fail.
    for (int& end : report) {
        if (end <= STDERR_FILENO) {
            const int moved = fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            close(end);
            end = moved;
        }
    }
    if (report[0] < 0 || report[1] < 0) {
        const int error = errno;
        for (const int end : report) {
            if (end >= 0)
                close(end);
        }
        return error;
    }
    ChildPlan plan{.paths = paths,
                   .arguments = arguments,
                   .environment = environment,
                   .streams = {streams.input, streams.output, streams.errors},
                   .ignoredSignals = ignoredSignals,
                   .group = group,
                   .error = kNoErrorYet,
                   .errorReport = report[1]};
    // Until the child has put our handlers aside, a signal must not run one of them in it.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t forked = fork();
    if (forked == 0) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int signalNumber = 1; signalNumber <= kHighestSignal; ++signalNumber) {
            struct sigaction current {};
            if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
                current.sa_handler != SIG_DFL)
                sigaction(signalNumber, &standard, nullptr);
        }
        enterChild(&plan);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    if (forked < 0) {
        close(report[0]);
        return forkError;
    }
    child = forked;
    // Nothing comes once the program runs, as the end closes with it.
    int error = kNoErrorYet;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != sizeof error)
        return 0;
    waitpid(child, nullptr, 0);
    return error;
}
