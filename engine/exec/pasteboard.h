// The clipboard and the data that drags carry, as scripts see them: the commands copy, cut, paste and lock clipboard,
// the clipboard function, the clipboardData and dragData in their plain, raw and full views with their keys, and the
// properties and functions of drag and drop.
//
// The plain view names the contents by the main kind that they have; the full view names each representation that the
// engine knows; the raw view names the platform's own representations, and needs the clipboard locked.

#pragma once

#include "engine/core/property_id.h"
#include "engine/exec/chunks/containers.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/held_objects.h"
#include "engine/exec/method_info.h"

enum class VxPasteboardFormat : uint8_t {
    None = 0,
    Text = 1,
    Unicode = 2,
    Styles = 3,
    StyledText = 4,
    RtfText = 5,
    HtmlText = 6,
    Image = 7,
    Files = 8,
    Private = 9,
    Objects = 10,
    Rtf = 11,
    Html = 12,
    Png = 13,
    Gif = 14,
    Jpeg = 15,
};

// Caseless. In the plain view "rtf" and "html" stand for the converted forms.
VxPasteboardFormat VxPasteboardFormatFromName(VxNameRef name, bool simple);
const char* VxPasteboardNameFromFormat(VxPasteboardFormat format, bool simple);

// Commands

// The selected text, else the selected pixels, else the selected objects. With `cut`, these three delete what they
// took.
void VxPasteboardExecCopy(VxExecutionContext& context, bool cut);
void VxPasteboardExecCopyTextToClipboard(VxExecutionContext& context, const VxObjectChunk& ofField, bool cut);
void VxPasteboardExecCopyObjectsToClipboard(VxExecutionContext& context, const VxHeldObjects& objects, bool cut);
void VxPasteboardExecPaste(VxExecutionContext& context);
void VxPasteboardExecLockClipboard(VxExecutionContext& context);
void VxPasteboardExecUnlockClipboard(VxExecutionContext& context);
// Undoes the locks that a run of handlers left behind.
void VxPasteboardReleaseScriptLocks();

// Functions

void VxPasteboardEvalClipboard(VxExecutionContext& context, VxOwnedName& kind);
void VxPasteboardEvalDropChunk(VxExecutionContext& context, VxOwnedString& chunk);
void VxPasteboardEvalDragSource(VxExecutionContext& context, VxOwnedString& id);
void VxPasteboardEvalDragDestination(VxExecutionContext& context, VxOwnedString& id);

// The keys of any view of either board are in membership.h.

// Where a drop of text lands: the field and the index of the character before which it goes.
struct VxDropPlace {
    VxObjectHandle field;
    uint32_t index = 0;
};
extern VxDropPlace Vxdropfield; // Defined in the file of this stem, which alone registers its destructor.

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxPasteboardExecCopy, "Pasteboard.Copy");
VX_EXEC_METHOD(VxPasteboardExecCopyObjectsToClipboard, "Pasteboard.CopyObjectsToClipboard");
VX_EXEC_METHOD(VxPasteboardExecCopyTextToClipboard, "Pasteboard.CopyTextToClipboard");
VX_EXEC_METHOD(VxPasteboardExecLockClipboard, "Pasteboard.LockClipboard");
VX_EXEC_METHOD(VxPasteboardExecPaste, "Pasteboard.Paste");
VX_EXEC_METHOD(VxPasteboardExecUnlockClipboard, "Pasteboard.UnlockClipboard");
