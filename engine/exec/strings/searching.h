// Finding and replacing plain text, under the context's sensitivity.

#pragma once

#include "engine/core/object_type.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <vector>

class VxExecutionContext;

// The number of the chunk in which the needle is found, counted from 1 after the skipped ones; 0 when there is none.
// With the wholeMatches, the needle must be all of a chunk larger than a character. For any unit but bytes.
void VxStringsEvalChunkOffset(VxExecutionContext& context, VxChunkType unit, VxStringRef needle, VxStringRef text,
                              uint32_t skip, uint32_t& result);
void VxStringsEvalByteOffset(VxExecutionContext& context, VxDataRef needle, VxDataRef data, uint32_t skip,
                             uint32_t& result);

// The text must be mutable.
void VxStringsExecReplace(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement, VxStringRef text);

// What lies between the delimiters within a range of the text: n of them give n + 1 pieces.
std::vector<VxRange> VxStringsFindPieces(const VxExecutionContext& context, VxStringRef text, VxStringRef delimiter,
                                         VxRange range = kVxWholeRange);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalByteOffset, "Strings.ByteOffset");
VX_EXEC_METHOD(VxStringsEvalChunkOffset, "Strings.ChunkOffset");
VX_EXEC_METHOD(VxStringsExecReplace, "Strings.Replace");
