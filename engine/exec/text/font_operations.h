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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextEvalFontLanguage>{"Text.FontLanguage",
                                                                        VxExecArityOf(&VxTextEvalFontLanguage)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextEvalFontNames>{"Text.FontNames",
                                                                     VxExecArityOf(&VxTextEvalFontNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextEvalFontSizes>{"Text.FontSizes",
                                                                     VxExecArityOf(&VxTextEvalFontSizes)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextEvalFontStyles>{"Text.FontStyles",
                                                                      VxExecArityOf(&VxTextEvalFontStyles)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextEvalMeasureText>{"Text.MeasureText",
                                                                       VxExecArityOf(&VxTextEvalMeasureText)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextExecStartUsingFont>{"Text.StartUsingFont",
                                                                          VxExecArityOf(&VxTextExecStartUsingFont)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxTextExecStopUsingFont>{"Text.StopUsingFont",
                                                                         VxExecArityOf(&VxTextExecStopUsingFont)};
