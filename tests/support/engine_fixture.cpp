#include "tests/support/engine_fixture.h"

#include "engine/core/machine_stack.h"
#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/startup.h"
#include "foundation/library.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/system/system.h"

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

// The signals whose handling belongs to the program that runs the tests, not to the engine.
constexpr std::array kRunnerSignals = {SIGABRT, SIGALRM};

void require(bool succeeded)
{
    if (!succeeded)
        std::abort();
}

VxOwnedName nameOf(std::string_view text)
{
    VxOwnedName name;
    require(VxNameCreate(VxStringFromUTF8(text), name.out()));
    return name;
}

VxStack* addStack(std::string_view script, std::string_view name)
{
    VxStack& stack = Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    stack.setName(nameOf(name));
    stack.setScriptOnlyScript(VxStringFromUTF8(script));
    return &stack;
}

} // namespace

void startEngine()
{
    static bool isStarted = false;
    if (std::exchange(isStarted, true))
        return;

    VxMachineStackEnlarge();
    // A benchmark program has started the foundation already.
    require((kVxEmptyString != nullptr || VxInitialize()) && VxSInitialize());
    const VxOwnedString arguments[] = {VxStringFromUTF8("norvane"), VxStringFromUTF8("-u")};
    // Without a user interface the engine ends quietly on an abort, and it ignores alarms. A test's abort must stay a
    // crash that the test runner, or the fuzzer, sees and keeps the input of, and the fuzzer times an input by alarms.
    std::array<struct sigaction, kRunnerSignals.size()> runnerActions{};
    for (size_t index = 0; index < kRunnerSignals.size(); ++index)
        sigaction(kRunnerSignals[index], nullptr, &runnerActions[index]);
    require(VxEngineOpen(arguments, {}));
    for (size_t index = 0; index < kRunnerSignals.size(); ++index)
        sigaction(kRunnerSignals[index], &runnerActions[index], nullptr);
    Vxdefaultstack = Vxbasedefaultstack = addStack("", "Home");
    std::atexit([] { VxEngineClose(); });
}

TestStack::TestStack(std::string_view script, std::string_view name)
{
    startEngine();
    Vxdefaultstack = m_stack = addStack(script, name);
}

TestStack::~TestStack()
{
    Vxdispatcher->destroyStack(*m_stack);
}

std::string takeGlobal(const char* name)
{
    VxOwnedString text;
    require(VxExecutionContext().convertExecValue(VxVariable::findOrCreateGlobal(nameOf(name)).take(), text));
    return VxStringConvertToUTF8(text);
}
