// com.norvane.logic.

#include "vm/modules/support.h"

// Negates and compares booleans and converts them to and from text, with the Exec functions doing
// the conversions and the matching Eval functions passing the results on through an output
// parameter.
VX_EXPORT void VxLogicEvalNot(bool operand, bool& value)
{
    value = !operand;
}

VX_EXPORT void VxLogicEvalIsEqualTo(bool left, bool right, bool& value)
{
    value = left == right;
}

VX_EXPORT void VxLogicEvalIsNotEqualTo(bool left, bool right, bool& value)
{
    value = left != right;
}

VX_EXPORT VxStringRef VxLogicExecFormatBoolAsString(bool target)
{
    // Both strings are shared constants, so the caller gets a reference of its own.
    return VxValueRetain(target ? kVxTrueString : kVxFalseString);
}

VX_EXPORT void VxLogicEvalBoolFormattedAsString(bool target, VxStringRef& value)
{
    value = VxLogicExecFormatBoolAsString(target);
}

// Text that matches neither constant gives null and throws nothing, so callers must test for null.
// The comparison ignores case but does no trimming here.
VX_EXPORT VxBooleanRef VxLogicExecParseStringAsBool(VxStringRef target)
{
    if (VxStringIsEqualTo(target, kVxTrueString, VxStringOptions::CaselessNormalized))
        return VxValueRetain(kVxTrue);
    if (VxStringIsEqualTo(target, kVxFalseString, VxStringOptions::CaselessNormalized))
        return VxValueRetain(kVxFalse);
    return nullptr;
}

VX_EXPORT void VxLogicEvalStringParsedAsBool(VxStringRef target, VxBooleanRef& value)
{
    // The reference returned passes straight to value, so no second retain is needed; value
    // becomes null for unparsable text, hence its optional mark in kFunctions.
    value = VxLogicExecParseStringAsBool(target);
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxLogicEvalNot, "Operand, Value", "LogicNot"),
    VX_FOREIGN(VxLogicEvalIsEqualTo, "Left, Right, Value", "BooleanIsEqualToBoolean"),
    VX_FOREIGN(VxLogicEvalIsNotEqualTo, "Left, Right, Value", "BooleanIsNotEqualToBoolean"),
    VX_FOREIGN(VxLogicExecFormatBoolAsString, "Target", "FormatBooleanAsString"),
    VX_FOREIGN(VxLogicEvalBoolFormattedAsString, "Target, Value", "BooleanFormattedAsString"),
    VX_FOREIGN(VxLogicExecParseStringAsBool, "Target, returns optional", "ParseStringAsBoolean"),
    VX_FOREIGN(VxLogicEvalStringParsedAsBool, "Target, optional Value", "StringParsedAsBoolean"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Logic, .functions = kFunctions});

} // namespace
