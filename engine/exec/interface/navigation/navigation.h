// Going to cards, the visited and the pushed cards, and closing stacks.

#pragma once

#include "engine/objects/stack/stack_types.h"
#include "engine/script/error_codes.h"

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
