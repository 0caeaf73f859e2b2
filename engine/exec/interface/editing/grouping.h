// Making and dissolving groups, showing them on cards, editing them, and moving controls among the layers.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"

class VxCard;
class VxExecutionContext;
class VxGroup;

namespace VxExecErrors {
constexpr VxExecError PlaceNeedsGroup{389};
constexpr VxExecError UngroupNeedsGroup{607};
constexpr VxExecError RelayerNoTarget{768};
} // namespace VxExecErrors

// The controls must lie directly on one card. The group that was last ungrouped is used again, with its id.
void VxInterfaceExecGroupControls(VxExecutionContext& context, const VxHeldObjects& controls);
void VxInterfaceExecGroupSelection(VxExecutionContext& context);
void VxInterfaceExecUngroupObject(VxExecutionContext& context, VxGroup& group);
void VxInterfaceExecUngroupSelection(VxExecutionContext& context);

// Both make the group a shared one.
void VxInterfaceExecPlaceGroupOnCard(VxExecutionContext& context, VxGroup& group, VxCard& card);
void VxInterfaceExecRemoveGroupFromCard(VxExecutionContext& context, VxGroup& group, VxCard& card);

void VxInterfaceExecStartEditingGroup(VxExecutionContext& context, VxGroup& group);
void VxInterfaceExecStopEditingGroup(VxExecutionContext& context, VxGroup& group);
void VxInterfaceExecStopEditingDefaultStack(VxExecutionContext& context);

// The first two are relative to a control, the others to a card or a group.
enum class VxRelayerPosition : uint8_t { Before, After, Front, Back };

void VxInterfaceExecRelayer(VxExecutionContext& context, VxRelayerPosition position, VxObjectPart control,
                            uint32_t layer);
void VxInterfaceExecRelayerRelativeToControl(VxExecutionContext& context, VxRelayerPosition position,
                                             VxObjectPart control, VxObjectPart target);
void VxInterfaceExecRelayerRelativeToOwner(VxExecutionContext& context, VxRelayerPosition position,
                                           VxObjectPart control);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecGroupControls, "Interface.GroupControls");
VX_EXEC_METHOD(VxInterfaceExecGroupSelection, "Interface.GroupSelection");
VX_EXEC_METHOD(VxInterfaceExecPlaceGroupOnCard, "Interface.PlaceGroupOnCard");
VX_EXEC_METHOD(VxInterfaceExecRelayer, "Interface.Relayer");
VX_EXEC_METHOD(VxInterfaceExecRelayerRelativeToControl, "Interface.RelayerRelativeToControl");
VX_EXEC_METHOD(VxInterfaceExecRelayerRelativeToOwner, "Interface.RelayerRelativeToOwner");
VX_EXEC_METHOD(VxInterfaceExecRemoveGroupFromCard, "Interface.RemoveGroupFromCard");
VX_EXEC_METHOD(VxInterfaceExecStartEditingGroup, "Interface.StartEditingGroup");
VX_EXEC_METHOD(VxInterfaceExecStopEditingDefaultStack, "Interface.StopEditingDefaultStack");
VX_EXEC_METHOD(VxInterfaceExecStopEditingGroup, "Interface.StopEditingGroup");
VX_EXEC_METHOD(VxInterfaceExecUngroupObject, "Interface.UngroupObject");
VX_EXEC_METHOD(VxInterfaceExecUngroupSelection, "Interface.UngroupSelection");
