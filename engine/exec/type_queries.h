// What "is a" and "is strictly" ask of a value.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;

// These ask whether the value converts. An empty value is none of them.
using VxTypeQuery = void(VxExecutionContext& context, VxValueRef value, bool& result);
VxTypeQuery VxLogicEvalIsABoolean;
VxTypeQuery VxMathEvalIsANumber;
VxTypeQuery VxMathEvalIsAnInteger;
VxTypeQuery VxArraysEvalIsAnArray;
VxTypeQuery VxGraphicsEvalIsAColor;
VxTypeQuery VxGraphicsEvalIsAPoint;
VxTypeQuery VxGraphicsEvalIsARectangle;
VxTypeQuery VxDateTimeEvalIsADate;

// These ask how the value is stored: the text "1" is a string and no integer.
VxTypeQuery VxEngineEvalIsStrictlyNothing;
VxTypeQuery VxEngineEvalIsStrictlyABoolean;
VxTypeQuery VxEngineEvalIsStrictlyAnInteger;
VxTypeQuery VxEngineEvalIsStrictlyAReal;
VxTypeQuery VxEngineEvalIsStrictlyAString;
VxTypeQuery VxEngineEvalIsStrictlyABinaryString;
VxTypeQuery VxEngineEvalIsStrictlyAnArray;
