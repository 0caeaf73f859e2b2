// Making objects, from a template or from other objects. Each of these puts the new object's long id into "it", or
// empty if a handler of its first message has deleted it again. A name may be null.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/object_type.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxGroup;
class VxStack;

namespace VxExecErrors {
constexpr VxExecError CopyBadObject{126};
constexpr VxExecError CreateBadContainer{131};
} // namespace VxExecErrors

// With a main stack, the new one is its substack.
void VxInterfaceExecCreateStack(VxExecutionContext& context, VxStack* mainStack, VxStringRef name, bool invisible);
// The new stack shows a copy of the group.
void VxInterfaceExecCreateStackWithGroup(VxExecutionContext& context, VxGroup& group, VxStringRef name, bool invisible);
void VxInterfaceExecCreateScriptOnlyStack(VxExecutionContext& context, VxStringRef name);
void VxInterfaceExecCreateCard(VxExecutionContext& context, VxStringRef name);

// Without a group, on the current card of the default stack.
void VxInterfaceExecCreateControl(VxExecutionContext& context, VxStringRef name, VxObjectType type, VxGroup* group,
                                  bool invisible);
void VxInterfaceExecCreateWidget(VxExecutionContext& context, VxStringRef name, VxNameRef kind, VxGroup* group,
                                 bool invisible);

// Without a container, on the current card of the default stack. "it" gets the new widget's long id.
void VxInterfaceExecImportWidget(VxExecutionContext& context, VxArrayRef array, VxObject* container);

void VxInterfaceExecClone(VxExecutionContext& context, VxObject& object, VxStringRef name, bool invisible);

// A stack takes cards, clips and controls; a card or a group only controls.
void VxInterfaceExecCopyObjectsToContainer(VxExecutionContext& context, const VxHeldObjects& objects,
                                           VxObjectPart container);
void VxInterfaceExecCutObjectsToContainer(VxExecutionContext& context, const VxHeldObjects& objects,
                                          VxObjectPart container);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecClone, "Interface.Clone");
VX_EXEC_METHOD(VxInterfaceExecCopyObjectsToContainer, "Interface.CopyObjectsToContainer");
VX_EXEC_METHOD(VxInterfaceExecCreateCard, "Interface.CreateCard");
VX_EXEC_METHOD(VxInterfaceExecCreateControl, "Interface.CreateControl");
VX_EXEC_METHOD(VxInterfaceExecCreateScriptOnlyStack, "Interface.CreateScriptOnlyStack");
VX_EXEC_METHOD(VxInterfaceExecCreateStack, "Interface.CreateStack");
VX_EXEC_METHOD(VxInterfaceExecCreateStackWithGroup, "Interface.CreateStackWithGroup");
VX_EXEC_METHOD(VxInterfaceExecCreateWidget, "Interface.CreateWidget");
VX_EXEC_METHOD(VxInterfaceExecCutObjectsToContainer, "Interface.CutObjectsToContainer");
VX_EXEC_METHOD(VxInterfaceExecImportWidget, "Interface.ImportWidget");
