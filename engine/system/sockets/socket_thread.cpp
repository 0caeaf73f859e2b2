/*
 * One background thread blocks in poll() over a copied list of descriptors and posts what is ready
 * to the main thread as a notification. Publishing replaces the shared list under the mutex, and
 * the thread copies it anew at the start of each round, so poll() itself runs without the lock. An
 * eventfd gets the thread out of poll(), and the condition variable gets it out of its two waits.
 * The main thread has to mark each sleep and wake, since readiness found while it is awake is
 * dropped and polled for again.
 */
#include "engine/system/sockets/socket_thread.h"

#include "engine/core/notifications.h"
#include "engine/system/sockets/socket.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Shared ownership lets a posted notification outlive the thread's wait, which a stop can end
// early. The list is filled before the post and only read after it, so it needs no lock.
struct Pass {
    std::vector<std::pair<uint64_t, short>> ready;
    bool done = false; // Under the mutex.
};

std::mutex Vxsocketmutex;
std::condition_variable Vxsocketpassdone;
std::vector<VxSocketWatch> Vxsocketwatch; // Under the mutex.
bool Vxsocketthreadrunning = false;       // Under the mutex.
bool Vxsocketmainawake = true;            // Under the mutex.
// Under the mutex: the watch changed while the main thread was awake, and the thread has not looked at it since.
bool Vxsocketwatchstale = false;
std::thread Vxsocketthread; // Main thread only.
// Created before the thread starts and closed after it is joined, so the thread reads it without
// the mutex.
int Vxsocketwake = -1;

void finishPass(const std::shared_ptr<Pass>& pass)
{
    {
        const std::lock_guard lock(Vxsocketmutex);
        pass->done = true;
    }
    Vxsocketpassdone.notify_all();
}

void watchSockets()
{
    pthread_setname_np(pthread_self(), "sockets");
    std::vector<pollfd> descriptors;
    std::vector<uint64_t> serials;
    for (;;) {
        {
            const std::lock_guard lock(Vxsocketmutex);
            if (!Vxsocketthreadrunning)
                return;
            Vxsocketwatchstale = false;
            // Slot 0 is the wake descriptor with a filler serial, which keeps both vectors in
            // step: two sockets give three entries, with the sockets at 1 and 2.
            descriptors.assign(1, pollfd{Vxsocketwake, POLLIN, 0});
            serials.assign(1, 0);
            for (const VxSocketWatch& each : Vxsocketwatch) {
                descriptors.push_back(pollfd{each.descriptor, each.events, 0});
                serials.push_back(each.serial);
            }
        }
        if (poll(descriptors.data(), descriptors.size(), -1) <= 0)
            continue;
        if (descriptors.front().revents != 0) {
            uint64_t count = 0;
            // Reading resets the counter, without which poll() would return at once for ever.
            // Three wake-ups before one read cost a single new round. Sockets ready in this round
            // are not lost, as poll() reports them again.
            static_cast<void>(::read(Vxsocketwake, &count, sizeof count));
            continue;
        }

        {
            // The main thread looks for itself while it is awake; this thread waits until it sleeps again.
            std::unique_lock lock(Vxsocketmutex);
            if (Vxsocketmainawake) {
                Vxsocketpassdone.wait(lock, [] { return !Vxsocketmainawake || !Vxsocketthreadrunning; });
                continue;
            }
        }
        auto pass = std::make_shared<Pass>();
        for (size_t index = 1; index < descriptors.size(); ++index) {
            // poll() also reports errors and hang-ups that were not asked for, so any bit counts.
            if (descriptors[index].revents != 0)
                pass->ready.emplace_back(serials[index], descriptors[index].revents);
        }
        const bool posted = VxNotifyPost(VxNotifyQueue::Plain, {[pass] {
                                                                    VxSocketsHandleReady(pass->ready);
                                                                    finishPass(pass);
                                                                },
                                                                [pass] { finishPass(pass); }});
        std::unique_lock lock(Vxsocketmutex);
        // Polling again before the main thread has read the bytes would report and post the same
        // readiness twice. The running flag ends the wait too, or a stop on the main thread would
        // join a thread that waits for that same main thread.
        Vxsocketpassdone.wait(lock, [&] { return (posted && pass->done) || !Vxsocketthreadrunning; });
    }
}

// A wake-up sent while the thread is not in poll() is kept in the counter and ends its next poll()
// at once.
void wakeThread()
{
    const uint64_t one = 1;
    static_cast<void>(::write(Vxsocketwake, &one, sizeof one));
}

bool startThread()
{
    Vxsocketwake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (Vxsocketwake < 0)
        return false;
    {
        const std::lock_guard lock(Vxsocketmutex);
        // Set before the thread exists, because its loop returns as soon as it finds this false.
        Vxsocketthreadrunning = true;
    }
    try {
        Vxsocketthread = std::thread(watchSockets);
        return true;
    } catch (const std::system_error&) {
        const std::lock_guard lock(Vxsocketmutex);
        Vxsocketthreadrunning = false;
        return false;
    }
}

} // namespace

void VxSocketThreadPublish(const std::vector<VxSocketWatch>& watch, bool wake)
{
    bool deferred = false;
    {
        const std::lock_guard lock(Vxsocketmutex);
        // What the thread already watches needs no wake-up.
        if (watch == Vxsocketwatch && Vxsocketthread.joinable())
            return;
        // The comparison covers the serial, so a descriptor number that comes back under another
        // serial counts as a change.
        Vxsocketwatch = watch;
        // Whatever the thread sees while the main thread is awake waits for it to sleep, so the thread need only
        // look again then. A conversation that runs between sleeps then costs it no wake-ups.
        deferred = wake && Vxsocketmainawake;
        Vxsocketwatchstale |= deferred;
    }
    if (!Vxsocketthread.joinable()) {
        // A new thread copies the list just stored and needs no wake-up. If the start fails, the
        // thread stays unjoinable and the next publish tries again.
        static_cast<void>(startThread());
        return;
    }
    if (wake && !deferred)
        wakeThread();
}

bool VxSocketThreadIsRunning()
{
    return Vxsocketthread.joinable();
}

void VxSocketThreadMainSleeps()
{
    if (!Vxsocketthread.joinable())
        return;
    bool stale = false;
    {
        const std::lock_guard lock(Vxsocketmutex);
        Vxsocketmainawake = false;
        stale = std::exchange(Vxsocketwatchstale, false);
    }
    // The thread may be parked on the condition or still in poll() with an old list; the
    // notification reaches the first, the eventfd the second.
    Vxsocketpassdone.notify_all();
    if (stale)
        wakeThread();
}

void VxSocketThreadRefresh()
{
    if (!Vxsocketthread.joinable())
        return;
    bool stale = false;
    {
        const std::lock_guard lock(Vxsocketmutex);
        stale = std::exchange(Vxsocketwatchstale, false);
    }
    if (stale)
        wakeThread();
}

void VxSocketThreadMainWakes()
{
    if (!Vxsocketthread.joinable())
        return;
    const std::lock_guard lock(Vxsocketmutex);
    Vxsocketmainawake = true;
}

void VxSocketThreadStop()
{
    if (!Vxsocketthread.joinable())
        return;
    {
        const std::lock_guard lock(Vxsocketmutex);
        Vxsocketthreadrunning = false;
        Vxsocketwatch.clear();
    }
    Vxsocketpassdone.notify_all();
    wakeThread();
    // The flag is cleared and both waits are woken before this, and the mutex is free, since the
    // thread needs it to see the flag. Closing comes after, so that poll() never holds a closed
    // wake descriptor.
    Vxsocketthread.join();
    ::close(Vxsocketwake);
    Vxsocketwake = -1;
}
