/*
 * A thread of its own samples the keys every 250 milliseconds and leaves what it saw in two atomic
 * flags, which the script's side collects through takePress.
 */
#include "platform/input/abort_key.h"

#include "engine/core/defined_above/wait.h"
#include "platform/input/backend_link.h"

#include <condition_variable>
#include <mutex>

namespace {

constexpr std::chrono::milliseconds kTickInterval{250};

} // namespace

// m_thread is declared last: it starts once the probe and flags exist, and is stopped and joined
// before they go.
VxAbortKeyWatcher::VxAbortKeyWatcher(std::unique_ptr<VxAbortKeyProbe> probe)
    : m_probe(std::move(probe)), m_thread([this](const std::stop_token& stop) { watch(stop); })
{}

VxAbortKeyWatcher::~VxAbortKeyWatcher() = default;

bool VxAbortKeyWatcher::takeTick()
{
    m_hasTicked = false;
    if (VxPlatformIsWaitEnabled())
        VxPlatformPollEvents();
    // That may have brought the news that the keys were meant for another program.
    return m_wasPressed.exchange(false) && Vxinputqueue.isApplicationActive();
}

void VxAbortKeyWatcher::watch(const std::stop_token& stop)
{
    std::mutex mutex;
    std::condition_variable_any sleeper;
    std::unique_lock lock(mutex);
    while (!sleeper.wait_for(lock, stop, kTickInterval, [&] { return stop.stop_requested(); })) {
        const bool isDown = m_probe && Vxinputqueue.isApplicationActive() && m_probe->isAbortKeyDown();
        if (isDown)
            m_wasPressed = true;
        // Set after m_wasPressed, and before the wait is broken, so that whoever wakes finds the
        // press.
        m_hasTicked = true;
        if (isDown)
            VxPlatformBreakWait();
    }
}
