// com.norvane.math: the functions of analysis, extremes, random numbers and number bases.

#include <cmath>

#include "foundation/system/system.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

namespace {

// Owned by the module: initialize creates it and finalize releases it, so inDomain can rely on it
// only between the two.
VxTypeInfoRef domainErrorType;

// A NaN may pass through a function, but not come from it.
double inDomain(double result, double operand, double otherOperand = 0)
{
    // A NaN from operands that are not NaN means the function is undefined there, as for log(-1).
    // Infinities are let through, so log(0) gives minus infinity without an error. One-operand
    // callers leave otherOperand at 0, so only their own operand is tested.
    if (std::isnan(result) && !std::isnan(operand) && !std::isnan(otherOperand))
        VxErrorCreateAndThrow(domainErrorType);
    return result;
}

// Runs the Real form of a function on boxed numbers. The local result starts uninitialised, so an
// operation must write it on every path; those using inDomain do, because it returns even after
// throwing.
void onNumbers(void (*operation)(double, double&), VxNumberRef operand, VxNumberRef& value)
{
    double result;
    operation(VxNumberFetchAsReal(operand), result);
    VxModuleSetReal(value, result);
}

// The operands keep their order, which matters for powers and for atan2.
void onNumbers(void (*operation)(double, double, double&), VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    double result;
    operation(VxNumberFetchAsReal(left), VxNumberFetchAsReal(right), result);
    VxModuleSetReal(value, result);
}

// Finds either extreme with one algorithm: min_element returns the element that no other one beats
// under isBetter. For [3, 9, 4], std::less gives 3 and std::greater gives 9.
void findExtreme(VxProperListRef list, auto isBetter, VxNumberRef& value)
{
    // This check must come first, since min_element on an empty list returns the end iterator,
    // which must not be dereferenced.
    if (VxProperListIsEmpty(list))
        return VxModuleFinish(VxErrorThrowGeneric(VxSTR("list must be non-empty")));
    // The cast in realOf is unchecked, so every element has to be known to be a number before the
    // search.
    if (!VxProperListIsListOfType(list, VxValueTypeCode::Number))
        return VxModuleFinish(VxErrorThrowGeneric(VxSTR("list must be numeric")));
    const auto realOf = [](VxValueRef element) { return VxNumberFetchAsReal(static_cast<VxNumberRef>(element)); };
    // The value is made anew from the winning double; it is not a reference to the list's own
    // element.
    VxModuleSetReal(value, realOf(*std::ranges::min_element(VxProperListGetElements(list), isBetter, realOf)));
}

// Both limits are allowed. The error is thrown only when the range test fails, and the throw's own
// result then serves as false.
bool checkBase(int32_t base, VxStringRef complaint)
{
    return (base >= 2 && base <= 32) || VxErrorThrowGeneric(complaint);
}

bool checkSourceBase(int32_t base)
{
    return checkBase(base, VxSTR("source base must be between 2 and 32"));
}

bool checkDestinationBase(int32_t base)
{
    return checkBase(base, VxSTR("destination base must be between 2 and 32"));
}

// Writes number only on success. An unreadable text and a magnitude too large for 32 bits end in
// the same error.
bool parseInBase(VxStringRef text, int32_t base, int64_t& number)
{
    bool isNegative, isMalformed = false, hasWrapped = false;
    uint32_t magnitude;
    if (!VxNumberParseIntegerInBase(text, base, isNegative, magnitude, isMalformed, &hasWrapped) || hasWrapped)
        return VxErrorThrowGeneric(VxSTR("integer overflow, or invalid character in source"));
    // The magnitude is widened before negation because negating an unsigned 32-bit value wraps:
    // 255 would become 4294967041 instead of -255.
    number = isNegative ? -int64_t{magnitude} : magnitude;
    return true;
}

// The magnitude of number must fit in 32 bits, as it does for an int32_t or a result of
// parseInBase. The sign travels apart, so -2147483648 is passed as 2147483648 with the negative
// flag set.
void formatInBase(int64_t number, int32_t base, VxStringRef& text)
{
    VxModuleFinish(VxNumberFormatIntegerInBase(static_cast<uint32_t>(std::abs(number)), number < 0, base, text));
}

} // namespace

VX_EXPORT void VxMathEvalRealToPowerOfReal(double left, double right, double& value)
{
    // A negative base with a fractional exponent, such as -8 to the power 0.5, is a domain error.
    // Zero to the power -1 is infinite, not NaN, and passes.
    value = inDomain(std::pow(left, right), left, right);
}

VX_EXPORT void VxMathEvalNumberToPowerOfNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    onNumbers(VxMathEvalRealToPowerOfReal, left, right, value);
}

VX_EXPORT void VxMathEvalBase10LogReal(double operand, double& value)
{
    value = inDomain(std::log10(operand), operand);
}

VX_EXPORT void VxMathEvalBase10LogNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalBase10LogReal, operand, value);
}

VX_EXPORT void VxMathEvalNaturalLogReal(double operand, double& value)
{
    value = inDomain(std::log(operand), operand);
}

VX_EXPORT void VxMathEvalNaturalLogNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalNaturalLogReal, operand, value);
}

VX_EXPORT void VxMathEvalExpReal(double operand, double& value)
{
    // Needs no domain check: exp is defined for every real, and a result too large becomes
    // infinity.
    value = std::exp(operand);
}

VX_EXPORT void VxMathEvalExpNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalExpReal, operand, value);
}

VX_EXPORT void VxMathEvalSinReal(double operand, double& value)
{
    value = std::sin(operand);
}

VX_EXPORT void VxMathEvalSinNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalSinReal, operand, value);
}

VX_EXPORT void VxMathEvalCosReal(double operand, double& value)
{
    value = std::cos(operand);
}

VX_EXPORT void VxMathEvalCosNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalCosReal, operand, value);
}

VX_EXPORT void VxMathEvalTanReal(double operand, double& value)
{
    value = std::tan(operand);
}

VX_EXPORT void VxMathEvalTanNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalTanReal, operand, value);
}

VX_EXPORT void VxMathEvalAsinReal(double operand, double& value)
{
    // Operands outside -1 to 1 give NaN and so a domain error; the same holds for acos.
    value = inDomain(std::asin(operand), operand);
}

VX_EXPORT void VxMathEvalAsinNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalAsinReal, operand, value);
}

VX_EXPORT void VxMathEvalAcosReal(double operand, double& value)
{
    value = inDomain(std::acos(operand), operand);
}

VX_EXPORT void VxMathEvalAcosNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalAcosReal, operand, value);
}

VX_EXPORT void VxMathEvalAtanReal(double operand, double& value)
{
    value = std::atan(operand);
}

VX_EXPORT void VxMathEvalAtanNumber(VxNumberRef operand, VxNumberRef& value)
{
    onNumbers(VxMathEvalAtanReal, operand, value);
}

VX_EXPORT void VxMathEvalAtan2Real(double left, double right, double& value)
{
    // Left is y and right is x. Keeping them apart preserves the quadrant: (1, -1) gives about
    // 2.356, while atan of their quotient would give about -0.785.
    value = std::atan2(left, right);
}

VX_EXPORT void VxMathEvalAtan2Number(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    onNumbers(VxMathEvalAtan2Real, left, right, value);
}

VX_EXPORT void VxMathEvalAbsInteger(int32_t operand, int32_t& value)
{
    // Widened first because the absolute value of -2147483648 does not fit in an int32_t;
    // VxModuleSetInteger receives the full 2147483648.
    VxModuleSetInteger(value, std::abs(int64_t{operand}));
}

VX_EXPORT void VxMathEvalAbsReal(double operand, double& value)
{
    value = std::fabs(operand);
}

VX_EXPORT void VxMathEvalAbsNumber(VxNumberRef operand, VxNumberRef& value)
{
    // Integers take their own path so that they stay integers, again through 64 bits for the
    // lowest value.
    if (VxNumberIsInteger(operand))
        VxModuleFinish(VxNumberCreateWithInteger64(std::abs(int64_t{VxNumberFetchAsInteger(operand)}), value));
    else
        onNumbers(VxMathEvalAbsReal, operand, value);
}

VX_EXPORT void VxMathEvalTruncInteger(int32_t operand, int32_t& value)
{
    value = operand;
}

VX_EXPORT void VxMathEvalTruncReal(double operand, double& value)
{
    // Rounds towards zero, so -2.7 becomes -2 and not -3.
    value = std::trunc(operand);
}

VX_EXPORT void VxMathEvalTruncNumber(VxNumberRef operand, VxNumberRef& value)
{
    // An integer has nothing to cut off, so the same number is shared with one more reference.
    if (VxNumberIsInteger(operand))
        value = VxValueRetain(operand);
    else
        onNumbers(VxMathEvalTruncReal, operand, value);
}

VX_EXPORT void VxMathEvalMinInteger(int32_t left, int32_t right, int32_t& value)
{
    value = std::min(left, right);
}

VX_EXPORT void VxMathEvalMinReal(double left, double right, double& value)
{
    value = left < right ? left : right;
}

VX_EXPORT void VxMathEvalMinNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    onNumbers(VxMathEvalMinReal, left, right, value);
}

VX_EXPORT void VxMathEvalMinList(VxProperListRef list, VxNumberRef& value)
{
    findExtreme(list, std::less(), value);
}

VX_EXPORT void VxMathEvalMaxInteger(int32_t left, int32_t right, int32_t& value)
{
    value = std::max(left, right);
}

VX_EXPORT void VxMathEvalMaxReal(double left, double right, double& value)
{
    value = left > right ? left : right;
}

VX_EXPORT void VxMathEvalMaxNumber(VxNumberRef left, VxNumberRef right, VxNumberRef& value)
{
    onNumbers(VxMathEvalMaxReal, left, right, value);
}

VX_EXPORT void VxMathEvalMaxList(VxProperListRef list, VxNumberRef& value)
{
    findExtreme(list, std::greater(), value);
}

VX_EXPORT void VxMathEvalRandomReal(double& value)
{
    value = VxSRandomReal();
}

VX_EXPORT void VxMathEvalConvertToBase10(VxStringRef operand, int32_t source, int32_t& value)
{
    // The base is checked before the text is parsed with it, and a failure in either leaves value
    // unwritten. The number may exceed an int32_t, so it goes to VxModuleSetInteger at full width.
    if (int64_t number = 0; checkSourceBase(source) && parseInBase(operand, source, number))
        VxModuleSetInteger(value, number);
}

VX_EXPORT void VxMathEvalConvertFromBase10(int32_t operand, int32_t target, VxStringRef& value)
{
    if (checkDestinationBase(target))
        formatInBase(operand, target, value);
}

VX_EXPORT void VxMathEvalConvertBase(VxStringRef operand, int32_t source, int32_t target, VxStringRef& value)
{
    // Both bases are checked before parsing, source first, so a bad base is reported ahead of bad
    // text. The number stays in 64 bits between the steps, so a magnitude such as 4294967295
    // converts even though VxMathEvalConvertToBase10 has only an int32_t to put it in.
    if (int64_t number = 0;
        checkSourceBase(source) && checkDestinationBase(target) && parseInBase(operand, source, number))
        formatInBase(number, target, value);
}

namespace {

// Where an operation has both Real and Number forms, the Number form carries the third string and
// the Real form does not.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxMathEvalRealToPowerOfReal, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalNumberToPowerOfNumber, "Left, Right, Value", "PowOperator"),
    VX_FOREIGN(VxMathEvalBase10LogReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalBase10LogNumber, "Operand, Value", "Base10LogOperator"),
    VX_FOREIGN(VxMathEvalNaturalLogReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalNaturalLogNumber, "Operand, Value", "BaseELogOperator"),
    VX_FOREIGN(VxMathEvalExpReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalExpNumber, "Operand, Value", "ExpOperator"),
    VX_FOREIGN(VxMathEvalSinReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalSinNumber, "Operand, Value", "SinOperator"),
    VX_FOREIGN(VxMathEvalCosReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalCosNumber, "Operand, Value", "CosOperator"),
    VX_FOREIGN(VxMathEvalTanReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalTanNumber, "Operand, Value", "TanOperator"),
    VX_FOREIGN(VxMathEvalAsinReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalAsinNumber, "Operand, Value", "ArcsinOperator"),
    VX_FOREIGN(VxMathEvalAcosReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalAcosNumber, "Operand, Value", "ArccosOperator"),
    VX_FOREIGN(VxMathEvalAtanReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalAtanNumber, "Operand, Value", "ArctanOperator"),
    VX_FOREIGN(VxMathEvalAtan2Real, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalAtan2Number, "Left, Right, Value", "BinaryArctanOperator"),
    VX_FOREIGN(VxMathEvalAbsInteger, "Operand, Value"),
    VX_FOREIGN(VxMathEvalAbsReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalAbsNumber, "Operand, Value", "AbsOperator"),
    VX_FOREIGN(VxMathEvalTruncInteger, "Operand, Value"),
    VX_FOREIGN(VxMathEvalTruncReal, "Operand, Value"),
    VX_FOREIGN(VxMathEvalTruncNumber, "Operand, Value", "TruncOperator"),
    VX_FOREIGN(VxMathEvalMinInteger, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalMinReal, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalMinNumber, "Left, Right, Value", "MinOperator"),
    VX_FOREIGN(VxMathEvalMinList, "ValueList, Value", "MinListOperator"),
    VX_FOREIGN(VxMathEvalMaxInteger, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalMaxReal, "Left, Right, Value"),
    VX_FOREIGN(VxMathEvalMaxNumber, "Left, Right, Value", "MaxOperator"),
    VX_FOREIGN(VxMathEvalMaxList, "ValueList, Value", "MaxListOperator"),
    VX_FOREIGN(VxMathEvalRandomReal, "Value", "RandomNumber"),
    VX_FOREIGN(VxMathEvalConvertToBase10, "Operand, Source, Value", "BaseConvertFrom"),
    VX_FOREIGN(VxMathEvalConvertFromBase10, "Operand, Target, Value", "BaseConvertTo"),
    VX_FOREIGN(VxMathEvalConvertBase, "Operand, Source, Target, Value", "BaseConvert"),
};

// The operations that may also be written as function calls.
void defineHandlers(VxScriptModuleWriter& module)
{
    // Builds a handler that calls one operation and returns its output. The operation is named by
    // a string, which the compiler cannot check, so renaming a function means changing its name
    // below too.
    const auto define = [&](const char* name, const char* operation, const VxScriptModuleWriter::Parameters& operands) {
        module.handler(name, operands, "Number", [&](VxScriptCodeWriter& code) {
            VxScriptCodeWriter::Registers arguments;
            for (const auto& operand : operands)
                arguments.push_back(code[operand.name]);
            // The output register goes last because the operations take their output parameter
            // after the operands; tVar receives the result that is then returned.
            arguments.push_back(code.local("tVar", "Number"));
            code.call(operation, arguments);
            code.returnValue(code["tVar"]);
        });
    };
    const VxScriptModuleWriter::Parameters one{{"pOperand", "Number"}};
    // The order is y, then x, to match the left and right of VxMathEvalAtan2Number. Min and Max
    // share these names, though their operands have no such roles.
    const VxScriptModuleWriter::Parameters two{{"pY", "Number"}, {"pX", "Number"}};
    define("log10", "VxMathEvalBase10LogNumber", one);
    define("Ln", "VxMathEvalNaturalLogNumber", one);
    define("Exp", "VxMathEvalExpNumber", one);
    define("Sin", "VxMathEvalSinNumber", one);
    define("Cos", "VxMathEvalCosNumber", one);
    define("Tan", "VxMathEvalTanNumber", one);
    define("Asin", "VxMathEvalAsinNumber", one);
    define("Acos", "VxMathEvalAcosNumber", one);
    define("Atan", "VxMathEvalAtanNumber", one);
    define("atan2", "VxMathEvalAtan2Number", two);
    define("Min", "VxMathEvalMinNumber", two);
    define("Max", "VxMathEvalMaxNumber", two);
}

// Must succeed before any function here can throw a domain error; its result tells the caller
// whether the type was created.
bool initialize()
{
    return VxNamedErrorTypeInfoCreate(VxNAME("com.norvane.math.DomainError"), VxNAME("math"),
                                      VxSTR("mathematical function domain error"), domainErrorType);
}

// Ties the error type's lifetime to the module. The exchange clears domainErrorType as it is
// released, so no stale pointer remains and a later initialize can fill it again.
const VxBuiltinModuleRegistration
    kModule({.id = VxBuiltinModuleId::Math,
             .functions = kFunctions,
             .defineHandlers = defineHandlers,
             .initialize = initialize,
             .finalize = [] { VxValueRelease(std::exchange(domainErrorType, nullptr)); }});

} // namespace
