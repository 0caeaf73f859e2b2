/*
 * Carries out "select" on objects, on the text of a field or on the menu of a button. Functions
 * that are given a target first check that it is shown and raise an error if not. Text ranges are
 * cut to the length of the shown text, so a caller may pass an end beyond it.
 */
#include "engine/exec/interface/selecting.h"

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/text/paragraph_list.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError SelectNotShown{93};
}

namespace {

// Only what is shown can be selected; templates, with id 0, are let through.
bool isShown(VxExecutionContext& context, const VxObject& object)
{
    if (object.isOpen() || object.getId() == 0)
        return true;
    context.throwError(VxExecErrors::SelectNotShown);
    return false;
}

uint32_t textLength(VxField& field)
{
    // A field without shown paragraphs counts as empty, which makes its whole range 0 to 0.
    const VxParagraphList* shown = field.getShownParagraphs();
    return shown ? shown->getLength() : 0;
}

} // namespace

void VxInterfaceExecSelectEmpty(VxExecutionContext&)
{
    Vxselected.clear(true);
    if (VxField* field = Vxactivefield.get()) {
        field->clearSelection(true);
        // The active field is read again because clearing the selection may have changed it or
        // left none.
        if (VxField* still = Vxactivefield.get()) {
            if (VxCard* card = still->getCard())
                card->focusOut();
        }
    }
}

void VxInterfaceExecSelectAllTextOfField(VxExecutionContext& context, VxField& field)
{
    if (isShown(context, field))
        field.setSelection({0, textLength(field)}, true, true);
}

void VxInterfaceExecSelectAllTextOfButton(VxExecutionContext& context, VxButton& button)
{
    if (!isShown(context, button))
        return;
    if (VxField* entry = button.getEntryField())
        entry->setSelection({0, textLength(*entry)}, true, true);
    else if (!VxStringIsEmpty(button.GetText()))
        button.setMenuHistory(1);
}

void VxInterfaceExecSelectTextOfField(VxExecutionContext& context, VxPreposition preposition, VxField& field,
                                      VxIndexRange range)
{
    if (!isShown(context, field))
        return;
    // The end is cut first, and the start then against it, so the range never runs backwards. With
    // 10 characters, 4 to 25 becomes 4 to 10, and 12 to 25 becomes 10 to 10.
    range.end = std::min(range.end, textLength(field));
    range.start = std::min(range.start, range.end);
    if (preposition == VxPreposition::After)
        range.start = range.end;
    else if (preposition == VxPreposition::Before)
        range.end = range.start;
    field.setSelection(range, true, true);
}

void VxInterfaceExecSelectTextOfButton(VxExecutionContext& context, VxButton& button, uint32_t end)
{
    if (!isShown(context, button))
        return;
    const VxStringRef text = button.GetText();
    const uint32_t length = std::min(end, VxStringGetLength(text));
    uint32_t line = 1;
    for (uint32_t index = 0; index < length; ++index) {
        if (VxStringGetCharAtIndex(text, index) == u'\n')
            ++line;
    }
    // The cap keeps a very high line number from wrapping round in the 16-bit cast.
    button.setMenuHistory(static_cast<uint16_t>(std::min<uint32_t>(line, UINT16_MAX)));
}

void VxInterfaceExecSelectObjects(VxExecutionContext& context, const VxHeldObjects& objects)
{
    bool isFirst = true;
    for (const VxHeldObject& held : objects) {
        VxObject* object = held.object.get();
        if (object == nullptr || !isShown(context, *object))
            continue;
        if (!object->isSelectable())
            continue;
        // The old selection goes only when the first acceptable object turns up, so a list with
        // none leaves it alone.
        if (std::exchange(isFirst, false))
            Vxselected.clearSilently();
        Vxselected.add(*object, true);
    }
}
