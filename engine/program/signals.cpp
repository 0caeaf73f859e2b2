#include "engine/core/signals.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/program/run_loop.h"
#include "engine/script/variable.h"
#include "engine/system/system_interface.h"
#include "foundation/string.h"
#include "platform/wait.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int32_t kFailedShutdownExitCode = -1;

std::atomic<bool> terminationAsked;
std::atomic<bool> childEnded;
std::atomic<uint32_t> firstUserSignals;
std::atomic<uint32_t> secondUserSignals;

// A handler may refuse to quit, but one that breaks must not keep the process alive.
void terminate()
{
    VxExecValue interruptedResult = Vxresult->take();
    const VxExecStatus answer = VxEngineHandleQuitRequest();
    Vxresult->assign(std::move(interruptedResult));
    if (Vxquit || answer == VxExecStatus::Normal)
        return;
    Vxexitcode = kFailedShutdownExitCode;
    Vxquit = true;
    Vxexittop = true;
}

void sendUserSignals(std::atomic<uint32_t>& received, VxStringRef number)
{
    for (uint32_t count = received.exchange(0); count > 0; --count) {
        const VxArgument argument[] = {VxArgument(number)};
        VxEngineSendToDefaultCard(VxNames::Signal, argument);
    }
}

} // namespace

void VxSignalRecord(int signalNumber)
{
    switch (signalNumber) {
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
    std::atomic_ref(Vxstatementflags.signalled) = false;
    if (childEnded.exchange(false))
        Vxsystem->checkProcesses();
    if (terminationAsked.exchange(false) && !Vxquit)
        terminate();
}

void VxDispatchPendingSignals()
{
    VxDispatchSystemSignals();
    sendUserSignals(firstUserSignals, VxSTR("1"));
    sendUserSignals(secondUserSignals, VxSTR("2"));
}
