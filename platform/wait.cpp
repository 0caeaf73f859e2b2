#include "engine/core/defined_above/wait.h"

#include "platform/input/backend_link.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr double kLongestSleep = 24 * 60 * 60;

int openWakeDescriptor()
{
    const int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor < 0 || descriptor > STDERR_FILENO)
        return descriptor;

    // The process was started without a standard stream, and scripts must not reach this descriptor in its place.
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}

// A counter in the kernel: any number of wake-ups before a wait make one, and none can be lost.
const int wakeDescriptor = openWakeDescriptor();
// Raised before each wake-up is counted, so that a look that must not sleep, with nothing else to watch, can see it
// without asking the kernel. The counter stays the authority: a sleep always looks at it.
std::atomic<bool> wakePending{false};

std::vector<pollfd> watchedDescriptors{{wakeDescriptor, POLLIN, 0}};
// Counts the polls of the watched descriptors that answered, so that a watch knows whether what it holds is fresh.
uint64_t descriptorPolls = 0;
int32_t disableCount = 0;

std::mutex callbackMutex;
std::vector<std::function<void()>> scheduledCallbacks;
// Raised under the mutex with each callback; a wait that finds it low takes no lock. A callback scheduled meanwhile
// also breaks the wait, so the next pass runs it.
std::atomic<bool> hasScheduledCallbacks{false};

void runScheduledCallbacks()
{
    if (!hasScheduledCallbacks.load(std::memory_order_acquire))
        return;
    std::vector<std::function<void()>> callbacks;
    {
        const std::lock_guard lock(callbackMutex);
        callbacks.swap(scheduledCallbacks);
        hasScheduledCallbacks.store(false, std::memory_order_relaxed);
    }
    for (const auto& callback : callbacks)
        callback();
}

timespec timeoutOf(double seconds)
{
    double whole;
    const double fraction = std::modf(seconds, &whole);
    return {static_cast<time_t>(whole), static_cast<long>(fraction * 1e9)};
}

// Answers whether anything woke it; `wakeFired` tells whether that was a wake-up, which must then be taken off the
// counter. A descriptor that was ready leaves the counter alone: reading it would cost a call for nothing.
bool sleepOnDescriptors(double seconds, bool& wakeFired)
{
    if (seconds <= 0 && watchedDescriptors.size() == 1) {
        wakeFired = wakePending.load(std::memory_order_acquire);
        return wakeFired;
    }
    const timespec timeout = timeoutOf(seconds);
    const int ready = ppoll(watchedDescriptors.data(), watchedDescriptors.size(), &timeout, nullptr);
    if (ready < 0)
        return false;
    ++descriptorPolls;
    wakeFired = watchedDescriptors.front().revents != 0;
    return ready > 0;
}

// The window system has work of its own, and a blocking wait has no use for its events: neither ends the sleep.
bool sleepInBackend(double seconds, bool blocking)
{
    using Clock = std::chrono::steady_clock;
    std::vector<int> descriptors;
    descriptors.reserve(watchedDescriptors.size());
    for (const pollfd& watched : watchedDescriptors)
        descriptors.push_back(watched.fd);

    const Clock::time_point start = Clock::now();
    for (double left = seconds;;) {
        if (Vxbackend->pump(left, descriptors))
            return true;
        left = seconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0 || (!blocking && !Vxinputqueue.isEmpty()))
            return false;
    }
}

bool isSleeping = false;

double animationClock = 0;
bool animationClockIsStale = true;

bool sleepUntilWoken(double seconds, bool blocking)
{
    seconds = seconds > 0 ? std::min(seconds, kLongestSleep) : 0;
    const int savedError = errno; // Scripts read it as "the sysError".
    isSleeping = true;
    bool wakeFired = true; // The window system's loop does not say which descriptor woke it.
    const bool woken = Vxbackend ? sleepInBackend(seconds, blocking) : sleepOnDescriptors(seconds, wakeFired);
    isSleeping = false;
    if (woken && wakeFired) {
        wakePending.store(false, std::memory_order_relaxed);
        eventfd_t count;
        eventfd_read(wakeDescriptor, &count);
    }
    errno = savedError;
    return woken;
}

} // namespace

bool VxPlatformWaitForEvent(double seconds, bool blocking)
{
    if (!VxPlatformIsWaitEnabled())
        return false;
    runScheduledCallbacks();

    const bool takesEvents = Vxbackend && !blocking;
    if (takesEvents && VxPlatformDispatchEvent())
        return true;
    const bool woken = sleepUntilWoken(seconds, blocking);
    animationClockIsStale = true;
    return (takesEvents && VxPlatformDispatchEvent()) || woken;
}

double VxPlatformAnimationClock()
{
    if (std::exchange(animationClockIsStale, false))
        animationClock = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return animationClock;
}

void VxPlatformBreakWait()
{
    wakePending.store(true, std::memory_order_release);
    eventfd_write(wakeDescriptor, 1);
}

int VxPlatformWakeDescriptor()
{
    return wakeDescriptor;
}

void VxPlatformTakeWakeUp()
{
    wakePending.store(false, std::memory_order_relaxed);
    eventfd_t count;
    eventfd_read(wakeDescriptor, &count);
}

void VxPlatformEndSleep()
{
    if (isSleeping)
        VxPlatformBreakWait();
}

bool VxPlatformSleepPollsDescriptors()
{
    return !Vxbackend;
}

void VxPlatformScheduleCallback(std::function<void()> callback)
{
    {
        const std::lock_guard lock(callbackMutex);
        scheduledCallbacks.push_back(std::move(callback));
        hasScheduledCallbacks.store(true, std::memory_order_release);
    }
    VxPlatformBreakWait();
}

void VxPlatformDisableWait()
{
    ++disableCount;
}

void VxPlatformEnableWait()
{
    --disableCount;
}

bool VxPlatformIsWaitEnabled()
{
    return disableCount == 0;
}

VxDescriptorWatch::VxDescriptorWatch(int descriptor) : m_descriptor(descriptor)
{
    watchedDescriptors.push_back({descriptor, POLLIN, 0});
}

VxDescriptorWatch::~VxDescriptorWatch()
{
    watchedDescriptors.erase(std::ranges::find(watchedDescriptors, m_descriptor, &pollfd::fd));
}

VxDescriptorsWatch::VxDescriptorsWatch(const std::vector<int>& descriptors, const std::vector<short>& wanted)
    : m_start(watchedDescriptors.size()), m_count(descriptors.size()), m_pollsBefore(descriptorPolls)
{
    for (size_t index = 0; index < descriptors.size(); ++index)
        watchedDescriptors.push_back({descriptors[index], wanted[index], 0});
}

// Watches are made and undone in nested scopes, so these are still where they were put.
VxDescriptorsWatch::~VxDescriptorsWatch()
{
    const auto start = watchedDescriptors.begin() + static_cast<std::ptrdiff_t>(m_start);
    watchedDescriptors.erase(start, start + static_cast<std::ptrdiff_t>(m_count));
}

bool VxDescriptorsWatch::wasPolled() const
{
    return descriptorPolls != m_pollsBefore;
}

short VxDescriptorsWatch::events(size_t index) const
{
    return watchedDescriptors[m_start + index].revents;
}
