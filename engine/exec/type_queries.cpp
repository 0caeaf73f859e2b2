/*
 * Answers whether a value is of some type, in a loose and a strict way. The loose tests try a
 * conversion through the context and keep only whether it worked, so a value stored as another
 * type can pass. The strict ones convert nothing and look at the type code the value is stored
 * under. The loose array test also goes by the type code.
 */
#include "engine/exec/type_queries.h"

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/context.h"
#include "foundation/number.h"

#include <cmath>

namespace {

bool isStoredAs(VxValueRef value, VxValueTypeCode type)
{
    return VxValueGetTypeCode(value) == type;
}

} // namespace

void VxLogicEvalIsABoolean(VxExecutionContext& context, VxValueRef value, bool& result)
{
    bool truth;
    result = context.convertToBool(value, truth);
}

void VxMathEvalIsANumber(VxExecutionContext& context, VxValueRef value, bool& result)
{
    double number;
    // An empty value is answered with false before any conversion is tried.
    result = !VxUtilValueIsEmpty(value) && context.convertToReal(value, number);
}

void VxMathEvalIsAnInteger(VxExecutionContext& context, VxValueRef value, bool& result)
{
    double number;
    // The number is read only after the conversion has filled it. A real without a fraction
    // passes: 3.0 equals its floor, while 3.5 has floor 3 and fails.
    result = !VxUtilValueIsEmpty(value) && context.convertToReal(value, number) && number == std::floor(number);
}

void VxArraysEvalIsAnArray(VxExecutionContext&, VxValueRef value, bool& result)
{
    // Unlike VxEngineEvalIsStrictlyAnArray, this refuses an array that counts as empty.
    result = isStoredAs(value, VxValueTypeCode::Array) && !VxUtilValueIsEmpty(value);
}

void VxGraphicsEvalIsAColor(VxExecutionContext& context, VxValueRef value, bool& result)
{
    VxColor color;
    result = context.convertToColor(value, color);
}

void VxGraphicsEvalIsAPoint(VxExecutionContext& context, VxValueRef value, bool& result)
{
    VxPoint point;
    result = context.convertToPoint(value, point);
}

void VxGraphicsEvalIsARectangle(VxExecutionContext& context, VxValueRef value, bool& result)
{
    VxRectangle rectangle;
    result = context.tryConvertToRectangle(value, rectangle);
}

void VxEngineEvalIsStrictlyNothing(VxExecutionContext&, VxValueRef value, bool& result)
{
    result = isStoredAs(value, VxValueTypeCode::Null);
}

void VxEngineEvalIsStrictlyABoolean(VxExecutionContext&, VxValueRef value, bool& result)
{
    result = isStoredAs(value, VxValueTypeCode::Boolean);
}

void VxEngineEvalIsStrictlyAnInteger(VxExecutionContext&, VxValueRef value, bool& result)
{
    // The type code must be tested first, as the cast holds only for a number. How the number is
    // stored decides, so a 3.0 held as a real fails here yet passes VxMathEvalIsAnInteger.
    result = isStoredAs(value, VxValueTypeCode::Number) && VxNumberIsInteger(static_cast<VxNumberRef>(value));
}

void VxEngineEvalIsStrictlyAReal(VxExecutionContext&, VxValueRef value, bool& result)
{
    result = isStoredAs(value, VxValueTypeCode::Number) && VxNumberIsReal(static_cast<VxNumberRef>(value));
}

void VxEngineEvalIsStrictlyAString(VxExecutionContext&, VxValueRef value, bool& result)
{
    // Names have a type code of their own but count as strings; data does not.
    result = isStoredAs(value, VxValueTypeCode::String) || isStoredAs(value, VxValueTypeCode::Name);
}

void VxEngineEvalIsStrictlyABinaryString(VxExecutionContext&, VxValueRef value, bool& result)
{
    result = isStoredAs(value, VxValueTypeCode::Data);
}

void VxEngineEvalIsStrictlyAnArray(VxExecutionContext&, VxValueRef value, bool& result)
{
    result = isStoredAs(value, VxValueTypeCode::Array);
}
