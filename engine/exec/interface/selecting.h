// The selection that "select" makes: of objects in edit mode, or of text in a field or a button's menu.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"
#include "engine/text/text_types.h"

class VxButton;
class VxExecutionContext;
class VxField;

void VxInterfaceExecSelectEmpty(VxExecutionContext& context);
void VxInterfaceExecSelectAllTextOfField(VxExecutionContext& context, VxField& field);
// A combo box's entry field, or else the first item of the menu.
void VxInterfaceExecSelectAllTextOfButton(VxExecutionContext& context, VxButton& button);
// "after" puts the caret at the end of the range, "before" at its start; others select it.
void VxInterfaceExecSelectTextOfField(VxExecutionContext& context, VxPreposition preposition, VxField& field,
                                      VxIndexRange range);
// The menu item on the line where the range ends.
void VxInterfaceExecSelectTextOfButton(VxExecutionContext& context, VxButton& button, uint32_t end);
void VxInterfaceExecSelectObjects(VxExecutionContext& context, const VxHeldObjects& objects);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecSelectAllTextOfButton, "Interface.SelectAllTextOfButton");
VX_EXEC_METHOD(VxInterfaceExecSelectAllTextOfField, "Interface.SelectAllTextOfField");
VX_EXEC_METHOD(VxInterfaceExecSelectEmpty, "Interface.SelectEmpty");
VX_EXEC_METHOD(VxInterfaceExecSelectObjects, "Interface.SelectObjects");
VX_EXEC_METHOD(VxInterfaceExecSelectTextOfButton, "Interface.SelectTextOfButton");
VX_EXEC_METHOD(VxInterfaceExecSelectTextOfField, "Interface.SelectTextOfField");
