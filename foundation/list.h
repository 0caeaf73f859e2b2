// String lists: builders of delimited text. Elements are appended one by one and cannot be read back;
// the joined text is taken at the end.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct __VxList : VxValueHeader {
    VxStringRef delimiter;
    VxStringRef text; // null until the first element
};

extern VxListRef kVxEmptyList;

[[nodiscard]] bool VxListCreateMutable(char delimiter, VxListRef& list);
[[nodiscard]] bool VxListCreateMutableWithDelimiter(VxStringRef delimiter, VxListRef& list);

// Strings, names, booleans and string lists give their text, any other value its description.
[[nodiscard]] bool VxListAppend(VxListRef list, VxValueRef element);
[[nodiscard]] bool VxListAppendNativeChars(VxListRef list, const uint8_t* chars, uint32_t count);
[[nodiscard]] bool VxListAppendCString(VxListRef list, const char* nativeText);
[[nodiscard]] bool VxListAppendFormat(VxListRef list, const char* format, ...);
[[nodiscard]] bool VxListAppendSubstring(VxListRef list, VxStringRef string, VxRange range);

// An empty element is an element.
inline bool VxListIsEmpty(VxListRef list)
{
    return list->text == nullptr;
}

[[nodiscard]] bool VxListCopyAsString(VxListRef list, VxStringRef& text);
[[nodiscard]] bool VxListCopyAsStringAndRelease(VxListRef list, VxStringRef& text);
[[nodiscard]] bool VxListCopy(VxListRef list, VxListRef& copy);
[[nodiscard]] bool VxListCopyAndRelease(VxListRef list, VxListRef& copy);
