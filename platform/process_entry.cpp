#include "platform/process_entry.h"

#include "engine/core/engine_state.h"
#include "engine/core/machine_stack.h"
#include "engine/exec/variables/variable.h"
#include "engine/program/run_loop.h"
#include "engine/program/startup.h"
#include "engine/system/elevated_helper.h"
#include "foundation/library.h"
#include "foundation/string.h"
#include "foundation/system/system.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kStartupFailed = -1;

std::vector<VxOwnedString> decodeAll(const char* const* texts)
{
    std::vector<VxOwnedString> strings;
    for (; texts && *texts; ++texts)
        strings.push_back(VxStringFromUTF8(*texts));
    return strings;
}

// A half-open engine cannot be closed in order, so nothing is destroyed.
[[noreturn]] void failStartup()
{
    if (Vxresult && Vxresult->value().kind() == VxExecValueKind::StringRef)
        std::fprintf(stderr, "Startup error - %s\n", VxStringConvertToUTF8(Vxresult->value().asString()).c_str());
    std::fflush(nullptr);
    std::_Exit(kStartupFailed);
}

} // namespace

int VxPlatformMain(int argc, const char* const* argv, const char* const* envp)
{
    if (argc == 2 && argv[1] == kVxElevatedHelperOption)
        return VxRunElevatedHelper();

    VxMachineStackEnlarge();
    if (argc < 1 || !VxInitialize() || !VxSInitialize() || !VxEngineStartup(decodeAll(argv), decodeAll(envp)))
        failStartup();

    while (!Vxquit)
        VxEngineRunLoopIteration();
    return VxEngineClose();
}
