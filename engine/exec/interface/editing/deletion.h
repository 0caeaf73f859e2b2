// Deleting objects, pieces of their text, and whatever is selected.

#pragma once

#include "engine/exec/chunks/containers.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"

// The selected text, else the selected pixels, else the selected objects.
void VxInterfaceExecDelete(VxExecutionContext& context);
// Stops at the first object that refuses.
void VxInterfaceExecDeleteObjects(VxExecutionContext& context, const VxHeldObjects& objects);

struct VxHeldText {
    VxHeldObject container;
    VxRange range;
};

// Of fields and buttons. The ranges were all marked before any is deleted, and may overlap.
void VxInterfaceExecDeleteObjectChunks(VxExecutionContext& context, std::span<VxHeldText> chunks);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecDelete, "Interface.Delete");
VX_EXEC_METHOD(VxInterfaceExecDeleteObjectChunks, "Interface.DeleteObjectChunks");
VX_EXEC_METHOD(VxInterfaceExecDeleteObjects, "Interface.DeleteObjects");
