// What scripts ask about fonts, and the font files that they bring.

#pragma once

#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxTextEvalFontLanguage, "Text.FontLanguage");
VX_EXEC_METHOD(VxTextEvalFontNames, "Text.FontNames");
VX_EXEC_METHOD(VxTextEvalFontSizes, "Text.FontSizes");
VX_EXEC_METHOD(VxTextEvalFontStyles, "Text.FontStyles");
VX_EXEC_METHOD(VxTextEvalMeasureText, "Text.MeasureText");
VX_EXEC_METHOD(VxTextExecStartUsingFont, "Text.StartUsingFont");
VX_EXEC_METHOD(VxTextExecStopUsingFont, "Text.StopUsingFont");
