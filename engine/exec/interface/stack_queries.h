// What scripts ask about the open stacks, the screen's coordinates and the control at a point.

#pragma once

#include "engine/kernel/util/geometry.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>
#include <optional>

class VxExecutionContext;
class VxObject;

// Without an index the top stack; with one, the open stack at that place from the front.
void VxInterfaceEvalTopStack(VxExecutionContext& context, std::optional<uint32_t> index, VxOwnedString& name);
void VxInterfaceEvalOpenStacks(VxExecutionContext& context, VxOwnedString& names);
void VxInterfaceEvalStacks(VxExecutionContext& context, VxOwnedString& paths);
void VxInterfaceEvalMainStacks(VxExecutionContext& context, VxOwnedString& names);
void VxInterfaceEvalWaitDepth(VxExecutionContext& context, uint32_t& depth);
void VxInterfaceEvalKeysDown(VxExecutionContext& context, VxOwnedString& keys);
void VxInterfaceEvalFlushEvents(VxExecutionContext& context, VxStringRef kind, VxOwnedString& nothing);
void VxInterfaceEvalMouseColor(VxExecutionContext& context, VxOwnedString& color);

// Between the default stack's coordinates and the screen's.
void VxInterfaceEvalGlobalLoc(VxExecutionContext& context, VxPoint point, VxOwnedString& location);
void VxInterfaceEvalLocalLoc(VxExecutionContext& context, VxPoint point, VxOwnedString& location);
void VxInterfaceEvalControlAtLoc(VxExecutionContext& context, VxPoint point, VxOwnedString& control);
void VxInterfaceEvalControlAtScreenLoc(VxExecutionContext& context, VxPoint point, VxOwnedString& object);

// For a control whether its hit test takes the point, for a card or a stack whether the point lies in its rectangle.
void VxInterfaceEvalWithin(VxExecutionContext& context, VxObject& object, VxPoint point, bool& within);
// The threshold is an alpha from 0 to 255, or "bounds", "pixels" or "opaque pixels"; null is "bounds".
void VxInterfaceEvalIntersect(VxExecutionContext& context, VxObject& first, VxObject& second, VxStringRef threshold,
                              bool& intersects);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalControlAtLoc>{
    "Interface.ControlAtLoc", VxExecArityOf(&VxInterfaceEvalControlAtLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalControlAtScreenLoc>{
    "Interface.ControlAtScreenLoc", VxExecArityOf(&VxInterfaceEvalControlAtScreenLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalFlushEvents>{"Interface.FlushEvents",
                                                                            VxExecArityOf(&VxInterfaceEvalFlushEvents)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalGlobalLoc>{"Interface.GlobalLoc",
                                                                          VxExecArityOf(&VxInterfaceEvalGlobalLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalIntersect>{"Interface.Intersect",
                                                                          VxExecArityOf(&VxInterfaceEvalIntersect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalKeysDown>{"Interface.KeysDown",
                                                                         VxExecArityOf(&VxInterfaceEvalKeysDown)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalLocalLoc>{"Interface.LocalLoc",
                                                                         VxExecArityOf(&VxInterfaceEvalLocalLoc)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMainStacks>{"Interface.MainStacks",
                                                                           VxExecArityOf(&VxInterfaceEvalMainStacks)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalMouseColor>{"Interface.MouseColor",
                                                                           VxExecArityOf(&VxInterfaceEvalMouseColor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalOpenStacks>{"Interface.OpenStacks",
                                                                           VxExecArityOf(&VxInterfaceEvalOpenStacks)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalStacks>{"Interface.Stacks",
                                                                       VxExecArityOf(&VxInterfaceEvalStacks)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalTopStack>{"Interface.TopStack",
                                                                         VxExecArityOf(&VxInterfaceEvalTopStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalWaitDepth>{"Interface.WaitDepth",
                                                                          VxExecArityOf(&VxInterfaceEvalWaitDepth)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceEvalWithin>{"Interface.Within",
                                                                       VxExecArityOf(&VxInterfaceEvalWithin)};
