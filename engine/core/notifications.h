// How other threads hand work to the main thread, which runs it during its next wait.
//
// No lock is held while a callback runs. Posts are accepted while the engine is open. It closes the queues before
// it joins any thread, so that a poster that waits cannot hold the shut-down up.

#pragma once

#include <cstdint>
#include <functional>

enum class VxNotifyQueue : uint8_t {
    Plain, // Runs in any wait, so it must not run scripts.
    Safe,  // Runs only in a wait that dispatches events.
};

struct VxNotification {
    std::function<void()> run;
    // Called instead, when given, if the engine closes first.
    std::function<void()> cancel = nullptr;
};

void VxNotifyInitialize();
// Cancels what is queued and releases its posters.
void VxNotifyFinalize();

// Any thread. False when posts are not accepted.
bool VxNotifyPost(VxNotifyQueue queue, VxNotification notification);

// Any thread. Returns once the notification has run or was cancelled. On the main thread a plain one runs at once and
// a safe one is refused.
bool VxNotifyPostAndWait(VxNotifyQueue queue, VxNotification notification);

// Any thread. Makes the main thread's wait, or its next one, look at the queues.
void VxNotifyWakeUp();

// Runs the plain queue and, when scripts may run, the safe one. Answers whether anything ran.
bool VxNotifyDispatch(bool mayRunScripts);
