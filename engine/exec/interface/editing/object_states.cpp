/*
 * Turns enabling, disabling and hiliting into a property of an object, or into marks at the start
 * of a menu item's line of text.
 */
#include "engine/exec/interface/editing/object_states.h"

#include "engine/core/property_id.h"
#include "engine/exec/context.h"
#include "engine/objects/object.h"
#include "foundation/string.h"

void VxInterfaceExecChangeStateOfObject(VxExecutionContext& context, VxObjectPart object, VxStateChange change)
{
    using enum VxStateChange;
    // Each pair of changes shares one property with opposite values, so Enable sets Disabled to
    // false.
    const VxPropertyId property = change == Enable || change == Disable ? VxPropertyId::Disabled : VxPropertyId::Hilite;
    const VxObjectPin pin(*object.object);
    object.object->setPropertyTo(context, object.part, property, false, change == Disable || change == Hilite);
}

void VxInterfaceExecChangeStateOfMenuItem(VxExecutionContext& context, VxObjectChunk& item, VxStateChange change)
{
    const VxStringRef text = item.mark.string();
    // Past the end a line break is read, so an item at the end of the text needs no extra bounds
    // checks.
    const auto charAt = [&](uint32_t index) -> char16_t {
        return index < VxStringGetLength(text) ? VxStringGetCharAtIndex(text, index) : u'\n';
    };
    // Moves the item's own mark to the characters it replaces. A length of 0 inserts.
    const auto replace = [&](uint32_t index, uint32_t length, VxStringRef replacement) {
        item.mark.start = index;
        item.mark.finish = index + length;
        VxInterfaceExecPutIntoObject(context, VxExecValue(VxRetained(replacement)), VxPutMode::Into, item);
    };

    uint32_t start = item.mark.start;
    if (start >= VxStringGetLength(text))
        return;
    while (start > 0 && charAt(start - 1) != '\n')
        --start;
    const bool isDisabled = charAt(start) == '(';
    // In "(!cBold" the mark is at 2, after "(" and "!", and unhiliting gives "(!nBold". In
    // "!cBold" it is at 1.
    const uint32_t markIndex = start + (isDisabled ? 2 : 1);
    const char16_t mark = charAt(markIndex - 1) == '!' ? charAt(markIndex) : u'\n';

    // An item already in the wanted state, or without a fitting mark, stays unchanged.
    if (change == VxStateChange::Enable && isDisabled)
        replace(start, 1, kVxEmptyString);
    else if (change == VxStateChange::Disable && !isDisabled)
        replace(start, 0, VxSTR("("));
    else if (change == VxStateChange::Hilite && (mark == 'n' || mark == 'u'))
        replace(markIndex, 1, mark == 'n' ? VxSTR("c") : VxSTR("r"));
    else if (change == VxStateChange::Unhilite && (mark == 'c' || mark == 'r'))
        replace(markIndex, 1, mark == 'c' ? VxSTR("n") : VxSTR("u"));
}
