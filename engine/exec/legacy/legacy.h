// Operations that older scripts still use: most answer a fixed value, a few still act.

#pragma once

#include "engine/exec/context.h"
#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalHasMemory>{"Legacy.HasMemory",
                                                                       VxExecArityOf(&VxLegacyEvalHasMemory)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalHeapSpace>{"Legacy.HeapSpace",
                                                                       VxExecArityOf(&VxLegacyEvalHeapSpace)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalIsNumber>{"Legacy.IsNumber",
                                                                      VxExecArityOf(&VxLegacyEvalIsNumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalMenuObject>{"Legacy.MenuObject",
                                                                        VxExecArityOf(&VxLegacyEvalMenuObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalMenus>{"Legacy.Menus", VxExecArityOf(&VxLegacyEvalMenus)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalScreenType>{"Legacy.ScreenType",
                                                                        VxExecArityOf(&VxLegacyEvalScreenType)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalScreenVendor>{"Legacy.ScreenVendor",
                                                                          VxExecArityOf(&VxLegacyEvalScreenVendor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyEvalStackSpace>{"Legacy.StackSpace",
                                                                        VxExecArityOf(&VxLegacyEvalStackSpace)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyExecImportHypercardStack>{
    "Legacy.ImportHypercardStack", VxExecArityOf(&VxLegacyExecImportHypercardStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyExecLockColormap>{"Legacy.LockColormap",
                                                                          VxExecArityOf(&VxLegacyExecLockColormap)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLegacyExecUnlockColormap>{"Legacy.UnlockColormap",
                                                                            VxExecArityOf(&VxLegacyExecUnlockColormap)};
