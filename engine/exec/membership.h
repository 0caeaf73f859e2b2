// Whether one thing lies within another: a text in a text, a chunk among chunks, a key in an array, a point in a
// rectangle. Texts compare under the context's sensitivity, and a match must consist of whole characters.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/kernel/util/geometry.h"
#include "engine/script/object_type.h"
#include "engine/script/property_id.h"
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalIsAmongTheKeysOf>{
    "Arrays.IsAmongTheKeysOf", VxExecArityOf(&VxArraysEvalIsAmongTheKeysOf)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsEvalIsWithin>{"Graphics.IsWithin",
                                                                        VxExecArityOf(&VxGraphicsEvalIsWithin)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPasteboardEvalIsAmongTheKeysOf>{
    "Pasteboard.IsAmongTheKeysOf", VxExecArityOf(&VxPasteboardEvalIsAmongTheKeysOf)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPasteboardEvalKeys>{"Pasteboard.Keys",
                                                                      VxExecArityOf(&VxPasteboardEvalKeys)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxStringsEvalBeginsWith>{"Strings.BeginsWith",
                                                                         VxExecArityOf(&VxStringsEvalBeginsWith)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxStringsEvalContains>{"Strings.Contains",
                                                                       VxExecArityOf(&VxStringsEvalContains)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxStringsEvalEndsWith>{"Strings.EndsWith",
                                                                       VxExecArityOf(&VxStringsEvalEndsWith)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxStringsEvalIsAmongTheBytesOf>{
    "Strings.IsAmongTheBytesOf", VxExecArityOf(&VxStringsEvalIsAmongTheBytesOf)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxStringsEvalIsAmongTheChunksOf>{
    "Strings.IsAmongTheChunksOf", VxExecArityOf(&VxStringsEvalIsAmongTheChunksOf)};
