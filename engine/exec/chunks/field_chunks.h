// All that chunk expressions need to know about fields beyond their "text" property.

#pragma once

#include "engine/core/function_id.h"
#include "engine/objects/object_part.h"
#include "foundation/value.h"

class VxExecutionContext;

// Replaces code units of the field's text on the part's card, keeping the styles around them. The range is clamped.
[[nodiscard]] bool VxFieldChunkReplace(VxObjectPart field, VxRange range, VxStringRef text);

// Line `number` (from 1) of the field's text on the part's card, as lines end at line feeds: the text of the paragraph
// that holds it, borrowed until the field's text next changes, and where that begins in the whole text. The whole text
// is not gathered for it. False for any other object, for a card without text of its own yet, or past the last
// paragraph.
[[nodiscard]] bool VxFieldChunkFindLine(VxObjectPart field, uint32_t number, VxStringRef& text, uint32_t& start);

// The code units that "the clickChunk", "the foundLine", "the selectedText" or one of their kin names in the field;
// empty when there are none.
VxRange VxFieldChunkOfFunction(VxObjectPart field, VxFunctionId function);

// The value of one of those functions.
void VxFieldChunkEvalFunction(VxExecutionContext& context, VxFunctionId function, VxOwnedString& value);
// Of a field or a button: what is selected in it, or where. False for any other object.
[[nodiscard]] bool VxFieldChunkEvalFunctionOf(VxObject& object, VxFunctionId function, VxOwnedString& value);
