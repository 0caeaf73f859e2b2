// What "there is" asks about the world outside the stacks.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

// These two need access to the disk. An empty path names nothing.
void VxFilesEvalThereIsAFile(VxExecutionContext& context, VxStringRef path, bool& result);
void VxFilesEvalThereIsAFolder(VxExecutionContext& context, VxStringRef path, bool& result);

// Whether a script has opened a process of that name.
void VxFilesEvalThereIsAProcess(VxExecutionContext& context, VxStringRef name, bool& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxFilesEvalThereIsAFile, "Files.ThereIsAFile");
VX_EXEC_METHOD(VxFilesEvalThereIsAFolder, "Files.ThereIsAFolder");
VX_EXEC_METHOD(VxFilesEvalThereIsAProcess, "Files.ThereIsAProcess");
