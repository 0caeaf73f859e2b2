// Going to cards, the visited and the pushed cards, and closing stacks.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
#include "engine/objects/stack/stack_types.h"

class VxCard;
class VxExecutionContext;
class VxObject;
class VxStack;

namespace VxExecErrors {
constexpr VxExecError GoWindow{229};
constexpr VxExecError PushNoCard{464};
} // namespace VxExecErrors

// Unless something more exact is there already.
void VxInterfaceSetResultIfClear(const char* text);

// Without a card, these three only say so in the result. With `inThisWindow`, the card's stack moves into the window of
// the default stack. The other window is given by its number or by its stack's name.
void VxInterfaceExecGoCardAsMode(VxExecutionContext& context, VxCard* card, VxStackMode mode, bool visible,
                                 bool inThisWindow);
void VxInterfaceExecGoCardInWindow(VxExecutionContext& context, VxCard* card, VxStringRef window, bool visible);
void VxInterfaceExecGoHome(VxExecutionContext& context, VxCard* card);

void VxInterfaceExecGoRecentCard(VxExecutionContext& context);
void VxInterfaceExecGoCardRelative(VxExecutionContext& context, bool forward, double count);
void VxInterfaceExecGoCardEnd(VxExecutionContext& context, bool toStart);

void VxInterfaceExecPushCard(VxExecutionContext& context, VxCard& card);
void VxInterfaceExecPushCurrentCard(VxExecutionContext& context);
void VxInterfaceExecPushRecentCard(VxExecutionContext& context);
// With nothing pushed, both take the current card of the home stack.
void VxInterfaceExecPopToLast(VxExecutionContext& context);
void VxInterfaceExecPop(VxExecutionContext& context, VxOwnedString& longId);

void VxInterfaceExecCloseStack(VxExecutionContext& context, VxStack& stack);
void VxInterfaceExecCloseDefaultStack(VxExecutionContext& context);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecCloseDefaultStack, "Interface.CloseDefaultStack");
VX_EXEC_METHOD(VxInterfaceExecCloseStack, "Interface.CloseStack");
VX_EXEC_METHOD(VxInterfaceExecGoCardAsMode, "Interface.GoCardAsMode");
VX_EXEC_METHOD(VxInterfaceExecGoCardEnd, "Interface.GoCardEnd");
VX_EXEC_METHOD(VxInterfaceExecGoCardInWindow, "Interface.GoCardInWindow");
VX_EXEC_METHOD(VxInterfaceExecGoCardRelative, "Interface.GoCardRelative");
VX_EXEC_METHOD(VxInterfaceExecGoHome, "Interface.GoHome");
VX_EXEC_METHOD(VxInterfaceExecGoRecentCard, "Interface.GoRecentCard");
VX_EXEC_METHOD(VxInterfaceExecPop, "Interface.Pop");
VX_EXEC_METHOD(VxInterfaceExecPopToLast, "Interface.PopToLast");
VX_EXEC_METHOD(VxInterfaceExecPushCard, "Interface.PushCard");
VX_EXEC_METHOD(VxInterfaceExecPushCurrentCard, "Interface.PushCurrentCard");
VX_EXEC_METHOD(VxInterfaceExecPushRecentCard, "Interface.PushRecentCard");
