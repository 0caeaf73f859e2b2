// The three views of the clipboard and of the drag board: plain, full and raw. The property rows and the key queries
// reach them through the property that names the board and the view.

#pragma once

#include "engine/exec/context.h"
#include "engine/exec/pasteboard.h"

class VxClipboard;

// Objects, files, text, image, private data, or none: the first that the board holds decides the plain view.
VxPasteboardFormat VxPasteboardMainKind(VxClipboard& clipboard);

bool VxPasteboardHasKey(VxExecutionContext& context, VxPropertyId pasteboard, VxNameRef key);
void VxPasteboardListKeys(VxExecutionContext& context, VxPropertyId pasteboard, VxOwnedString& keys);

// A missing key is "text".
void VxPasteboardGetData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result);
void VxPasteboardSetData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value);
void VxPasteboardGetFullData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result);
void VxPasteboardSetFullData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value);
void VxPasteboardSetFullDataArray(VxExecutionContext& context, VxClipboard& clipboard, VxExecValue& value);
void VxPasteboardGetRawData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result);
void VxPasteboardSetRawData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value);
void VxPasteboardGetRawDataArray(VxExecutionContext& context, VxClipboard& clipboard);
void VxPasteboardSetRawDataArray(VxExecutionContext& context, VxClipboard& clipboard, VxExecValue& value);
