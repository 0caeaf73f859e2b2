// com.norvane.string: strings as a whole. They are always compared exactly.

#include "foundation/unicode/locale.h"
#include "vm/modules/support.h"

// Joins, replaces, recases and compares whole strings for scripts. The functions with an in-out
// target, and the case conversions, work through VxModuleEdit, which thaws the string, changes it
// and freezes it again. The concatenations create a new string instead. Results are references
// that the caller owns, so a shared constant such as the empty string is retained before it is
// handed out.
VX_EXPORT void VxStringExecPutStringBefore(VxStringRef source, VxStringRef& target)
{
    // An unset target counts as empty, so putting "ab" before nothing gives "ab". The constant is
    // retained because VxModuleEdit releases the reference it is given when it makes the editable
    // copy.
    if (target == nullptr)
        target = VxValueRetain(kVxEmptyString);
    // The source goes in front: "ab" put before "cd" gives "abcd".
    VxModuleEdit(target, [&](VxStringRef string) { return VxStringPrepend(string, source); });
}

VX_EXPORT void VxStringExecPutStringAfter(VxStringRef source, VxStringRef& target)
{
    // The same treatment of an unset target as in VxStringExecPutStringBefore, and the same need
    // for a reference to give up.
    if (target == nullptr)
        target = VxValueRetain(kVxEmptyString);
    // The unit test module also builds its output lines through this function, by its exported
    // name.
    VxModuleEdit(target, [&](VxStringRef string) { return VxStringAppend(string, source); });
}

VX_EXPORT void VxStringExecReplace(VxStringRef pattern, VxStringRef replacement, VxStringRef& target)
{
    // Unlike the two functions above, this one gives an unset target no default, so the target
    // must already hold a string.
    VxModuleEdit(target, [&](VxStringRef string) {
        return VxStringFindAndReplace(string, pattern, replacement, VxStringOptions::Exact);
    });
}

VX_EXPORT void VxStringEvalConcatenate(VxStringRef left, VxStringRef right, VxStringRef& result)
{
    VxModuleFinish(VxStringCreateWithStrings(result, left, right));
}

VX_EXPORT void VxStringEvalConcatenateWithSpace(VxStringRef left, VxStringRef right, VxStringRef& result)
{
    // The separator goes between the two strings whatever they contain: "#" and "a" give "# a",
    // and an empty right side leaves the space at the end.
    VxModuleFinish(VxStringCreateWithStringsAndSeparator(result, u' ', left, right));
}

VX_EXPORT void VxStringEvalLowercaseOf(VxStringRef source, VxStringRef& result)
{
    // The extra reference means that the string now has a second holder, so VxModuleEdit works on
    // a copy and the source keeps its case. Without the retain, the edit would use up the caller's
    // own reference.
    result = VxValueRetain(source);
    VxModuleEdit(result, [](VxStringRef string) { return VxStringLowercase(string, kVxBasicLocale); });
}

VX_EXPORT void VxStringEvalUppercaseOf(VxStringRef source, VxStringRef& result)
{
    // Retained for the same reason as in VxStringEvalLowercaseOf: the source must come through
    // unchanged.
    result = VxValueRetain(source);
    VxModuleEdit(result, [](VxStringRef string) { return VxStringUppercase(string, kVxBasicLocale); });
}

VX_EXPORT void VxStringEvalIsEqualTo(VxStringRef left, VxStringRef right, bool& result)
{
    result = VxStringIsEqualTo(left, right, VxStringOptions::Exact);
}

VX_EXPORT void VxStringEvalIsNotEqualTo(VxStringRef left, VxStringRef right, bool& result)
{
    result = !VxStringIsEqualTo(left, right, VxStringOptions::Exact);
}

VX_EXPORT void VxStringEvalIsLessThan(VxStringRef left, VxStringRef right, bool& result)
{
    // Only the sign of the comparison is used, so equal strings are neither less nor greater.
    result = VxStringCompareTo(left, right, VxStringOptions::Exact) < 0;
}

VX_EXPORT void VxStringEvalIsGreaterThan(VxStringRef left, VxStringRef right, bool& result)
{
    result = VxStringCompareTo(left, right, VxStringOptions::Exact) > 0;
}

VX_EXPORT void VxStringEvalEmpty(VxStringRef& value)
{
    // The caller will release its result, so the shared constant needs a reference of its own for
    // it.
    value = VxValueRetain(kVxEmptyString);
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxStringExecPutStringBefore, "Source, inout Target", "PutStringBefore"),
    VX_FOREIGN(VxStringExecPutStringAfter, "Source, inout Target", "PutStringAfter"),
    VX_FOREIGN(VxStringExecReplace, "Pattern, Replacement, inout Target", "ReplaceString"),
    VX_FOREIGN(VxStringEvalConcatenate, "Left, Right, Result", "ConcatenateStrings"),
    VX_FOREIGN(VxStringEvalConcatenateWithSpace, "Left, Right, Result", "ConcatenateStringsWithSpace"),
    VX_FOREIGN(VxStringEvalLowercaseOf, "Source, Result", "LowercaseString"),
    VX_FOREIGN(VxStringEvalUppercaseOf, "Source, Result", "UppercaseString"),
    VX_FOREIGN(VxStringEvalIsEqualTo, "Source, Prefix, Result", "StringIsString"),
    VX_FOREIGN(VxStringEvalIsNotEqualTo, "Source, Prefix, Result", "StringIsNotString"),
    VX_FOREIGN(VxStringEvalIsLessThan, "Source, Prefix, Result", "StringIsLessThanString"),
    VX_FOREIGN(VxStringEvalIsGreaterThan, "Source, Prefix, Result", "StringIsGreaterThanString"),
    VX_FOREIGN(VxStringEvalEmpty, "Value", "EmptyString"),
    VX_ABSENT(VxStringEvalBeginsWith, void(VxStringRef, VxStringRef, bool&), "Source, Needle, Result"),
    VX_ABSENT(VxStringEvalEndsWith, void(VxStringRef, VxStringRef, bool&), "Source, Needle, Result"),
    VX_ABSENT(VxStringEvalContainsChars, void(VxStringRef, VxStringRef, bool&), "Source, Needle, Result"),
    VX_ABSENT(VxStringEvalOffset, void(VxStringRef, VxStringRef, uint32_t&), "Needle, Source, Result"),
    VX_ABSENT(VxStringEvalLastOffset, void(VxStringRef, VxStringRef, uint32_t&), "Needle, Source, Result"),
    VX_ABSENT(VxStringEvalOffsetAfter, void(VxStringRef, uint32_t, VxStringRef, uint32_t&),
              "Needle, Index, Source, Result"),
    VX_ABSENT(VxStringEvalLastOffsetBefore, void(VxStringRef, uint32_t, VxStringRef, uint32_t&),
              "Needle, Index, Source, Result"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::String, .functions = kFunctions});

} // namespace
