// com.norvane.type: what kind of value something is.

#include "vm/modules/support.h"

namespace {

// Answers questions about a value's kind, about whether it is empty and about whether it is there
// at all. Two notions must be kept apart: a null pointer is nothing, or undefined, while emptiness
// belongs to names, strings, data, arrays and lists. The kind and emptiness tests put kVxNull in
// place of a null pointer before asking for a type code. Nothing is therefore not empty, and
// neither is a number such as 0.
bool isEmpty(VxValueRef value)
{
    switch (VxValueGetTypeCode(VxModuleValueOrNull(value))) {
    case VxValueTypeCode::Name: return VxNameIsEmpty(static_cast<VxNameRef>(value));
    case VxValueTypeCode::String: return VxStringIsEmpty(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Data: return VxDataIsEmpty(static_cast<VxDataRef>(value));
    case VxValueTypeCode::Array: return VxArrayIsEmpty(static_cast<VxArrayRef>(value));
    case VxValueTypeCode::ProperList: return VxProperListIsEmpty(static_cast<VxProperListRef>(value));
    default: return false;
    }
}

// Takes a null pointer too: kVxNull stands in for it, so nothing is not a number, string or any
// other kind asked for below.
bool isOfKind(VxValueRef value, VxValueTypeCode code)
{
    return VxValueGetTypeCode(VxModuleValueOrNull(value)) == code;
}

} // namespace

VX_EXPORT void VxTypeEvalIsEmpty(VxValueRef target, bool& value)
{
    value = isEmpty(target);
}

VX_EXPORT void VxTypeEvalIsNotEmpty(VxValueRef target, bool& value)
{
    // The exact opposite of VxTypeEvalIsEmpty, so it is true for values that cannot be empty, and
    // for nothing as well.
    value = !isEmpty(target);
}

VX_EXPORT void VxTypeEvalIsDefined(VxValueRef target, bool& value)
{
    // Looks at the pointer alone. An empty string is defined, and so is a value that is kVxNull
    // itself.
    value = target != nullptr;
}

VX_EXPORT void VxTypeEvalIsNotDefined(VxValueRef target, bool& value)
{
    value = target == nullptr;
}

VX_EXPORT void VxTypeEvalIsABoolean(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::Boolean);
}

VX_EXPORT void VxTypeEvalIsANumber(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::Number);
}

VX_EXPORT void VxTypeEvalIsAString(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::String);
}

VX_EXPORT void VxTypeEvalIsAData(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::Data);
}

VX_EXPORT void VxTypeEvalIsAnArray(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::Array);
}

VX_EXPORT void VxTypeEvalIsAList(VxValueRef target, bool& value)
{
    value = isOfKind(target, VxValueTypeCode::ProperList);
}

// The right operand is declared as nothing in the table, so it carries no information and stays
// unnamed. Only the left one can decide the answer.
VX_EXPORT void VxNothingEvalIsEqualToNothing(VxValueRef left, VxValueRef, bool& value)
{
    value = left == nullptr;
}

// The mirror image, for when nothing stands on the left and the right operand decides.
VX_EXPORT void VxNothingEvalIsNothingEqualTo(VxValueRef, VxValueRef right, bool& value)
{
    value = right == nullptr;
}

VX_EXPORT void VxNothingEvalIsNotEqualToNothing(VxValueRef left, VxValueRef, bool& value)
{
    value = left != nullptr;
}

VX_EXPORT void VxNothingEvalIsNothingNotEqualTo(VxValueRef, VxValueRef right, bool& value)
{
    value = right != nullptr;
}

namespace {

// Targets are marked optional so that nothing can be passed in, which is what the null checks
// above rely on. One entry may carry two names with a space between them, as IsDefined and
// IsNotUndefined do.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxTypeEvalIsEmpty, "optional Target, Value", "IsEmpty"),
    VX_FOREIGN(VxTypeEvalIsNotEmpty, "optional Target, Value", "IsNotEmpty"),
    VX_FOREIGN(VxTypeEvalIsDefined, "optional Target, Value", "IsDefined IsNotUndefined"),
    VX_FOREIGN(VxTypeEvalIsNotDefined, "optional Target, Value", "IsNotDefined IsUndefined"),
    VX_FOREIGN(VxTypeEvalIsABoolean, "optional Target, Value", "IsABoolean"),
    VX_FOREIGN(VxTypeEvalIsANumber, "optional Target, Value", "IsANumber"),
    VX_FOREIGN(VxTypeEvalIsAString, "optional Target, Value", "IsAString"),
    VX_FOREIGN(VxTypeEvalIsAData, "optional Target, Value", "IsAData"),
    VX_FOREIGN(VxTypeEvalIsAnArray, "optional Target, Value", "IsAnArray"),
    VX_FOREIGN(VxTypeEvalIsAList, "optional Target, Value", "IsAList"),
    VX_FOREIGN(VxNothingEvalIsEqualToNothing, "optional Left, Right as nothing, Value", "NothingIsNothing"),
    VX_FOREIGN(VxNothingEvalIsNothingEqualTo, "Left as nothing, optional Right, Value"),
    VX_FOREIGN(VxNothingEvalIsNotEqualToNothing, "optional Left, Right as nothing, Value", "NothingIsNotNothing"),
    VX_FOREIGN(VxNothingEvalIsNothingNotEqualTo, "Left as nothing, optional Right, Value"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Type, .functions = kFunctions});

} // namespace
