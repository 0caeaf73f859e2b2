// com.norvane.stream: writing to the standard streams.

#include "foundation/stream.h"

#include "foundation/system/system.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

// Hands scripts the standard output and error streams and writes data to a stream. A failure is
// not returned: it stays behind as the pending error, and VxModuleFinish merely discards the
// boolean.
VX_EXPORT void VxStreamExecGetStandardOutput(VxStreamRef& stream)
{
    VxModuleFinish(VxSStreamGetStandardOutput(stream));
}

VX_EXPORT void VxStreamExecGetStandardError(VxStreamRef& stream)
{
    VxModuleFinish(VxSStreamGetStandardError(stream));
}

VX_EXPORT void VxStreamExecWriteToStream(VxDataRef buffer, VxStreamRef destination)
{
    // Writability is tested before the write, so a read-only stream gets a plain message and the
    // buffer is never handed to it. Both branches yield a boolean, and a failure in either leaves
    // an error pending.
    VxModuleFinish(VxStreamIsWritable(destination)
                       ? VxStreamWrite(destination, VxDataGetBytePtr(buffer), VxDataGetLength(buffer))
                       : VxErrorThrowGeneric(VxSTR("stream is not writable")));
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxStreamExecGetStandardOutput, "Stdout", "DefaultOutputStream"),
    VX_FOREIGN(VxStreamExecGetStandardError, "Stdout", "DefaultErrorStream"),
    VX_FOREIGN(VxStreamExecWriteToStream, "Buffer, Destination", "WriteToStream"),
};

const VxBuiltinModuleRegistration
    kModule({.id = VxBuiltinModuleId::Stream,
             .dependencies = {VxBuiltinModuleId::Builtin},
             .defineTypes = [](VxScriptModuleWriter& module) { module.foreignType("Stream", "VxStreamTypeInfo"); },
             .functions = kFunctions});

} // namespace
