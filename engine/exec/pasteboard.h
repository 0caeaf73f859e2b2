// The commands that use the clipboard.
// TODO(#12): there is no clipboard yet, so nothing can be put on it and it is always empty.

#pragma once

#include "engine/exec/chunks/containers.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/held_objects.h"

// The selected text, else the selected pixels, else the selected objects. With `cut`, these three delete what they
// took.
inline void VxPasteboardExecCopy(VxExecutionContext& context, bool /* cut */)
{
    context.setTheResultToCString("unable to write to clipboard");
}

inline void VxPasteboardExecCopyTextToClipboard(VxExecutionContext& context, const VxObjectChunk& /* ofField */,
                                                bool cut)
{
    VxPasteboardExecCopy(context, cut);
}

inline void VxPasteboardExecCopyObjectsToClipboard(VxExecutionContext& context, const VxHeldObjects&, bool cut)
{
    VxPasteboardExecCopy(context, cut);
}

inline void VxPasteboardExecPaste(VxExecutionContext& context)
{
    context.setTheResultToCString("can't paste (empty clipboard or locked destination)");
}

inline void VxPasteboardExecLockClipboard(VxExecutionContext&) {}
inline void VxPasteboardExecUnlockClipboard(VxExecutionContext&) {}
