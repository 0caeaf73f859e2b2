#include "engine/script/debugger.h"

#include <tuple>

#include "engine/exec/interface/message_box.h"
#include "engine/kernel/engine_state.h"
#include "engine/system/file_handle.h"
#include "engine/system/system.h"
#include "foundation/string.h"

bool VxDebuggerWantsErrors()
{
    return VxDebuggerIsActive() && Vxtrylock <= 0 && !Vxlockerrors;
}

// TODO(#17): the four hooks below send "trace", "traceBreak", "traceError", "traceDone" and "updateVariable". Until
// then nothing sets a breakpoint or a watch, or turns tracing on.

void VxDebuggerTraceHook(VxExecutionContext&, uint32_t, uint32_t) {}

bool VxDebuggerTraceError(VxExecutionContext&, uint32_t, uint32_t, VxExecError)
{
    return false;
}

void VxDebuggerTraceDone(VxExecutionContext&) {}

void VxDebuggerVariableChanged(VxExecutionContext&, VxVariable&) {}

void VxDebuggerPutMessage(VxExecutionContext&, VxStringRef text)
{
    if (!Vxnoui)
        return VxIdeShowInMessageBox(text);

    std::string line = VxStringConvertToNative(text);
    if (!line.ends_with('\n'))
        line += '\n';
    std::ignore = Vxstdout->write(line.data(), line.size()); // A script has no way to learn that nobody reads it.
}
