#include "engine/exec/chunks/field_chunks.h"

#include "engine/controls/field/field.h"
#include "foundation/string.h"

bool VxFieldChunkReplace(VxObjectPart part, VxRange range, VxStringRef text)
{
    VxField* field = VxField::from(part.object);
    if (!field)
        return false;
    range = range.clampedTo(kVxNoTextIndex);
    field->replaceTextRange(part.part, {range.offset, range.end()}, text);
    return true;
}

// TODO(#9): the click, mouse, found and selected chunks, here and below.
VxRange VxFieldChunkOfFunction(VxObjectPart, VxFunctionId)
{
    return {};
}

void VxFieldChunkEvalFunction(VxExecutionContext&, VxFunctionId, VxOwnedString& value)
{
    value = VxRetained(kVxEmptyString);
}
