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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalIsAnArray>{"Arrays.IsAnArray",
                                                                       VxExecArityOf(&VxArraysEvalIsAnArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeEvalIsADate>{"DateTime.IsADate",
                                                                       VxExecArityOf(&VxDateTimeEvalIsADate)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyABinaryString>{
    "Engine.IsStrictlyABinaryString", VxExecArityOf(&VxEngineEvalIsStrictlyABinaryString)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyABoolean>{
    "Engine.IsStrictlyABoolean", VxExecArityOf(&VxEngineEvalIsStrictlyABoolean)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyAReal>{
    "Engine.IsStrictlyAReal", VxExecArityOf(&VxEngineEvalIsStrictlyAReal)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyAString>{
    "Engine.IsStrictlyAString", VxExecArityOf(&VxEngineEvalIsStrictlyAString)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyAnArray>{
    "Engine.IsStrictlyAnArray", VxExecArityOf(&VxEngineEvalIsStrictlyAnArray)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyAnInteger>{
    "Engine.IsStrictlyAnInteger", VxExecArityOf(&VxEngineEvalIsStrictlyAnInteger)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxEngineEvalIsStrictlyNothing>{
    "Engine.IsStrictlyNothing", VxExecArityOf(&VxEngineEvalIsStrictlyNothing)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsEvalIsAColor>{"Graphics.IsAColor",
                                                                        VxExecArityOf(&VxGraphicsEvalIsAColor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsEvalIsAPoint>{"Graphics.IsAPoint",
                                                                        VxExecArityOf(&VxGraphicsEvalIsAPoint)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsEvalIsARectangle>{"Graphics.IsARectangle",
                                                                            VxExecArityOf(&VxGraphicsEvalIsARectangle)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxLogicEvalIsABoolean>{"Logic.IsABoolean",
                                                                       VxExecArityOf(&VxLogicEvalIsABoolean)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalIsANumber>{"Math.IsANumber",
                                                                     VxExecArityOf(&VxMathEvalIsANumber)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxMathEvalIsAnInteger>{"Math.IsAnInteger",
                                                                       VxExecArityOf(&VxMathEvalIsAnInteger)};
