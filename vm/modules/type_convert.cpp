// com.norvane.typeconvert: between delimited text and lists.

#include "vm/modules/support.h"

// Splits text into a list at a delimiter and joins a list of strings back into text. Both
// functions return their result directly, not through an out parameter, and return null on
// failure.
VX_EXPORT VxProperListRef VxTypeConvertExecSplitStringByDelimiter(VxStringRef target, VxStringRef delimiter)
{
    VxProperListRef pieces;
    // The pieces are uninitialised until the split succeeds, so they are read only in that case.
    return VxStringSplitByDelimiter(target, delimiter, VxStringOptions::Exact, pieces) ? pieces : nullptr;
}

VX_EXPORT VxStringRef VxTypeConvertExecCombineListWithDelimiter(VxProperListRef target, VxStringRef delimiter)
{
    // Captures nothing, so that it can be passed as a plain function pointer; the list being built
    // travels as the context. An element that is not a string makes the whole join fail.
    const auto append = [](void* joined, VxValueRef element) {
        return VxValueGetTypeCode(element) == VxValueTypeCode::String
                   ? VxListAppend(static_cast<VxListRef>(joined), element)
                   : VxErrorThrowGeneric(VxSTR("cannot combine list with non-string elements"));
    };
    VxOwnedList joined;
    VxStringRef text;
    // Each step needs the one before it, and the text is set only by the last. For "a" and "b"
    // with the delimiter "," the result is "a,b".
    const bool succeeded = VxListCreateMutableWithDelimiter(delimiter, joined.out()) &&
                           VxProperListApply(target, append, joined.get()) && VxListCopyAsString(joined, text);
    return succeeded ? text : nullptr;
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxTypeConvertExecSplitStringByDelimiter, "Target, Delimiter", "StringSplitBy"),
    VX_FOREIGN(VxTypeConvertExecCombineListWithDelimiter, "Target, Delimiter", "CombineListWith"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::TypeConvert,
                                           .dependencies = {VxBuiltinModuleId::Builtin},
                                           .functions = kFunctions});

} // namespace
