// The places that a chunk expression can name for writing (a variable, a URL or an object, or a piece of its text), and
// the operations that write them.

#pragma once

#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/variables/container.h"
#include "engine/objects/object_part.h"

#include "engine/exec/method_info.h"
#include <span>

// In each of these, `type` is the finest unit that the expression names. It is None for the whole container, whose text
// is then not fetched.

struct VxVariableChunk {
    VxContainer container;
    VxChunkType type = VxChunkType::None;
    VxMarkedText mark;
};

struct VxUrlChunk {
    VxOwnedString url;
    VxChunkType type = VxChunkType::None;
    VxMarkedText mark;
};

struct VxObjectChunk : VxObjectPart {
    VxChunkType type = VxChunkType::None;
    VxMarkedText mark;
    // Where the marked text begins in the object's text. A chunk of a field that is marked to be changed lets go of
    // the text before the change, keeping only its range and its padding; one within a line may have marked only that
    // line's text.
    uint32_t markOffset = 0;
};

// Fails a change of a variable's value that said nothing of why: only memory, or the longest text there can be, fails
// one then, and that is what is thrown.
void VxExecFailStore(VxExecutionContext& context);

// The range that a put replaces: the marked one, or the empty range at one of its ends.
VxRange VxMarkedTextRangeFor(const VxMarkedText& mark, VxPutMode mode);
// The value as a string, behind the mark's padding.
[[nodiscard]] bool VxMarkedTextPadValue(VxExecutionContext& context, const VxMarkedText& mark, const VxExecValue& value,
                                        VxOwnedString& padded);
// A copy of the whole marked string with the value put in.
[[nodiscard]] bool VxMarkedTextSplice(VxExecutionContext& context, const VxMarkedText& mark, const VxExecValue& value,
                                      VxPutMode mode, VxOwnedString& spliced);

// These let go of the marked text, so that the variable can change it in place.
void VxEngineExecPutIntoVariable(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                 VxVariableChunk& chunk);
// The ranges were all marked before any is deleted, and may overlap.
void VxEngineExecDeleteVariableChunks(VxExecutionContext& context, std::span<VxVariableChunk> chunks);

void VxNetworkExecPutIntoUrl(VxExecutionContext& context, const VxExecValue& value, VxPutMode mode,
                             const VxUrlChunk& chunk);

// Fields, buttons, images and clips.
bool VxObjectTypeHasText(VxObjectType type);
// The object's text; an object that has none is refused as a container (its text is then empty).
[[nodiscard]] bool VxInterfaceEvalTextOfContainer(VxExecutionContext& context, VxObjectPart object,
                                                  VxOwnedString& text);

// Rewrites the object's whole text.
void VxInterfaceExecPutIntoObject(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                  const VxObjectChunk& chunk);
// These keep the styles of the text around the range. The second takes UTF-16 data.
void VxInterfaceExecPutIntoField(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                 const VxObjectChunk& chunk);
void VxInterfaceExecPutUnicodeIntoField(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                        const VxObjectChunk& chunk);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineExecDeleteVariableChunks, "Engine.DeleteVariableChunks");
VX_EXEC_METHOD(VxEngineExecPutIntoVariable, "Engine.PutIntoVariable");
VX_EXEC_METHOD(VxInterfaceEvalTextOfContainer, "Interface.TextOfContainer");
VX_EXEC_METHOD(VxInterfaceExecPutIntoField, "Interface.PutIntoField");
VX_EXEC_METHOD(VxInterfaceExecPutIntoObject, "Interface.PutIntoObject");
VX_EXEC_METHOD(VxInterfaceExecPutUnicodeIntoField, "Interface.PutUnicodeIntoField");
VX_EXEC_METHOD(VxNetworkExecPutIntoUrl, "Network.PutIntoUrl");
