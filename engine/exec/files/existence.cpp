/*
 * Each answer asks the context for permission first, and a refusal ends the test with false before
 * the disk or the process table is consulted.
 */
#include "engine/exec/files/existence.h"

#include "engine/exec/context.h"
#include "engine/system/files.h"
#include "engine/system/process_table.h"
#include "foundation/string.h"

void VxFilesEvalThereIsAFile(VxExecutionContext& context, VxStringRef path, bool& result)
{
    // The last argument picks the kind: true for a file, false for a folder.
    result = context.ensureDiskAccessIsAllowed() && !VxStringIsEmpty(path) && VxSystemPathExists(path, true);
}

void VxFilesEvalThereIsAFolder(VxExecutionContext& context, VxStringRef path, bool& result)
{
    result = context.ensureDiskAccessIsAllowed() && !VxStringIsEmpty(path) && VxSystemPathExists(path, false);
}

void VxFilesEvalThereIsAProcess(VxExecutionContext& context, VxStringRef name, bool& result)
{
    result = context.ensureProcessIsAllowed() && VxProcessesFindByName(name) != nullptr;
}
