/*
 * Hands finding and marking to the card search of the default stack, except for a single card,
 * which is marked directly.
 */
#include "engine/exec/interface/navigation/marking.h"

#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_search.h"
#include "foundation/string.h"

void VxInterfaceExecFind(VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field)
{
    if (!VxStringIsEmpty(text))
        return VxStackFind(*Vxdefaultstack, context, mode, text, field);
    // An empty text starts no search, so the result is set here.
    VxClearFoundText();
    context.setTheResultToCString("not found");
}

void VxInterfaceExecMarkCard(VxExecutionContext&, VxCard& card, bool mark)
{
    card.setMarked(mark);
}

// The condition goes on as an expression, not as a value, because it has to be evaluated for the
// cards one by one.
void VxInterfaceExecMarkCardsWhere(VxExecutionContext& context, VxExpression* condition, bool mark)
{
    VxStackMarkCardsWhere(*Vxdefaultstack, context, condition, mark);
}

void VxInterfaceExecMarkCardsByFinding(VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field,
                                       bool mark)
{
    VxStackMarkCardsByFind(*Vxdefaultstack, context, mode, text, field, mark);
}
