// Extensions: the modules of the typed language that scripts have loaded, or that came with the project. The handlers
// that library modules export stand at the very end of the message path.
//
// Loading and unloading never throw; they leave the reason for a failure in the result.

#pragma once

#include "engine/core/values/exec_status.h"
#include "engine/exec/method_info.h"
#include "engine/exec/variables/arguments.h"
#include "vm/module.h"

[[nodiscard]] bool VxExtensionRegisterModule(VxScriptModuleRef module);

// The resource path may be null.
void VxEngineExecLoadExtensionFromData(VxExecutionContext& context, VxDataRef data, VxStringRef resourcePath);
void VxEngineExecLoadExtensionFromFile(VxExecutionContext& context, VxStringRef path, VxStringRef resourcePath);
void VxEngineExecUnloadExtension(VxExecutionContext& context, VxStringRef name);

// False for a module that is not an extension. An absent path reads as empty.
[[nodiscard]] bool VxExtensionSetResourcePath(const VxScriptModule& module, VxStringRef path);
[[nodiscard]] bool VxExtensionCopyResourcePath(const VxScriptModule& module, VxOwnedString& path);

// The instance of the newest library that exports a handler of that name, or null.
VxScriptInstanceRef VxExtensionFindLibraryWithHandler(VxNameRef name);
bool VxExtensionHasLibraryWithHandler(VxNameRef name);

// What the handler returns becomes the result.
VxExecStatus VxExtensionCallHandler(VxNameRef message, VxArguments arguments);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecLoadExtensionFromData, "Engine.LoadExtensionFromData");
VX_EXEC_METHOD(VxEngineExecLoadExtensionFromFile, "Engine.LoadExtensionFromFile");
VX_EXEC_METHOD(VxEngineExecUnloadExtension, "Engine.UnloadExtension");
