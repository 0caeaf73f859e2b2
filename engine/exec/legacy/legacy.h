// Operations that older scripts still use: most answer a fixed value, a few still act.

#pragma once

#include "engine/exec/context.h"
#include "engine/script/error_codes.h"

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
