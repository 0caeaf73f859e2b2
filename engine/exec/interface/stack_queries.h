// What scripts ask about the open stacks, the screen's coordinates and the control at a point.

#pragma once

#include "engine/core/util/geometry.h"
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
VX_EXEC_METHOD(VxInterfaceEvalControlAtLoc, "Interface.ControlAtLoc");
VX_EXEC_METHOD(VxInterfaceEvalControlAtScreenLoc, "Interface.ControlAtScreenLoc");
VX_EXEC_METHOD(VxInterfaceEvalFlushEvents, "Interface.FlushEvents");
VX_EXEC_METHOD(VxInterfaceEvalGlobalLoc, "Interface.GlobalLoc");
VX_EXEC_METHOD(VxInterfaceEvalIntersect, "Interface.Intersect");
VX_EXEC_METHOD(VxInterfaceEvalKeysDown, "Interface.KeysDown");
VX_EXEC_METHOD(VxInterfaceEvalLocalLoc, "Interface.LocalLoc");
VX_EXEC_METHOD(VxInterfaceEvalMainStacks, "Interface.MainStacks");
VX_EXEC_METHOD(VxInterfaceEvalMouseColor, "Interface.MouseColor");
VX_EXEC_METHOD(VxInterfaceEvalOpenStacks, "Interface.OpenStacks");
VX_EXEC_METHOD(VxInterfaceEvalStacks, "Interface.Stacks");
VX_EXEC_METHOD(VxInterfaceEvalTopStack, "Interface.TopStack");
VX_EXEC_METHOD(VxInterfaceEvalWaitDepth, "Interface.WaitDepth");
VX_EXEC_METHOD(VxInterfaceEvalWithin, "Interface.Within");
