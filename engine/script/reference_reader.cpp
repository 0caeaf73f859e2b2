// The script layer's answers to the operations' object references in text (exec/defined_above/), read as chunks.

#include "engine/exec/defined_above/reference_reader.h"

#include "engine/core/error_list.h"
#include "engine/exec/context.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/reference_text.h"

// There are three outcomes: text that gives no chunk returns false with malformed set to true; a
// chunk whose object is not found returns false with malformed false; success returns true.
bool VxReadObjectReference(VxExecutionContext& context, VxStringRef text, bool whole, bool evaluateHeads,
                           VxObjectPart& object, bool* malformed)
{
    const std::shared_ptr<VxChunk> chunk = VxChunkFromText(context, text, whole);
    if (malformed)
        *malformed = !chunk;
    return chunk && chunk->getObject(context, object, evaluateHeads);
}

bool VxExecResolveObjectFromText(VxStringRef text, bool whole, VxObjectPart& object, bool* parseFailed)
{
    // A context of its own, so errors from resolving do not land in one the caller is running.
    VxExecutionContext context;
    return VxReadObjectReference(context, text, whole, false, object, parseFailed);
}

bool VxInterfaceTryToResolveObjectFromString(VxExecutionContext& context, VxStringRef text, VxObjectPart& object)
{
    const VxErrorLock lock;
    const bool found = VxReadObjectReference(context, text, false, true, object);
    // Comes after the result is stored, so a failed attempt still returns false but leaves no
    // error in the caller's context.
    context.ignoreError();
    return found;
}
