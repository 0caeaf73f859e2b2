// TODO(#9): there are no fields yet.

#include "engine/exec/chunks/field_chunks.h"

#include "foundation/string.h"

bool VxFieldChunkReplace(VxObjectPart, VxRange, VxStringRef)
{
    return false;
}

VxRange VxFieldChunkOfFunction(VxObjectPart, VxFunctionId)
{
    return {};
}

void VxFieldChunkEvalFunction(VxExecutionContext&, VxFunctionId, VxOwnedString& value)
{
    value = VxRetained(kVxEmptyString);
}
