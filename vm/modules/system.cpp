// com.norvane.system: the process.

#include "foundation/system/system.h"

#include <cstdio>

#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

// Tells scripts about the process, namely its platform, command name and arguments, and lets them
// end it. The queries are plain C functions in the table, while quitting goes through small script
// handlers that call the C exit function.
VX_EXPORT void VxSystemExecGetOperatingSystem(VxStringRef& platform)
{
    platform = VxValueRetain(VxSTR("mac"));
}

VX_EXPORT void VxSystemExecGetCommandName(VxStringRef& name)
{
    VxModuleFinish(VxSCommandLineGetName(name));
}

VX_EXPORT void VxSystemExecGetCommandArguments(VxProperListRef& arguments)
{
    VxModuleFinish(VxSCommandLineGetArguments(arguments));
}

// Handlers and threads are still running, so nothing may be destroyed on the way out.
VX_EXPORT void VxSystemExitAtOnce(int32_t status)
{
    // The call below need not flush the C streams, so output still in their buffers could be lost
    // without this.
    std::fflush(nullptr);
    // Ends the process without running atexit handlers or static destructors, which other threads
    // might still depend on.
    std::_Exit(status);
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxSystemExecGetOperatingSystem, "Platform", "OperatingSystem"),
    VX_FOREIGN(VxSystemExecGetCommandName, "Platform", "CommandName"),
    VX_FOREIGN(VxSystemExecGetCommandArguments, "CommandArguments", "CommandArguments"),
};

void defineHandlers(VxScriptModuleWriter& module)
{
    // Binds the C exit function to a script name. Both quit handlers below go through it, the
    // first with a status of 0.
    module.foreignHandler("__exit", {{"ExitStatus", "Int32"}}, "nothing", "VxSystemExitAtOnce");
    module.handler("VxSystemExecQuit", {}, "nothing", [](auto& code) { code.call("__exit", {code.number(0)}); });
    module.handler("VxSystemExecQuitWithStatus", {{"Status", "Number"}}, "nothing",
                   [](auto& code) { code.call("__exit", {code["Status"]}); });
    module.syntax("QuitWithStatus", "VxSystemExecQuit");
}

const VxBuiltinModuleRegistration
    kModule({.id = VxBuiltinModuleId::System, .functions = kFunctions, .defineHandlers = defineHandlers});

} // namespace
