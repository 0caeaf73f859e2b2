// Whether one thing lies within another: a text in a text, a chunk among chunks, a key in an array, a point in a
// rectangle. Texts compare under the context's sensitivity, and a match must consist of whole characters.

#pragma once

#include "engine/core/object_type.h"
#include "engine/core/property_id.h"
#include "engine/core/util/geometry.h"
#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

// No text contains the empty one.
void VxStringsEvalContains(VxExecutionContext& context, VxStringRef text, VxStringRef needle, bool& result);
void VxStringsEvalBeginsWith(VxExecutionContext& context, VxStringRef text, VxStringRef prefix, bool& result);
void VxStringsEvalEndsWith(VxExecutionContext& context, VxStringRef text, VxStringRef suffix, bool& result);

// For any unit of text but bytes.
void VxStringsEvalIsAmongTheChunksOf(VxExecutionContext& context, VxChunkType unit, VxStringRef needle,
                                     VxStringRef text, bool& result);
void VxStringsEvalIsAmongTheBytesOf(VxExecutionContext& context, VxDataRef needle, VxDataRef data, bool& result);

void VxArraysEvalIsAmongTheKeysOf(VxExecutionContext& context, VxNameRef key, VxArrayRef array, bool& result);

// `pasteboard` is the clipboardData or the dragData, in its plain, raw or full form.
void VxPasteboardEvalIsAmongTheKeysOf(VxExecutionContext& context, VxPropertyId pasteboard, VxNameRef key,
                                      bool& result);
// One on each line.
void VxPasteboardEvalKeys(VxExecutionContext& context, VxPropertyId pasteboard, VxOwnedString& keys);

// The right and bottom edges lie outside.
void VxGraphicsEvalIsWithin(VxExecutionContext& context, VxPoint point, VxRectangle rectangle, bool& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxArraysEvalIsAmongTheKeysOf, "Arrays.IsAmongTheKeysOf");
VX_EXEC_METHOD(VxGraphicsEvalIsWithin, "Graphics.IsWithin");
VX_EXEC_METHOD(VxPasteboardEvalIsAmongTheKeysOf, "Pasteboard.IsAmongTheKeysOf");
VX_EXEC_METHOD(VxPasteboardEvalKeys, "Pasteboard.Keys");
VX_EXEC_METHOD(VxStringsEvalBeginsWith, "Strings.BeginsWith");
VX_EXEC_METHOD(VxStringsEvalContains, "Strings.Contains");
VX_EXEC_METHOD(VxStringsEvalEndsWith, "Strings.EndsWith");
VX_EXEC_METHOD(VxStringsEvalIsAmongTheBytesOf, "Strings.IsAmongTheBytesOf");
VX_EXEC_METHOD(VxStringsEvalIsAmongTheChunksOf, "Strings.IsAmongTheChunksOf");
