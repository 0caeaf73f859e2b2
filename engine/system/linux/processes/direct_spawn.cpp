#include "engine/system/linux/processes/direct_spawn.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <linux/sched.h>
#include <span>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The child starts on a stack of our choosing, which only a few lines of assembly can give it. The sanitizers would
// see a foreign stack, and build the children the library's way.
#if defined(__x86_64__) && defined(SYS_clone3) && !defined(NORVANE_SANITIZE) && !defined(NORVANE_THREAD_SANITIZE)

namespace {

constexpr int kNoErrorYet = 0;
constexpr int kChildFailedStatus = 127;

// Ample for the few calls that the child makes, even when the loader binds one of them on its first use.
constexpr size_t kChildStackSize = 64 * 1024;

// Everything the child reads was made before the clone: it must not allocate, or touch anything the parent might.
struct ChildPlan {
    std::span<const char* const> paths;
    char* const* arguments;
    char* const* environment;
    std::array<int, 3> streams;
    std::span<const int> ignoredSignals;
    VxDirectSpawnGroup group;
    int error;
};

[[noreturn]] void failChild(ChildPlan& plan)
{
    plan.error = errno;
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
