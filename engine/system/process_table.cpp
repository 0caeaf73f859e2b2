/*
 * Keeps the list of processes that scripts refer to by name, and the waits that let the engine go
 * on handling events meanwhile. The system's checkProcesses notes which children have ended, and
 * an id of 0 marks an entry without a running child. Reaping then drops such entries, but only
 * once their output is used up. The waits all end in VxSystemWaitForInput, which hands over to the
 * screen device.
 */
#include "engine/system/process_table.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/services.h"
#include "engine/system/system.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ranges>
#include <utility>

constinit std::vector<int32_t> Vxabandonedprocesses;

constinit std::vector<std::shared_ptr<VxProcess>> Vxprocesses;

namespace {

// Inside a redraw nothing wakes a wait.
constexpr double kLongestUnwokenWait = 0.05;
// Descriptors past this number are not polled, and their revents stay as the caller left them.
constexpr size_t kMostPolledWithWakeUps = 4;

const VxShutdownStep forgetProcesses{VxShutdownStage::Processes, [] { Vxprocesses.clear(); }};

} // namespace

void VxProcessesReap()
{
    // Asked before nearly every read and write of a process, where collecting the children's ends would cost a call
    // into the system for each.
    if (Vxsystem->mayHaveEndedProcesses())
        Vxsystem->checkProcesses();
    // An ended process stays listed while it has unread output, so that a script can still read
    // the rest.
    std::erase_if(Vxprocesses, [](const std::shared_ptr<VxProcess>& process) {
        return process->id == 0 && (!process->output || process->output->isAtEnd());
    });
}

namespace {

// Searches from the back, so of two entries with one name the later is found. The pointer leads
// into the list and holds only until the list changes.
const std::shared_ptr<VxProcess>* findByName(VxStringRef name)
{
    for (const std::shared_ptr<VxProcess>& process : std::views::reverse(Vxprocesses)) {
        if (VxStringIsEqualTo(process->name, name, VxStringOptions::Exact))
            return &process;
    }
    return nullptr;
}

} // namespace

// Gives a share in the process, which therefore outlives its removal from the list.
std::shared_ptr<VxProcess> VxProcessesFindByName(VxStringRef name)
{
    VxProcessesReap();
    const std::shared_ptr<VxProcess>* const found = findByName(name);
    return found ? *found : nullptr;
}

// Leaves the list as it is, so no entry disappears under a caller that is using one.
VxProcess* VxProcessesFindUnreaped(VxStringRef name)
{
    const std::shared_ptr<VxProcess>* const found = findByName(name);
    return found ? found->get() : nullptr;
}

void VxProcessesAbandon(VxProcess& process)
{
    // Setting the id to 0 makes the entry look ended, so the next reaping may drop it while the
    // child's number lives on in the other list.
    if (process.id != 0)
        Vxabandonedprocesses.push_back(std::exchange(process.id, 0));
}

// True means that the process ended or the time ran out, so the caller must look at the id to know
// which. False means that the wait was broken off.
bool VxProcessesWaitForEnd(const VxProcess& process, double seconds)
{
    const double deadline = VxSystemGetCurrentTime() + seconds;
    for (;;) {
        Vxsystem->checkProcesses();
        const double left = deadline - VxSystemGetCurrentTime();
        if (process.id == 0 || left <= 0)
            return true;
        if (!VxSystemWaitForInput(-1, left))
            return false;
    }
}

bool VxSystemPollWithWakeUps(std::span<pollfd> descriptors, int milliseconds)
{
    std::array<pollfd, kMostPolledWithWakeUps + 1> watched;
    const size_t count = std::min(descriptors.size(), kMostPolledWithWakeUps);
    std::copy_n(descriptors.begin(), count, watched.begin());
    // The wake-up descriptor takes the slot after the caller's: with 2 descriptors it is at index
    // 2, and poll gets 3.
    watched[count] = {VxPlatformWakeDescriptor(), POLLIN, 0};
    poll(watched.data(), count + 1, milliseconds);
    std::copy_n(watched.begin(), count, descriptors.begin());
    const bool woken = watched[count].revents != 0;
    // Without a time limit and without a wake-up, poll has returned for one of the caller's
    // descriptors or an error, so there is nothing to handle first.
    if (!woken && milliseconds < 0)
        return true;
    if (woken)
        VxPlatformTakeWakeUp();
    // A wait of no length lets the screen device handle what has come in, and tells whether to go
    // on.
    return VxSystemWaitForInput(-1, 0);
}

bool VxSystemWaitForInput(int descriptor, double seconds)
{
    if (!Vxscreen)
        return true;
    std::optional<VxDescriptorWatch> watch;
    if (descriptor >= 0)
        watch.emplace(descriptor);
    // The screen's answer is turned round: true here means go on. Without wake-ups a wait of 2
    // seconds returns after at most 0.05, so callers must loop.
    return !Vxscreen->wait(VxPlatformIsWaitEnabled() ? seconds : std::min(seconds, kLongestUnwokenWait), false, true);
}
