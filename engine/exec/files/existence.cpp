#include "engine/exec/files/existence.h"

#include "engine/exec/context.h"
#include "engine/system/files.h"
#include "foundation/string.h"

void VxFilesEvalThereIsAFile(VxExecutionContext& context, VxStringRef path, bool& result)
{
    result = context.ensureDiskAccessIsAllowed() && !VxStringIsEmpty(path) && VxSystemPathExists(path, true);
}

void VxFilesEvalThereIsAFolder(VxExecutionContext& context, VxStringRef path, bool& result)
{
    result = context.ensureDiskAccessIsAllowed() && !VxStringIsEmpty(path) && VxSystemPathExists(path, false);
}

void VxFilesEvalThereIsAProcess(VxExecutionContext&, VxStringRef, bool& result)
{
    result = false; // TODO(#10): look in the table of open processes.
}
