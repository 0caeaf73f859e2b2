// What scripts ask about fonts, and the font files that they bring.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;
class VxObject;

// Lists have one entry to a line. Of a font's name, only what comes before a comma counts.

// The theme's fonts come first.
void VxTextEvalFontNames(VxExecutionContext& context, VxOwnedString& names);
void VxTextEvalFontLanguage(VxExecutionContext& context, VxStringRef font, VxOwnedName& language);
void VxTextEvalFontSizes(VxExecutionContext& context, VxStringRef font, VxOwnedString& sizes);
void VxTextEvalFontStyles(VxExecutionContext& context, VxStringRef font, uint32_t size, VxOwnedString& styles);

// The mode is "width", "size" or "bounds".
void VxTextEvalMeasureText(VxExecutionContext& context, VxObject& object, VxStringRef text, VxStringRef mode,
                           VxOwnedString& measure);

// Both tell of a failure in the result.
void VxTextExecStartUsingFont(VxExecutionContext& context, VxStringRef path, bool globally);
void VxTextExecStopUsingFont(VxExecutionContext& context, VxStringRef path);
