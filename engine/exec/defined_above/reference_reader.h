// Object references that arrive as text, such as a long id held in a variable.
//
// Only the script layer can read text as a reference, a chunk of its language; it answers these
// (engine/script/reference_reader.cpp). The words of a reference may be the context's variables.

#pragma once

#include "engine/objects/object_part.h"
#include "foundation/value.h"

class VxExecutionContext;

// Reads the text as a reference and finds its object; with `whole`, nothing may follow the reference. With
// `evaluateHeads`, a variable or expression within it may hold the text of a further reference. False when the text
// is no reference, which records no error and sets `malformed` when that is given, or when it names no object, which
// leaves the error of the step that failed.
[[nodiscard]] bool VxReadObjectReference(VxExecutionContext& context, VxStringRef text, bool whole, bool evaluateHeads,
                                         VxObjectPart& object, bool* malformed = nullptr);

// Resolves the text outside any handler. Only a text that does parse can record errors.
[[nodiscard]] bool VxExecResolveObjectFromText(VxStringRef text, bool whole, VxObjectPart& object,
                                               bool* parseFailed = nullptr);

// Whether the text, read as a reference such as a long id, names an object. It records no error and leaves the status
// normal.
[[nodiscard]] bool VxInterfaceTryToResolveObjectFromString(VxExecutionContext& context, VxStringRef text,
                                                           VxObjectPart& object);
