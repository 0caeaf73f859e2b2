// Going to cards, the visited and the pushed cards, and closing stacks.

#pragma once

#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecCloseDefaultStack>{
    "Interface.CloseDefaultStack", VxExecArityOf(&VxInterfaceExecCloseDefaultStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecCloseStack>{"Interface.CloseStack",
                                                                           VxExecArityOf(&VxInterfaceExecCloseStack)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoCardAsMode>{
    "Interface.GoCardAsMode", VxExecArityOf(&VxInterfaceExecGoCardAsMode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoCardEnd>{"Interface.GoCardEnd",
                                                                          VxExecArityOf(&VxInterfaceExecGoCardEnd)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoCardInWindow>{
    "Interface.GoCardInWindow", VxExecArityOf(&VxInterfaceExecGoCardInWindow)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoCardRelative>{
    "Interface.GoCardRelative", VxExecArityOf(&VxInterfaceExecGoCardRelative)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoHome>{"Interface.GoHome",
                                                                       VxExecArityOf(&VxInterfaceExecGoHome)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecGoRecentCard>{
    "Interface.GoRecentCard", VxExecArityOf(&VxInterfaceExecGoRecentCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPop>{"Interface.Pop",
                                                                    VxExecArityOf(&VxInterfaceExecPop)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPopToLast>{"Interface.PopToLast",
                                                                          VxExecArityOf(&VxInterfaceExecPopToLast)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPushCard>{"Interface.PushCard",
                                                                         VxExecArityOf(&VxInterfaceExecPushCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPushCurrentCard>{
    "Interface.PushCurrentCard", VxExecArityOf(&VxInterfaceExecPushCurrentCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxInterfaceExecPushRecentCard>{
    "Interface.PushRecentCard", VxExecArityOf(&VxInterfaceExecPushRecentCard)};
