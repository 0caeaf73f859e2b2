// Saving a stack, and going back to what was saved. A save that fails says why in the result.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxStack;

// An empty file name means the stack's own. The version is that of a stack-file format.
void VxInterfaceExecSaveStackAs(VxExecutionContext& context, VxStack& stack, VxStringRef fileName, uint32_t version);
// The version as a script gives it, such as "5.5".
void VxInterfaceExecSaveStackAsWithVersion(VxExecutionContext& context, VxStack& stack, VxStringRef fileName,
                                           VxStringRef version);

// Loads the main stack of the top stack afresh.
void VxInterfaceExecRevert(VxExecutionContext& context);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecRevert, "Interface.Revert");
VX_EXEC_METHOD(VxInterfaceExecSaveStackAs, "Interface.SaveStackAs");
VX_EXEC_METHOD(VxInterfaceExecSaveStackAsWithVersion, "Interface.SaveStackAsWithVersion");
