// Enabling, disabling and hiliting objects and the items of menus.

#pragma once

#include "engine/exec/chunks/containers.h"
#include "engine/exec/method_info.h"

enum class VxStateChange : uint8_t { Enable, Disable, Hilite, Unhilite };

void VxInterfaceExecChangeStateOfObject(VxExecutionContext& context, VxObjectPart object, VxStateChange change);
// Of the menu item in which the chunk starts. A "(" before an item disables it; "!c" and "!r" are the hilited marks,
// and
// "!n" and "!u" the others.
void VxInterfaceExecChangeStateOfMenuItem(VxExecutionContext& context, VxObjectChunk& item, VxStateChange change);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecChangeStateOfMenuItem, "Interface.ChangeStateOfMenuItem");
VX_EXEC_METHOD(VxInterfaceExecChangeStateOfObject, "Interface.ChangeStateOfObject");
