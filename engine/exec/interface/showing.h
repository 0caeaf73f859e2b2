// Showing and hiding, and the locks that hold changes back from the screen. An effect is a visual effect statement,
// which queues its effect when it is run; it may be null.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/object_part.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxExecutionContext;
class VxStatement;

void VxInterfaceExecShowObject(VxExecutionContext& context, VxObjectPart object, std::optional<VxPoint> at,
                               VxStatement* effect);
void VxInterfaceExecHideObject(VxExecutionContext& context, VxObject& object, VxStatement* effect);

// These go through the cards of the default stack.
void VxInterfaceExecShowCards(VxExecutionContext& context, uint32_t count);
void VxInterfaceExecShowAllCards(VxExecutionContext& context);
void VxInterfaceExecShowMarkedCards(VxExecutionContext& context);

// The underlines of links.
void VxInterfaceExecShowGroups(VxExecutionContext& context, bool show);
void VxInterfaceExecShowMenuBar(VxExecutionContext& context, bool show);
void VxInterfaceExecShowTaskBar(VxExecutionContext& context, bool show);
// The stack of that name, if the application has one.
void VxIdeExecShowMessageBox(VxExecutionContext& context, bool show);

void VxInterfaceExecLockCursor(VxExecutionContext& context, bool lock);
void VxInterfaceExecLockMenus(VxExecutionContext& context, bool lock);
void VxInterfaceExecLockMoves(VxExecutionContext& context, bool lock);
void VxInterfaceExecLockRecent(VxExecutionContext& context, bool lock);

// Screen locks nest. Without an area, the effect is for the whole card.
void VxInterfaceExecLockScreen(VxExecutionContext& context);
void VxInterfaceExecLockScreenForEffect(VxExecutionContext& context, std::optional<VxRectangle> area);
void VxInterfaceExecUnlockScreen(VxExecutionContext& context, VxStatement* effect);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxIdeExecShowMessageBox, "Ide.ShowMessageBox");
VX_EXEC_METHOD(VxInterfaceExecHideObject, "Interface.HideObject");
VX_EXEC_METHOD(VxInterfaceExecLockCursor, "Interface.LockCursor");
VX_EXEC_METHOD(VxInterfaceExecLockMenus, "Interface.LockMenus");
VX_EXEC_METHOD(VxInterfaceExecLockMoves, "Interface.LockMoves");
VX_EXEC_METHOD(VxInterfaceExecLockRecent, "Interface.LockRecent");
VX_EXEC_METHOD(VxInterfaceExecLockScreen, "Interface.LockScreen");
VX_EXEC_METHOD(VxInterfaceExecLockScreenForEffect, "Interface.LockScreenForEffect");
VX_EXEC_METHOD(VxInterfaceExecShowAllCards, "Interface.ShowAllCards");
VX_EXEC_METHOD(VxInterfaceExecShowCards, "Interface.ShowCards");
VX_EXEC_METHOD(VxInterfaceExecShowGroups, "Interface.ShowGroups");
VX_EXEC_METHOD(VxInterfaceExecShowMarkedCards, "Interface.ShowMarkedCards");
VX_EXEC_METHOD(VxInterfaceExecShowMenuBar, "Interface.ShowMenuBar");
VX_EXEC_METHOD(VxInterfaceExecShowObject, "Interface.ShowObject");
VX_EXEC_METHOD(VxInterfaceExecShowTaskBar, "Interface.ShowTaskBar");
VX_EXEC_METHOD(VxInterfaceExecUnlockScreen, "Interface.UnlockScreen");
