// The commands that hand a request to the module of a widget control, which has a handler for it or ignores it. The
// handler's outcome is not looked at, and the command returns normally either way.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;
class VxObject;

void VxInterfaceExecGoBackInWidget(VxExecutionContext& context, VxObject& widget);
void VxInterfaceExecGoForwardInWidget(VxExecutionContext& context, VxObject& widget);
void VxInterfaceExecLaunchUrlInWidget(VxExecutionContext& context, VxStringRef url, VxObject& widget);
void VxInterfaceExecDoInWidget(VxExecutionContext& context, VxStringRef script, VxObject& widget);
