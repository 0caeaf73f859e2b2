// The one place where the main thread sleeps. Any thread, or a signal handler, can wake it. The platform answers it,
// in platform/wait.cpp, since the window system's events end the sleep too.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Runs the scheduled callbacks, then sleeps until it is woken, an event comes or the time is up. Answers whether
// something happened. A blocking wait leaves the user's input queued.
bool VxPlatformWaitForEvent(double seconds, bool blocking);

// Makes the running wait, or else the next one, return.
void VxPlatformBreakWait();

// What every wake-up makes readable, for a wait that polls descriptors of its own, such as a child's pipes, and must
// end as the platform's does. Once it is readable, the main thread takes the wake-up (and then runs a pass of the
// screen device's wait, which does what the wake-up was for).
int VxPlatformWakeDescriptor();
void VxPlatformTakeWakeUp();

// Main thread. Ends the sleep that is under way, if there is one, and does nothing otherwise. The window system's
// callbacks run inside the sleep, and what they give the engine to do, such as a message to send, must not wait for
// the sleep's end.
void VxPlatformEndSleep();

// Whether the sleep polls the watched descriptors itself, as it does without a window system, so that a watch learns
// what each had.
bool VxPlatformSleepPollsDescriptors();

// Any thread. The callback runs on the main thread at the start of the next wait.
void VxPlatformScheduleCallback(std::function<void()> callback);

// While waiting is disabled, as it is inside a redraw, a wait returns at once. The calls nest.
void VxPlatformDisableWait();
void VxPlatformEnableWait();
bool VxPlatformIsWaitEnabled();

// While it lives, the wait also returns when the descriptor has something to read.
class VxDescriptorWatch {
public:
    explicit VxDescriptorWatch(int descriptor);
    ~VxDescriptorWatch();
    VxDescriptorWatch(const VxDescriptorWatch&) = delete;
    VxDescriptorWatch& operator=(const VxDescriptorWatch&) = delete;

private:
    int m_descriptor;
};

// The same for several descriptors, each for what poll() is to wait for on it (`wanted`, its events). A sleep that
// polls them itself also tells what it saw on each, so that whoever watches them need not ask the system again. The
// window system's loop only tells when one has something to read.
class VxDescriptorsWatch {
public:
    VxDescriptorsWatch(const std::vector<int>& descriptors, const std::vector<short>& wanted);
    ~VxDescriptorsWatch();
    VxDescriptorsWatch(const VxDescriptorsWatch&) = delete;
    VxDescriptorsWatch& operator=(const VxDescriptorsWatch&) = delete;

    // Whether a sleep has polled the descriptors since the watch began; only then does `events` tell anything. A sleep
    // inside the window system's loop, or one that was not allowed, leaves it false.
    bool wasPolled() const;
    // What the last poll saw on the descriptor at `index` of those given (poll()'s revents).
    short events(size_t index) const;

private:
    size_t m_start;
    size_t m_count;
    uint64_t m_pollsBefore;
};

// When a wait last woke, in seconds from an arbitrary start, as first asked after that. Animations go by it, so all of
// a frame sees the same time; a wait after which nothing is drawn costs no look at the clock.
double VxPlatformAnimationClock();
