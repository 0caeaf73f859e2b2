// The current tool, and the statements that reset engine state, find images, run menu items and ask for an editor.

#pragma once

#include "engine/core/object_type.h"
#include "engine/core/tool_id.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>

class VxExecutionContext;
class VxObject;

// With a tool other than Undefined the name is not read; otherwise its first three characters choose the tool.
void VxInterfaceExecChooseTool(VxExecutionContext& context, VxStringRef name, VxTool tool);
// "browse tool" and the like.
VxOwnedString VxInterfaceGetTool();

void VxInterfaceExecResetCursors(VxExecutionContext& context);
void VxInterfaceExecResetTemplate(VxExecutionContext& context, VxObjectType type);

// "it" becomes the long id of the image, found as icons are, or empty.
void VxInterfaceExecResolveImageById(VxExecutionContext& context, VxObject& object, uint32_t id);
void VxInterfaceExecResolveImageByName(VxExecutionContext& context, VxObject& object, VxNameRef name);

// Runs the script of a classic menu item, or tells in the result that there is none.
void VxLegacyExecDoMenu(VxExecutionContext& context, VxStringRef item);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecChooseTool, "Interface.ChooseTool");
VX_EXEC_METHOD(VxInterfaceExecResetCursors, "Interface.ResetCursors");
VX_EXEC_METHOD(VxInterfaceExecResetTemplate, "Interface.ResetTemplate");
VX_EXEC_METHOD(VxInterfaceExecResolveImageById, "Interface.ResolveImageById");
VX_EXEC_METHOD(VxInterfaceExecResolveImageByName, "Interface.ResolveImageByName");
VX_EXEC_METHOD(VxLegacyExecDoMenu, "Legacy.DoMenu");
