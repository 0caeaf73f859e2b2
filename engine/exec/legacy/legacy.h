// Operations that older scripts still use: most answer a fixed value, a few still act.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/context.h"
#include "engine/exec/method_info.h"

class VxStack;

void VxLegacyEvalHasMemory(VxExecutionContext& context, uint32_t amount, bool& result);
void VxLegacyEvalHeapSpace(VxExecutionContext& context, int32_t& space);
void VxLegacyEvalStackSpace(VxExecutionContext& context, int32_t& space);
void VxLegacyEvalIsNumber(VxExecutionContext& context, VxStringRef text, bool& result);
void VxLegacyEvalMenus(VxExecutionContext& context, VxOwnedString& menus);
void VxLegacyEvalScreenType(VxExecutionContext& context, VxOwnedName& type);
void VxLegacyEvalScreenVendor(VxExecutionContext& context, VxOwnedName& vendor);
void VxLegacyEvalMenuObject(VxExecutionContext& context, VxOwnedString& name);

// The colormap lock is a flag that nothing else reads.
void VxLegacyExecLockColormap(VxExecutionContext& context);
void VxLegacyExecUnlockColormap(VxExecutionContext& context);

// Opens the HyperCard stack that the file holds as a new stack.
void VxLegacyExecImportHypercardStack(VxExecutionContext& context, VxStringRef path);

// Ends background editing in the stack and its substacks, and drops what their controls keep for cards that are gone.
void VxLegacyExecCompactStack(VxExecutionContext& context, VxStack& stack);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxLegacyExecCompactStack, "Legacy.CompactStack");
VX_EXEC_METHOD(VxLegacyEvalHasMemory, "Legacy.HasMemory");
VX_EXEC_METHOD(VxLegacyEvalHeapSpace, "Legacy.HeapSpace");
VX_EXEC_METHOD(VxLegacyEvalIsNumber, "Legacy.IsNumber");
VX_EXEC_METHOD(VxLegacyEvalMenuObject, "Legacy.MenuObject");
VX_EXEC_METHOD(VxLegacyEvalMenus, "Legacy.Menus");
VX_EXEC_METHOD(VxLegacyEvalScreenType, "Legacy.ScreenType");
VX_EXEC_METHOD(VxLegacyEvalScreenVendor, "Legacy.ScreenVendor");
VX_EXEC_METHOD(VxLegacyEvalStackSpace, "Legacy.StackSpace");
VX_EXEC_METHOD(VxLegacyExecImportHypercardStack, "Legacy.ImportHypercardStack");
VX_EXEC_METHOD(VxLegacyExecLockColormap, "Legacy.LockColormap");
VX_EXEC_METHOD(VxLegacyExecUnlockColormap, "Legacy.UnlockColormap");
