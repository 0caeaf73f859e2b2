// The commands that hand a request to the module of a widget control, which has a handler for it or ignores it. The
// handler's outcome is not looked at, and the command returns normally either way.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxObject;

void VxInterfaceExecGoBackInWidget(VxExecutionContext& context, VxObject& widget);
void VxInterfaceExecGoForwardInWidget(VxExecutionContext& context, VxObject& widget);
void VxInterfaceExecLaunchUrlInWidget(VxExecutionContext& context, VxStringRef url, VxObject& widget);
void VxInterfaceExecDoInWidget(VxExecutionContext& context, VxStringRef script, VxObject& widget);

// A widget gives its kind under "$kind" and its module's state under "$state"; any other object the empty array.
// Fails only when the module's "OnSave" does, with its error thrown into the context.
[[nodiscard]] bool VxInterfaceExecExportWidget(VxExecutionContext& context, VxObject& object, VxOwnedArray& array);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecDoInWidget, "Interface.DoInWidget");
VX_EXEC_METHOD(VxInterfaceExecExportWidget, "Interface.ExportWidget");
VX_EXEC_METHOD(VxInterfaceExecGoBackInWidget, "Interface.GoBackInWidget");
VX_EXEC_METHOD(VxInterfaceExecGoForwardInWidget, "Interface.GoForwardInWidget");
VX_EXEC_METHOD(VxInterfaceExecLaunchUrlInWidget, "Interface.LaunchUrlInWidget");
