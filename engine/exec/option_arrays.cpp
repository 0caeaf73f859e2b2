// Reads the elements of arrays that carry the options of a command.

#include "engine/exec/context.h"
#include "engine/system/files.h"
#include "foundation/array.h"
#include "foundation/string.h"

namespace {

using Context = VxExecutionContext;

template<typename Result>
bool fetch(const Context& context, bool (VxValueContext::*convert)(VxValueRef, Result&) const, VxArrayRef array,
           bool caseSensitive, VxNameRef key, Result& result)
{
    const VxValueRef element = VxArrayFindValue(array, caseSensitive, key);
    return element != nullptr && (context.*convert)(element, result);
}

// Gives the default when the key is missing.
template<typename Result>
bool takesDefault(VxArrayRef array, bool caseSensitive, VxNameRef key, Result fallback, Result& result)
{
    if (VxArrayFindValue(array, caseSensitive, key) != nullptr)
        return false;
    result = std::move(fallback);
    return true;
}

} // namespace

bool VxExecutionContext::fetchArrayElementAsBoolean(VxArrayRef array, bool caseSensitive, VxNameRef key, bool& result)
{
    return fetch(*this, &Context::convertToBool, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsString(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                   VxOwnedString& result)
{
    return fetch(*this, &Context::convertToString, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsNumber(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                   VxOwnedNumber& result)
{
    return fetch(*this, &Context::convertToNumber, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsInteger(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                    int32_t& result)
{
    return fetch(*this, &Context::convertToInteger, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsUnsignedInteger(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                            uint32_t& result)
{
    return fetch(*this, &Context::convertToUnsignedInteger, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsReal(VxArrayRef array, bool caseSensitive, VxNameRef key, double& result)
{
    return fetch(*this, &Context::convertToReal, array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchArrayElementAsArray(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                  VxOwnedArray& result)
{
    const VxValueRef element = VxArrayFindValue(array, caseSensitive, key);
    return element != nullptr && convertToArray(element, result);
}

bool VxExecutionContext::fetchArrayElementAsStringList(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                       VxOwnedArray& result)
{
    VxOwnedString text;
    return fetchArrayElementAsString(array, caseSensitive, key, text) &&
           VxStringSplit(text, kVxLineEndString, nullptr, VxStringOptions::Exact, result.out());
}

bool VxExecutionContext::fetchArrayElementAsPath(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                 VxOwnedString& result)
{
    VxOwnedString path;
    return fetchArrayElementAsString(array, caseSensitive, key, path) && VxSystemResolvePath(path, result);
}

bool VxExecutionContext::fetchArrayElementAsPathList(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                     VxOwnedArray& result)
{
    VxOwnedArray lines;
    VxOwnedArray paths;
    if (!fetchArrayElementAsStringList(array, caseSensitive, key, lines) || !VxArrayCreateMutable(paths.out()))
        return false;
    for (int32_t number = 1; const VxValueRef line = VxArrayFindValue(lines, false, VxArrayKey(number)); ++number) {
        VxOwnedString path;
        if (!VxSystemResolvePath(static_cast<VxStringRef>(line), path) ||
            !VxArrayStoreValueAtIndex(paths, number, path))
            return false;
    }
    return VxArrayCopy(paths, result.out());
}

bool VxExecutionContext::fetchArrayElementAsEnum(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                 const VxExecEnumTypeInfo& type, int32_t& result)
{
    const VxValueRef element = VxArrayFindValue(array, caseSensitive, key);
    return element != nullptr && parseEnumValue(VxExecValue(VxRetained(element)), type, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsBoolean(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                            bool& result)
{
    return takesDefault(array, caseSensitive, key, false, result) ||
           fetchArrayElementAsBoolean(array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsString(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                           VxOwnedString& result)
{
    return takesDefault(array, caseSensitive, key, VxRetained(kVxEmptyString), result) ||
           fetchArrayElementAsString(array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsStringList(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                               VxOwnedArray& result)
{
    return takesDefault(array, caseSensitive, key, VxRetained(kVxEmptyArray), result) ||
           fetchArrayElementAsStringList(array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsPath(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                         VxOwnedString& result)
{
    return takesDefault(array, caseSensitive, key, VxRetained(kVxEmptyString), result) ||
           fetchArrayElementAsPath(array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsPathList(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                             VxOwnedArray& result)
{
    return takesDefault(array, caseSensitive, key, VxRetained(kVxEmptyArray), result) ||
           fetchArrayElementAsPathList(array, caseSensitive, key, result);
}

bool VxExecutionContext::fetchOptionalArrayElementAsArray(VxArrayRef array, bool caseSensitive, VxNameRef key,
                                                          VxOwnedArray& result)
{
    return takesDefault(array, caseSensitive, key, VxRetained(kVxEmptyArray), result) ||
           fetchArrayElementAsArray(array, caseSensitive, key, result);
}
