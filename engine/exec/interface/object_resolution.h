// The steps by which a chunk expression gets from one object to the next. Each answers a null object, having thrown its
// error, when it finds nothing. A card's part is its own id; a control has the part of the card that it was found on.

#pragma once

#include "engine/core/function_id.h"
#include "engine/exec/method_info.h"
#include "engine/objects/card.h"
#include "engine/objects/object_part.h"

// How one object is picked from among others.
struct VxObjectSelector {
    VxChunkType kind = VxChunkType::None; // An ordinal, ById or ByExpression.
    uint32_t id = 0;
    VxOwnedName name; // A name, or a number.
    // Where a control is looked for, a whole number from 1 to 65535 comes here instead of as the name of its digits.
    uint32_t number = 0;
};

struct VxCardFilters {
    const VxGroup* background = nullptr;
    bool marked = false;
};

struct VxControlQuery {
    VxObjectType type = VxObjectType::Control;
    VxControlFilter filter = VxControlFilter::None;
    bool idsSpanStack = false; // An id that the card lacks is looked for in the whole stack.
};

constexpr VxControlFilter VxControlFilterOf(VxChunkType word)
{
    if (word == VxChunkType::Background)
        return VxControlFilter::Background;
    return word == VxChunkType::Card ? VxControlFilter::Card : VxControlFilter::None;
}

// Where references start

VxObjectPart VxInterfaceEvalDefaultStackAsObject(VxExecutionContext& context);
VxObjectPart VxInterfaceEvalBinaryStackAsObject(VxExecutionContext& context, VxStringRef data);
VxObjectPart VxInterfaceEvalMenubarAsObject(VxExecutionContext& context);
// The object behind the target, the topStack, the templateField, the selectedChunk and so on.
VxObjectPart VxInterfaceEvalFunctionAsObject(VxExecutionContext& context, VxFunctionId function);
// A main stack has no owner.
VxObjectPart VxEngineEvalOwnerAsObject(VxExecutionContext& context, VxObjectPart object);

// Loads the stack, if the text looks like a whole stack file. `failed` tells that it did, but held no stack.
VxStack* VxInterfaceStackFromData(VxStringRef data, bool& failed);

// From a stack

// Looks in the stack's family, then among all stacks, and may load a file.
VxObjectPart VxInterfaceEvalStackOfStack(VxExecutionContext& context, VxStack& stack, const VxObjectSelector& selector);
VxObjectPart VxInterfaceEvalSubstackOfStack(VxExecutionContext& context, VxStack& stack,
                                            const VxObjectSelector& selector);
VxObjectPart VxInterfaceEvalClipOfStack(VxExecutionContext& context, VxStack& stack, VxObjectType type,
                                        const VxObjectSelector& selector);
VxObjectPart VxInterfaceEvalBackgroundOfStack(VxExecutionContext& context, VxStack& stack,
                                              const VxObjectSelector& selector);
// The same without an error.
VxGroup* VxInterfaceFindBackground(VxStack& stack, const VxObjectSelector& selector);
VxObjectPart VxInterfaceEvalThisCardOfStack(VxExecutionContext& context, VxStack& stack);
VxObjectPart VxInterfaceEvalCardOfStack(VxExecutionContext& context, VxStack& stack, VxCardFilters filters,
                                        const VxObjectSelector& selector);
// The same without an error.
VxCard* VxInterfaceFindCard(VxStack& stack, VxCardFilters filters, const VxObjectSelector& selector);

// From a card or a group

VxObjectPart VxInterfaceEvalControlOfContainer(VxExecutionContext& context, VxObjectPart container,
                                               VxControlQuery query, const VxObjectSelector& selector);

// For "the number of". The type may be Marked, for the marked cards.
uint32_t VxInterfaceCountObjects(VxObject& container, VxObjectType type, VxControlFilter filter);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineEvalOwnerAsObject, "Engine.OwnerAsObject");
VX_EXEC_METHOD(VxInterfaceEvalBackgroundOfStack, "Interface.BackgroundOfStack");
VX_EXEC_METHOD(VxInterfaceEvalBinaryStackAsObject, "Interface.BinaryStackAsObject");
VX_EXEC_METHOD(VxInterfaceEvalCardOfStack, "Interface.CardOfStack");
VX_EXEC_METHOD(VxInterfaceEvalClipOfStack, "Interface.ClipOfStack");
VX_EXEC_METHOD(VxInterfaceEvalControlOfContainer, "Interface.ControlOfContainer");
VX_EXEC_METHOD(VxInterfaceEvalDefaultStackAsObject, "Interface.DefaultStackAsObject");
VX_EXEC_METHOD(VxInterfaceEvalFunctionAsObject, "Interface.FunctionAsObject");
VX_EXEC_METHOD(VxInterfaceEvalMenubarAsObject, "Interface.MenubarAsObject");
VX_EXEC_METHOD(VxInterfaceEvalStackOfStack, "Interface.StackOfStack");
VX_EXEC_METHOD(VxInterfaceEvalSubstackOfStack, "Interface.SubstackOfStack");
VX_EXEC_METHOD(VxInterfaceEvalThisCardOfStack, "Interface.ThisCardOfStack");
