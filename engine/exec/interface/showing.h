// Showing and hiding, and the locks that hold changes back from the screen. An effect is a visual effect statement,
// which queues its effect when it is run; it may be null.

#pragma once

#include "engine/kernel/util/geometry.h"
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxIdeExecShowMessageBox>{"Ide.ShowMessageBox",
                                                                         VxExecArityOf(&VxIdeExecShowMessageBox)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecHideObject>{"Interface.HideObject",
                                                                           VxExecArityOf(&VxInterfaceExecHideObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockCursor>{"Interface.LockCursor",
                                                                           VxExecArityOf(&VxInterfaceExecLockCursor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockMenus>{"Interface.LockMenus",
                                                                          VxExecArityOf(&VxInterfaceExecLockMenus)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockMoves>{"Interface.LockMoves",
                                                                          VxExecArityOf(&VxInterfaceExecLockMoves)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockRecent>{"Interface.LockRecent",
                                                                           VxExecArityOf(&VxInterfaceExecLockRecent)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockScreen>{"Interface.LockScreen",
                                                                           VxExecArityOf(&VxInterfaceExecLockScreen)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecLockScreenForEffect>{
    "Interface.LockScreenForEffect", VxExecArityOf(&VxInterfaceExecLockScreenForEffect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowAllCards>{
    "Interface.ShowAllCards", VxExecArityOf(&VxInterfaceExecShowAllCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowCards>{"Interface.ShowCards",
                                                                          VxExecArityOf(&VxInterfaceExecShowCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowGroups>{"Interface.ShowGroups",
                                                                           VxExecArityOf(&VxInterfaceExecShowGroups)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowMarkedCards>{
    "Interface.ShowMarkedCards", VxExecArityOf(&VxInterfaceExecShowMarkedCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowMenuBar>{"Interface.ShowMenuBar",
                                                                            VxExecArityOf(&VxInterfaceExecShowMenuBar)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowObject>{"Interface.ShowObject",
                                                                           VxExecArityOf(&VxInterfaceExecShowObject)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecShowTaskBar>{"Interface.ShowTaskBar",
                                                                            VxExecArityOf(&VxInterfaceExecShowTaskBar)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecUnlockScreen>{
    "Interface.UnlockScreen", VxExecArityOf(&VxInterfaceExecUnlockScreen)};
