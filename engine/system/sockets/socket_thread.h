// The thread that waits on every socket at once. It watches only what the main thread last gave it, and hands what it
// finds ready back to the main thread, waiting until that has been handled before it looks again.

#pragma once

#include <cstdint>
#include <vector>

struct VxSocketWatch {
    int descriptor;
    short events; // Of poll().
    uint64_t serial;
};

// Main thread. Replaces what the thread watches, starting it when it does not run; `wake` makes a running thread
// look again at once.
void VxSocketThreadPublish(std::vector<VxSocketWatch> watch, bool wake);
bool VxSocketThreadIsRunning();
// Engine shut-down.
void VxSocketThreadStop();
