// All that chunk expressions need to know about fields beyond their "text" property.

#pragma once

#include "engine/core/function_id.h"
#include "engine/objects/object_part.h"
#include "foundation/value.h"

class VxExecutionContext;

// Replaces code units of the field's text on the part's card, keeping the styles around them. The range is clamped.
[[nodiscard]] bool VxFieldChunkReplace(VxObjectPart field, VxRange range, VxStringRef text);

// A line of a field's text, as lines end at line feeds: one paragraph.
struct VxFieldLine {
    VxStringRef text = nullptr; // The paragraph's, borrowed until the field's text next changes.
    uint32_t start = 0;         // Where it begins in the whole text.
    bool isLast = false;        // No line feed follows it.
};

// Line `number` of the field's text on the part's card, found without gathering the whole text: from 1 on, or from -1
// back from the last line, which is the last paragraph unless that is empty and only ends the one before it. False for
// any other object, for a card without text of its own yet, or for a line that the text does not have.
[[nodiscard]] bool VxFieldChunkFindLine(VxObjectPart field, int32_t number, VxFieldLine& line);

// Whether the field's text on the part's card is kept whole as it was gathered or given, so that a read of one of its
// lines finds it faster in that text than through the paragraphs. False for any other object.
[[nodiscard]] bool VxFieldChunkKeepsUnpatchedText(VxObjectPart field);

// The number of lines of the field's text on the part's card, as lines end at line feeds, counted from its paragraphs
// without gathering the text: one for each paragraph, but for a last one that is empty and only ends the one before it.
// False for any other object.
[[nodiscard]] bool VxFieldChunkCountLines(VxObjectPart field, uint32_t& count);

// The code units that "the clickChunk", "the foundLine", "the selectedText" or one of their kin names in the field;
// empty when there are none.
VxRange VxFieldChunkOfFunction(VxObjectPart field, VxFunctionId function);

// The value of one of those functions.
void VxFieldChunkEvalFunction(VxExecutionContext& context, VxFunctionId function, VxOwnedString& value);
// Of a field or a button: what is selected in it, or where. False for any other object.
[[nodiscard]] bool VxFieldChunkEvalFunctionOf(VxObject& object, VxFunctionId function, VxOwnedString& value);
