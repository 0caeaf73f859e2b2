// What the sort and replace commands do to containers, fields and cards.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/chunks/containers.h"
#include "engine/exec/method_info.h"
#include "engine/exec/strings/sorting.h"

class VxStack;

namespace VxExecErrors {
constexpr VxExecError SortFailed{551};
}

struct VxSortRule {
    VxSortDirection direction = VxSortDirection::Ascending;
    VxSortKind kind = VxSortKind::Text;
    VxExpression* key = nullptr; // Evaluated for each element; without one, the element is the key.
    VxSortKeyPlace keyPlace;     // What the key reads of each line or item, when that is all it does.
};

// Sorts items, or for any other unit lines. A final line delimiter stays at the end.
[[nodiscard]] bool VxInterfaceSortText(VxExecutionContext& context, VxChunkType unit, const VxSortRule& rule,
                                       VxOwnedString& text);

void VxInterfaceExecSortContainer(VxExecutionContext& context, VxOwnedString& text, VxChunkType unit,
                                  const VxSortRule& rule);
void VxInterfaceExecSortField(VxExecutionContext& context, VxObjectPart field, VxChunkType unit,
                              const VxSortRule& rule);
// Null stands for the default stack.
void VxInterfaceExecSortCardsOfStack(VxExecutionContext& context, VxStack* stack, const VxSortRule& rule,
                                     bool markedOnly);

void VxInterfaceExecReplaceInField(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement,
                                   const VxObjectChunk& field, bool preserveStyles);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecReplaceInField, "Interface.ReplaceInField");
VX_EXEC_METHOD(VxInterfaceExecSortCardsOfStack, "Interface.SortCardsOfStack");
VX_EXEC_METHOD(VxInterfaceExecSortContainer, "Interface.SortContainer");
VX_EXEC_METHOD(VxInterfaceExecSortField, "Interface.SortField");
