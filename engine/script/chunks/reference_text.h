// Object references that arrive as text, such as a long id held in a variable.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/objects/object_part.h"
#include "foundation/value.h"

#include <memory>

class VxChunk;
class VxExecutionContext;

// The chunk that the text spells, or null; no error is recorded. Its words may be the context's variables, so it must
// not outlast the context. With `whole`, nothing may follow the chunk.
std::shared_ptr<VxChunk> VxChunkFromText(const VxExecutionContext& context, VxStringRef text, bool whole);

// Resolves the start of the text outside any handler, throwing when it names no object.
void VxEngineEvalValueAsObject(VxExecutionContext& context, VxStringRef text, VxObjectPart& object);

// These record no error and leave the status normal.
void VxInterfaceEvalThereIsAnObject(VxExecutionContext& context, VxChunk& chunk, bool& exists);
void VxInterfaceEvalThereIsNotAnObject(VxExecutionContext& context, VxChunk& chunk, bool& isMissing);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceEvalThereIsAnObject, "Interface.ThereIsAnObject");
VX_EXEC_METHOD(VxInterfaceEvalThereIsNotAnObject, "Interface.ThereIsNotAnObject");
