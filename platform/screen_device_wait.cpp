// The screen device's wait, and the pending messages that it fires. Both devices share them.

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/nested_state.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/signals.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/engine_state.h"
#include "engine/core/notifications.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/object.h"
#include "engine/program/event_queue.h"
#include "engine/system/sockets/socket.h"
#include "engine/system/sockets/socket_thread.h"
#include "engine/system/system.h"
#include "foundation/string.h"
#include "platform/object_moves.h"
#include "platform/pending_messages.h"
#include "platform/runloop_actions.h"

#include <algorithm>

namespace {

constexpr size_t kMostPendingMessages = 65536;
constexpr double kLongestSleepWithActions = 0.01;

double timeAfter(uint32_t milliseconds)
{
    return VxSystemGetCurrentTime() + milliseconds / 1000.0;
}

bool fireDueMessage(VxPendingMessageQueue& queue, bool mayRunScripts, bool& isFiringScriptMessage)
{
    const std::optional<VxPendingMessage> due = queue.takeDue(VxSystemGetCurrentTime(), mayRunScripts);
    if (!due)
        return false;
    const VxNestedState state(false);
    const VxObjectPin pin(*due->object);
    const VxScopedValue fromScript(isFiringScriptMessage, due->isFromScript);
    due->object->timer(due->message, due->arguments);
    return true;
}

// A few sockets are watched by the sleep itself, so that an arrival wakes this thread at once rather than the polling
// thread, which would then have to wake this one; the thread watches everything else. What the sleep sees on them is
// handed to the sockets, whose next look then needs no poll of its own.
bool sleepWatchingSockets(double seconds, bool blocking)
{
    static std::vector<int> descriptors; // Reused; only this thread sleeps here.
    static std::vector<short> wanted;
    static std::vector<short> events;
    if ((seconds > 0 || VxSocketsLeftToSleep()) &&
        VxSocketsWatchedInSleep(descriptors, wanted, VxPlatformSleepPollsDescriptors())) {
        const VxDescriptorsWatch watch(descriptors, wanted);
        const bool woken = VxPlatformWaitForEvent(seconds, blocking);
        if (watch.wasPolled()) {
            events.clear();
            for (size_t index = 0; index < descriptors.size(); ++index)
                events.push_back(watch.events(index));
            VxSocketsSleptOn(events);
        }
        return woken;
    }
    if (seconds > 0)
        VxSocketsMainSleeps();
    const bool woken = VxPlatformWaitForEvent(seconds, blocking);
    if (seconds > 0)
        VxSocketThreadMainWakes();
    return woken;
}

} // namespace

bool VxScreenDevice::wait(double duration, bool dispatch, bool anyEvent)
{
    const VxScopedValue depth(Vxwaitdepth, Vxwaitdepth + 1);
    VxDeletionPoolPush(dispatch);
    const double deadline = VxSystemGetCurrentTime() + (duration > 0 ? duration : 0);

    bool aborted = false;
    for (bool isDone = false; !isDone;) {
        m_runloopActions->run();
        aborted = checkAbortKey();
        if (aborted)
            break;

        const bool didWork = runOnePass(dispatch);
        VxUtilRunDeferredActions(kVxDeferredRedraw);

        // The platform is asked even when there is no time to sleep: timers must not starve the user's input. A pass
        // that worked, in a wait for any event, sleeps not at all and ends the wait: it needs no fresh time.
        const double now = didWork && anyEvent ? VxSystemGetLastTime() : VxSystemGetCurrentTime();
        const double sleep = didWork || Vxquit ? 0 : nextWakeTime(deadline, dispatch) - now;
        const double slept = !m_runloopActions->hasAnythingToPoll() ? sleep : std::min(sleep, kLongestSleepWithActions);
        const bool woken = sleepWatchingSockets(slept, !dispatch);
        isDone = Vxquit || now >= deadline || (anyEvent && (didWork || woken));
    }

    VxUtilRunDeferredActions(kVxDeferredRedraw);
    VxDeletionPoolPop(dispatch);
    return aborted || Vxquit;
}

// Runs at most one message or event, so that everything else is looked at between two of them.
bool VxScreenDevice::runOnePass(bool dispatch)
{
    const bool messageRan = fireDueMessage(*m_pendingMessages, dispatch, m_isFiringScriptMessage);
    const bool eventRan = !messageRan && dispatch && VxEventQueueDispatch();
    // Moves may run handlers, which take time of their own. The sockets' sweep needs no fresh time: a time-out that it
    // misses by a little keeps the wait from sleeping, and the next pass reports it.
    double now = VxSystemGetLastTime();
    const bool moved = !m_moves->isEmpty();
    if (moved) {
        m_moves->step(VxSystemGetCurrentTime());
        now = VxSystemGetCurrentTime();
    }
    m_socketDeadline = VxSocketsCheckTimeouts(now);
    const bool socketsRan = VxSocketsPollNow(!messageRan && !eventRan && !moved, VxPlatformSleepPollsDescriptors());

    if (Vxnoui)
        VxDispatchPendingSignals();
    else
        VxDispatchSystemSignals();
    const bool notificationRan = VxNotifyDispatch(dispatch);
    return messageRan || eventRan || notificationRan || socketsRan;
}

double VxScreenDevice::nextWakeTime(double deadline, bool dispatch)
{
    if (!m_moves->isEmpty() && !m_moves->isLocked())
        deadline = std::min(deadline, VxSystemGetCurrentTime() + Vxsyncrate / 1000.0);
    return std::min({deadline, m_pendingMessages->nextTime(dispatch), m_socketDeadline});
}

void VxScreenDevice::pingWait()
{
    VxNotifyWakeUp();
}

// A message may be posted by a callback of the window system while the wait sleeps, and then ends the sleep.
uint32_t VxScreenDevice::addMessage(VxObject& object, VxNameRef message, double time, VxArgumentList&& arguments)
{
    VxPlatformEndSleep();
    return m_pendingMessages->addMessage({&object, VxRetained(message), time, std::move(arguments)});
}

bool VxScreenDevice::sendInTime(VxObject& object, VxNameRef message, double time, VxArgumentList&& arguments)
{
    if (m_pendingMessages->size() >= kMostPendingMessages)
        return false;
    VxPlatformEndSleep();
    const uint32_t id =
        m_pendingMessages->addMessage({&object, VxRetained(message), time, std::move(arguments), 0, true});
    Vxresult->assign(VxExecValue(VxStringFormatted("%u", id)));
    return true;
}

void VxScreenDevice::delayMessage(VxObject& object, VxNameRef message, VxValueRef first, VxValueRef second)
{
    VxArgumentList arguments;
    if (first)
        arguments.add(first);
    if (first && second)
        arguments.add(second);
    addMessage(object, message, VxSystemGetCurrentTime(), std::move(arguments));
}

void VxScreenDevice::addTimer(VxObject& object, VxNameRef message, uint32_t milliseconds)
{
    cancelMessageObject(object, message);
    VxPlatformEndSleep();
    m_pendingMessages->addTimer({&object, VxRetained(message), timeAfter(milliseconds), {}});
}

void VxScreenDevice::scheduleValueMessage(VxObject& object, VxValueRef value, VxNameRef message, uint32_t milliseconds)
{
    cancelMessageObject(object, message, value);
    VxArgumentList arguments;
    arguments.add(VxExecValue(VxRetained(value))); // Not a copy: it is cancelled by its identity.
    VxPlatformEndSleep();
    m_pendingMessages->addTimer({&object, VxRetained(message), timeAfter(milliseconds), std::move(arguments)});
}

void VxScreenDevice::cancelMessageObject(const VxObject& object, VxNameRef message, VxValueRef value)
{
    m_pendingMessages->cancelFor(object, message, value);
}

void VxScreenDevice::cancelMessageId(uint32_t id)
{
    m_pendingMessages->cancelId(id);
}
