#include "engine/core/defined_above/signals.h"

#include "engine/core/defined_above/wait.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/exec/variables/variable.h"
#include "engine/program/run_loop.h"
#include "engine/system/system_interface.h"
#include "foundation/string.h"

#include <atomic>
#include <csignal>
#include <utility>

namespace {

constexpr int32_t kFailedShutdownExitCode = -1;

std::atomic<bool> interruptionAsked;
std::atomic<bool> terminationAsked;
std::atomic<bool> childEnded;
std::atomic<uint32_t> firstUserSignals;
std::atomic<uint32_t> secondUserSignals;

// A handler may refuse to quit, but one that breaks must not keep the process alive.
void terminate()
{
    // Another termination that comes while the handlers decide on this one is the same request.
    static bool deciding = false;
    if (std::exchange(deciding, true))
        return;
    VxExecValue interruptedResult = Vxresult->take();
    const VxExecStatus answer = VxEngineHandleQuitRequest();
    Vxresult->assign(std::move(interruptedResult));
    deciding = false;
    if (Vxquit || answer == VxExecStatus::Normal)
        return;
    Vxexitcode = kFailedShutdownExitCode;
    Vxquit = true;
    Vxexittop = true;
}

// Every pass of the wait asks, and a signal is rare: a plain look comes first, since the exchange locks the bus.
bool takeFlag(std::atomic<bool>& flag)
{
    return flag.load(std::memory_order_relaxed) && flag.exchange(false);
}

uint32_t takeCount(std::atomic<uint32_t>& count)
{
    return count.load(std::memory_order_relaxed) == 0 ? 0 : count.exchange(0);
}

void sendUserSignals(std::atomic<uint32_t>& received, VxStringRef number)
{
    for (uint32_t count = takeCount(received); count > 0; --count) {
        const VxArgument argument[] = {VxArgument(number)};
        VxEngineSendToDefaultCard(VxNames::Signal, argument);
    }
}

} // namespace

void VxSignalRecord(int signalNumber)
{
    switch (signalNumber) {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGABRT:
        interruptionAsked = true;
        std::atomic_ref(Vxstatementflags.signalled) = true;
        break;
    case SIGTERM:
        terminationAsked = true;
        std::atomic_ref(Vxstatementflags.signalled) = true;
        break;
    case SIGCHLD: childEnded = true; break;
    case SIGUSR1: ++firstUserSignals; break;
    case SIGUSR2: ++secondUserSignals; break;
    default: return;
    }
    VxPlatformBreakWait();
}

void VxDispatchSystemSignals()
{
    // Cleared before the flags are taken, so that a signal between the two is still seen by the next statement.
    const std::atomic_ref signalled(Vxstatementflags.signalled);
    if (signalled.load(std::memory_order_relaxed))
        signalled = false;
    if (takeFlag(interruptionAsked))
        Vxinterrupt = true;
    if (takeFlag(childEnded))
        Vxsystem->checkProcesses();
    // A termination that comes while "shutDown" runs asks for nothing that is not already under way.
    if (takeFlag(terminationAsked) && !Vxquit && !VxEngineIsShuttingDown())
        terminate();
}

void VxDispatchPendingSignals()
{
    VxDispatchSystemSignals();
    sendUserSignals(firstUserSignals, VxSTR("1"));
    sendUserSignals(secondUserSignals, VxSTR("2"));
}
