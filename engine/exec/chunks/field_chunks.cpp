#include "engine/exec/chunks/field_chunks.h"

#include "engine/controls/field/field.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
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

VxRange VxFieldChunkOfFunction(VxObjectPart part, VxFunctionId function)
{
    VxField* field = VxField::from(part.object);
    const std::optional<VxIndexRange> range = field ? field->rangeOfFunction(function) : std::nullopt;
    return range ? VxRange{range->start, range->length()} : VxRange{};
}

void VxFieldChunkEvalFunction(VxExecutionContext&, VxFunctionId function, VxOwnedString& value)
{
    using enum VxFunctionId;
    const bool click = function == ClickChar || function == ClickCharChunk || function == ClickChunk ||
                       function == ClickLine || function == ClickText;
    const bool mouse = function == MouseChar || function == MouseCharChunk || function == MouseChunk ||
                       function == MouseLine || function == MouseText;
    const bool found = function == FoundChunk || function == FoundLine || function == FoundLoc || function == FoundText;
    VxField* field = click ? Vxclickfield.get() : found ? Vxfoundfield.get() : Vxactivefield.get();
    if (mouse)
        field = VxField::from(VxCard::getMouseStackControl());
    value = field ? field->evalFunction(function) : VxRetained(kVxEmptyString);
}
