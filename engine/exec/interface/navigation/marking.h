// Finding text in the cards of the default stack, and marking cards.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/objects/find_mode.h"
#include "foundation/value.h"

class VxCard;
class VxChunk;
class VxExecutionContext;
class VxExpression;

// The field is resolved anew on each card; null stands for all fields. An empty text takes the last find's mark away.
void VxInterfaceExecFind(VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field);

// With `mark` false, these unmark.
void VxInterfaceExecMarkCard(VxExecutionContext& context, VxCard& card, bool mark);
// Without a condition, all cards.
void VxInterfaceExecMarkCardsWhere(VxExecutionContext& context, VxExpression* condition, bool mark);
void VxInterfaceExecMarkCardsByFinding(VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field,
                                       bool mark);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecFind, "Interface.Find");
VX_EXEC_METHOD(VxInterfaceExecMarkCard, "Interface.MarkCard");
VX_EXEC_METHOD(VxInterfaceExecMarkCardsByFinding, "Interface.MarkCardsByFinding");
VX_EXEC_METHOD(VxInterfaceExecMarkCardsWhere, "Interface.MarkCardsWhere");
