// What "is a" and "is strictly" ask of a value.

#pragma once

#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxArraysEvalIsAnArray, "Arrays.IsAnArray");
VX_EXEC_METHOD(VxDateTimeEvalIsADate, "DateTime.IsADate");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyABinaryString, "Engine.IsStrictlyABinaryString");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyABoolean, "Engine.IsStrictlyABoolean");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyAReal, "Engine.IsStrictlyAReal");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyAString, "Engine.IsStrictlyAString");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyAnArray, "Engine.IsStrictlyAnArray");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyAnInteger, "Engine.IsStrictlyAnInteger");
VX_EXEC_METHOD(VxEngineEvalIsStrictlyNothing, "Engine.IsStrictlyNothing");
VX_EXEC_METHOD(VxGraphicsEvalIsAColor, "Graphics.IsAColor");
VX_EXEC_METHOD(VxGraphicsEvalIsAPoint, "Graphics.IsAPoint");
VX_EXEC_METHOD(VxGraphicsEvalIsARectangle, "Graphics.IsARectangle");
VX_EXEC_METHOD(VxLogicEvalIsABoolean, "Logic.IsABoolean");
VX_EXEC_METHOD(VxMathEvalIsANumber, "Math.IsANumber");
VX_EXEC_METHOD(VxMathEvalIsAnInteger, "Math.IsAnInteger");
