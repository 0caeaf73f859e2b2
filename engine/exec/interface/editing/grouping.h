// Making and dissolving groups, showing them on cards, editing them, and moving controls among the layers.

#pragma once

#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"
#include "engine/script/error_codes.h"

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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGroupControls>{
    "Interface.GroupControls", VxExecArityOf(&VxInterfaceExecGroupControls)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGroupSelection>{
    "Interface.GroupSelection", VxExecArityOf(&VxInterfaceExecGroupSelection)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPlaceGroupOnCard>{
    "Interface.PlaceGroupOnCard", VxExecArityOf(&VxInterfaceExecPlaceGroupOnCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecRelayer>{"Interface.Relayer",
                                                                        VxExecArityOf(&VxInterfaceExecRelayer)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecRelayerRelativeToControl>{
    "Interface.RelayerRelativeToControl", VxExecArityOf(&VxInterfaceExecRelayerRelativeToControl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecRelayerRelativeToOwner>{
    "Interface.RelayerRelativeToOwner", VxExecArityOf(&VxInterfaceExecRelayerRelativeToOwner)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecRemoveGroupFromCard>{
    "Interface.RemoveGroupFromCard", VxExecArityOf(&VxInterfaceExecRemoveGroupFromCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecStartEditingGroup>{
    "Interface.StartEditingGroup", VxExecArityOf(&VxInterfaceExecStartEditingGroup)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecStopEditingDefaultStack>{
    "Interface.StopEditingDefaultStack", VxExecArityOf(&VxInterfaceExecStopEditingDefaultStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecStopEditingGroup>{
    "Interface.StopEditingGroup", VxExecArityOf(&VxInterfaceExecStopEditingGroup)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecUngroupObject>{
    "Interface.UngroupObject", VxExecArityOf(&VxInterfaceExecUngroupObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecUngroupSelection>{
    "Interface.UngroupSelection", VxExecArityOf(&VxInterfaceExecUngroupSelection)};
