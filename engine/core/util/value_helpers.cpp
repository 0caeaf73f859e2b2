#include "engine/core/util/value_helpers.h"

#include "engine/core/util/number_text.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

bool VxUtilValueCopyAsString(VxValueRef value, VxOwnedString& text)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Number:
        return VxUtilFormatReal(VxNumberFetchAsReal(static_cast<VxNumberRef>(value)), {}, text);
    case VxValueTypeCode::String: return VxStringCopy(static_cast<VxStringRef>(value), text.out());
    case VxValueTypeCode::Data:
        return VxStringDecode(static_cast<VxDataRef>(value), VxStringEncoding::Native, text.out());
    case VxValueTypeCode::Boolean: text = VxRetained(value == kVxTrue ? kVxTrueString : kVxFalseString); return true;
    case VxValueTypeCode::Name: text = VxRetained(VxNameGetString(static_cast<VxNameRef>(value))); return true;
    default: text = VxRetained(kVxEmptyString); return true;
    }
}

bool VxUtilValueIsEmpty(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return true;
    case VxValueTypeCode::Name: return VxNameIsEmpty(static_cast<VxNameRef>(value));
    case VxValueTypeCode::String: return VxStringIsEmpty(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Data: return VxDataIsEmpty(static_cast<VxDataRef>(value));
    case VxValueTypeCode::Array: return VxArrayIsEmpty(static_cast<VxArrayRef>(value));
    case VxValueTypeCode::List: return VxListIsEmpty(static_cast<VxListRef>(value));
    default: return false;
    }
}

bool VxUtilStringFromTextSpan(VxTextSpan text, VxOwnedString& string)
{
    return VxStringCreateWithText(VxTextView(text), string.out());
}

bool VxUtilNameCreateWithTextSpan(VxTextSpan text, VxOwnedName& name)
{
    VxOwnedString string;
    return VxUtilStringFromTextSpan(text, string) && VxNameCreate(string, name.out());
}

VxNameRef VxUtilNameLookupCString(VxTextSpan text)
{
    return VxNameLookup(VxStringFromNative(text));
}

bool VxUtilNameIsEqualTo(VxNameRef first, VxNameRef second, VxStringOptions options)
{
    return options == VxStringOptions::CaselessNormalized ? VxNameIsEqualToCaseless(first, second) : first == second;
}

bool VxUtilNameIsEqualToCString(VxNameRef name, VxTextSpan text, VxStringOptions options)
{
    return VxStringIsEqualToCString(VxNameGetString(name), text, options);
}

bool VxUtilNameToInteger(VxNameRef name, int32_t& value)
{
    if (!VxNameIsIndex(name))
        return false;
    value = VxNameGetIndex(name);
    return true;
}

bool VxUtilNameMatchesObjectReference(VxNameRef reference, VxTextSpan typeName, VxNameRef objectName)
{
    if (objectName == nullptr || VxNameIsEmpty(objectName) || VxNameIsEmpty(reference))
        return false;
    if (VxNameIsEqualToCaseless(reference, objectName))
        return true;

    const VxStringRef text = VxNameGetString(reference);
    const VxTextView view = VxStringGetView(text);
    uint32_t opening = 0;
    while (opening < view.length() && view[opening] != '"')
        ++opening;

    const VxRange quoted{opening + 1, VxStringGetLength(VxNameGetString(objectName))};
    return quoted.end() < view.length() && view[quoted.end()] == '"' && opening >= typeName.size() &&
           VxStringSubstringIsEqualTo(text, quoted, VxNameGetString(objectName), VxStringOptions::CaselessNormalized) &&
           VxStringBeginsWithCString(text, typeName, VxStringOptions::CaselessNormalized);
}

bool VxUtilArrayIsSequence(VxArrayRef array)
{
    return !VxArrayIsEmpty(array) && VxArrayIsSequence(array);
}

bool VxUtilArrayIsContiguous(VxArrayRef array, int32_t& firstKey)
{
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        if (!key.isIndex())
            return false;
        lowest = std::min(lowest, key.index());
        highest = std::max(highest, key.index());
    }
    firstKey = lowest;
    return int64_t{highest} - lowest + 1 == VxArrayGetCount(array);
}

bool VxUtilArrayHasNestedArrays(VxArrayRef array)
{
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        if (VxUtilValueIsArray(element))
            return true;
    }
    return false;
}

namespace {

// Keys whose names are native text, and integers, go into one buffer that becomes the string at once. Nothing, having
// made nothing, at the first name of other text.
std::optional<bool> listNativeKeys(VxArrayRef array, char delimiter, VxOwnedString& keys)
{
    constexpr size_t kLikelyKeyLength = 8;
    std::string text;
    text.reserve(size_t{VxArrayGetCount(array)} * kLikelyKeyLength);
    VxArrayKey key;
    VxValueRef element;
    bool isFirst = true;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element); isFirst = false) {
        if (!isFirst)
            text.push_back(delimiter);
        if (key.name() == nullptr) {
            char digits[std::numeric_limits<int32_t>::digits10 + 2];
            text.append(digits, std::to_chars(std::begin(digits), std::end(digits), key.index()).ptr);
            continue;
        }
        const VxTextView name = VxStringGetView(VxNameGetString(key.name()));
        if (!name.isNative())
            return std::nullopt;
        text.append(name.nativeView());
    }
    if (text.size() > UINT32_MAX)
        return std::nullopt;
    return VxStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), keys.out());
}

} // namespace

bool VxUtilArrayListKeys(VxArrayRef array, char delimiter, VxOwnedString& keys)
{
    if (const std::optional<bool> listed = listNativeKeys(array, delimiter, keys))
        return *listed;
    VxOwnedList list;
    if (!VxListCreateMutable(delimiter, list.out()))
        return false;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        // A key's name is its text, which goes in as it is.
        if (!(key.name() != nullptr ? VxListAppend(list, VxNameGetString(key.name()))
                                    : VxUtilListAppendInteger(list, key.index())))
            return false;
    }
    return VxListCopyAsString(list, keys.out());
}

bool VxUtilListAppendInteger(VxListRef list, int64_t value)
{
    char digits[std::numeric_limits<int64_t>::digits10 + 2];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return VxListAppendNativeChars(list, reinterpret_cast<const uint8_t*>(digits), uint32_t(end - digits));
}
