// The thread that waits on every socket at once while the main thread sleeps. It watches only what the main thread last
// gave it, and hands what it finds ready back to the main thread, waiting until that has been handled before it looks
// again. While the main thread is awake it looks at the sockets itself, between its other work, and the thread stands
// aside, so that data that comes while scripts run costs no switch between threads.

#pragma once

#include <cstdint>
#include <vector>

struct VxSocketWatch {
    int descriptor;
    short events; // Of poll().
    uint64_t serial;

    bool operator==(const VxSocketWatch&) const = default;
};

// Main thread. Replaces what the thread watches, starting it when it does not run; `wake` makes a running thread
// look again at once.
void VxSocketThreadPublish(const std::vector<VxSocketWatch>& watch, bool wake);
bool VxSocketThreadIsRunning();
// Main thread, around each sleep of its wait.
void VxSocketThreadMainSleeps();
void VxSocketThreadMainWakes();
// Main thread, about to sleep on the sockets itself: a thread that still polls descriptors closed since keeps their
// connections open, so it is told to look again.
void VxSocketThreadRefresh();
// At engine shut-down, once the main thread's sleep watches the few sockets that are left itself, and once nothing is
// left to watch. A later publish starts it again.
void VxSocketThreadStop();
