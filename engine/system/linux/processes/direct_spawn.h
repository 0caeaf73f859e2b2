// Starting a program from a child that borrows our memory until it executes the program, as the C library's spawn
// does, but without its per-call work: the kernel resets every signal handler in one step, where the library asks
// for each of the 64 signals in turn, and the child runs on a stack in the caller's frame, not on one mapped and
// unmapped for it. On a system without this kind of clone the caller uses the library's spawn, or a plain fork for a
// child that must name its group before its program runs, which the library's spawn cannot do.

#pragma once

#include <span>
#include <sys/types.h>

// The descriptors that become the child's standard streams; each one lies above them.
struct VxDirectSpawnStreams {
    int input;
    int output;
    int errors;
};

struct VxDirectSpawnGroup {
    bool leads = false;
    int announceTo = -1; // -1 for nowhere.
};

// What a spawn gives when it cannot be done this way here.
constexpr int kVxDirectSpawnUnavailable = -1;

// The program is the first of the paths that can be executed, as a search along the PATH finds it. The child starts
// with every handler and the given ignored signals at their default, and no signal blocked; asked to, it leads a
// process group of its own, and writes its number to a descriptor before the program runs. Gives 0 with the child's
// id, the error number of a program that could not be executed (the child has then been waited for), EAGAIN or
// ENOMEM, or kVxDirectSpawnUnavailable.
int VxLinuxSpawnDirectly(std::span<const char* const> paths, char* const arguments[], char* const environment[],
                         VxDirectSpawnStreams streams, std::span<const int> ignoredSignals, VxDirectSpawnGroup group,
                         pid_t& child);

// The same from a child with memory of its own, a copy of ours, for where the direct way is not available and the
// child must still lead its group and name it before its program runs. Gives 0 with the child's id, or an error
// number (after a failed execution, with the child waited for).
int VxLinuxSpawnForked(std::span<const char* const> paths, char* const arguments[], char* const environment[],
                       VxDirectSpawnStreams streams, std::span<const int> ignoredSignals, VxDirectSpawnGroup group,
                       pid_t& child);
