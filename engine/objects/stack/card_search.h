// Finding text, marking and sorting: the commands that work on all the cards of a stack at once.
//
// They make each card current in turn without opening it or sending it anything, so that "this card" in an expression
// means the card that is being looked at.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/objects/find_mode.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class VxChunk;
class VxControl;
class VxExecutionContext;
class VxExpression;
class VxStack;
struct VxSortRule;

namespace VxExecErrors {
constexpr VxExecError MarkCondition{298};
}

// Vxfoundfield, and taking away its mark if there is one.
VxControl* VxGetFoundField();
void VxClearFoundText();

// The pieces that must all be on one card: the words of the text, or the whole of it.
std::vector<VxOwnedString> VxStackSplitFindWords(VxStringRef text, VxFindMode mode);

// Goes to the first card from the current one that has the text, in the given field if there is one. The result is
// left empty or "not found".
void VxStackFind(VxStack& stack, VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field);
void VxStackMarkCardsByFind(VxStack& stack, VxExecutionContext& context, VxFindMode mode, VxStringRef text,
                            VxChunk* field, bool mark);
// Without a condition, every card.
void VxStackMarkCardsWhere(VxStack& stack, VxExecutionContext& context, VxExpression* condition, bool mark);

// Ends on the new first card. With `markedOnly`, the other cards follow the marked ones. False without a key.
[[nodiscard]] bool VxStackSortCards(VxStack& stack, VxExecutionContext& context, const VxSortRule& rule,
                                    bool markedOnly);
