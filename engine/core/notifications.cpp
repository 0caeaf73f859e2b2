#include "engine/core/notifications.h"

#include "engine/core/defined_above/wait.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct Posted {
    VxNotification notification;
    bool* isDone; // On the stack of a poster that waits; null when nobody does.
};

struct Queue {
    std::deque<Posted> entries;
    // Changed under the mutex; read without it, so that a wait pass with nothing posted takes no lock. A post that
    // races with that look wakes the wait, and the next pass sees it.
    std::atomic<size_t> count{0};
};

struct Mailbox {
    std::mutex mutex; // Guards every member, and the flags of the waiting posters.
    std::condition_variable doneChanged;
    Queue plain;
    Queue safe;
    std::thread::id mainThread;
    bool isOpen = false;

    Queue& queue(VxNotifyQueue which) { return which == VxNotifyQueue::Safe ? safe : plain; }
};

// Never destroyed: a thread may still post while the process exits.
Mailbox& mailbox = *new Mailbox;

std::optional<Posted> takeFirst(Queue& queue)
{
    if (queue.count.load(std::memory_order_acquire) == 0)
        return std::nullopt;
    const std::lock_guard lock(mailbox.mutex);
    if (queue.entries.empty())
        return std::nullopt;
    Posted first = std::move(queue.entries.front());
    queue.entries.pop_front();
    queue.count.store(queue.entries.size(), std::memory_order_release);
    return first;
}

void releasePoster(const Posted& posted)
{
    if (!posted.isDone)
        return;
    const std::lock_guard lock(mailbox.mutex);
    *posted.isDone = true;
    mailbox.doneChanged.notify_all();
}

bool runAll(Queue& queue)
{
    bool anyRan = false;
    while (const std::optional<Posted> posted = takeFirst(queue)) {
        posted->notification.run();
        releasePoster(*posted);
        anyRan = true;
    }
    return anyRan;
}

void cancelAll(Queue& queue)
{
    while (const std::optional<Posted> posted = takeFirst(queue)) {
        if (posted->notification.cancel)
            posted->notification.cancel();
        releasePoster(*posted);
    }
}

bool enqueue(VxNotifyQueue queue, Posted posted)
{
    {
        const std::lock_guard lock(mailbox.mutex);
        if (!mailbox.isOpen)
            return false;
        Queue& entered = mailbox.queue(queue);
        entered.entries.push_back(std::move(posted));
        entered.count.store(entered.entries.size(), std::memory_order_release);
    }
    VxNotifyWakeUp();
    return true;
}

bool isMainThread()
{
    const std::lock_guard lock(mailbox.mutex);
    return mailbox.mainThread == std::this_thread::get_id();
}

} // namespace

void VxNotifyInitialize()
{
    const std::lock_guard lock(mailbox.mutex);
    mailbox.mainThread = std::this_thread::get_id();
    mailbox.isOpen = true;
}

void VxNotifyFinalize()
{
    {
        const std::lock_guard lock(mailbox.mutex);
        mailbox.isOpen = false;
    }
    cancelAll(mailbox.plain);
    cancelAll(mailbox.safe);
}

bool VxNotifyPost(VxNotifyQueue queue, VxNotification notification)
{
    return enqueue(queue, {std::move(notification), nullptr});
}

bool VxNotifyPostAndWait(VxNotifyQueue queue, VxNotification notification)
{
    if (isMainThread()) {
        if (queue == VxNotifyQueue::Safe)
            return false;
        notification.run();
        return true;
    }

    bool isDone = false;
    if (!enqueue(queue, {std::move(notification), &isDone}))
        return false;
    std::unique_lock lock(mailbox.mutex);
    mailbox.doneChanged.wait(lock, [&] { return isDone; });
    return true;
}

void VxNotifyWakeUp()
{
    VxPlatformBreakWait();
}

bool VxNotifyDispatch(bool mayRunScripts)
{
    // Nearly every pass finds both queues empty.
    if (mailbox.plain.count.load(std::memory_order_acquire) == 0 &&
        (!mayRunScripts || mailbox.safe.count.load(std::memory_order_acquire) == 0))
        return false;
    const bool plainRan = runAll(mailbox.plain);
    const bool safeRan = mayRunScripts && runAll(mailbox.safe);
    return plainRan || safeRan;
}
