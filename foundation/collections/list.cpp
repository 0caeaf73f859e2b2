/*
 * Builds delimited text one element at a time, so a list is a single growing string and not a row
 * of values. The append functions turn what they are given into text and go through beginElement,
 * which puts the delimiter in front of each element but the first. A null text stands for a list
 * with no elements yet, which differs from one whose only element is empty.
 */
#include "foundation/list.h"

#include <cstdarg>

#include "foundation/core/kinds.h"
#include "foundation/string.h"

VxListRef kVxEmptyList;

namespace {

// Leaves the text mutable and ready for the next element.
bool beginElement(VxListRef list)
{
    // An empty element still creates the text, so adding "" and then "a" with a comma as delimiter
    // gives ",a".
    if (list->text == nullptr)
        return VxStringCreateMutable(0, list->text);
    // The text that VxListCopy stores need not be mutable, so this is checked on each append.
    if (!VxStringIsMutable(list->text) && !VxStringMutableCopyAndRelease(list->text, list->text))
        return false;
    return VxStringAppend(list->text, list->delimiter);
}

bool appendText(VxListRef list, VxTextView text)
{
    return beginElement(list) && VxStringAppendText(list->text, text);
}

bool copyElementText(VxValueRef element, VxStringRef& text)
{
    if (VxValueGetTypeCode(element) == VxValueTypeCode::List)
        return VxListCopyAsString(static_cast<VxListRef>(element), text);
    // Names and booleans describe themselves by their plain text.
    return VxValueCopyDescription(element, text);
}

} // namespace

bool VxListCreateMutable(char delimiter, VxListRef& list)
{
    VxOwnedString text;
    return VxStringCreateWithNativeChars(&delimiter, 1, text.out()) && VxListCreateMutableWithDelimiter(text, list);
}

bool VxListCreateMutableWithDelimiter(VxStringRef delimiter, VxListRef& list)
{
    if (!VxValueAllocate(VxValueTypeCode::List, list))
        return false;
    list->delimiter = VxValueRetain(delimiter);
    return true;
}

bool VxListAppend(VxListRef list, VxValueRef element)
{
    if (VxValueGetTypeCode(element) == VxValueTypeCode::String)
        return beginElement(list) && VxStringAppend(list->text, static_cast<VxStringRef>(element));
    // The element's text is complete before the list is touched, so a failed conversion leaves the
    // list as it was. The inner call gets a string and takes the branch above.
    VxOwnedString text;
    return copyElementText(element, text.out()) && VxListAppend(list, text);
}

bool VxListAppendNativeChars(VxListRef list, const uint8_t* chars, uint32_t count)
{
    return appendText(list, {chars, count});
}

bool VxListAppendCString(VxListRef list, const char* nativeText)
{
    return appendText(list, VxTextView(std::string_view(nativeText)));
}

bool VxListAppendFormat(VxListRef list, const char* format, ...)
{
    VxOwnedString text;
    va_list arguments;
    va_start(arguments, format);
    const bool formatted = VxStringFormatV(text.out(), format, arguments);
    va_end(arguments);
    return formatted && VxListAppend(list, text);
}

bool VxListAppendSubstring(VxListRef list, VxStringRef string, VxRange range)
{
    return beginElement(list) && VxStringAppendSubstring(list->text, string, range);
}

VxStringRef VxListGetText(VxListRef list)
{
    return list->text != nullptr ? list->text : kVxEmptyString;
}

bool VxListCopyAsString(VxListRef list, VxStringRef& text)
{
    return VxStringCopy(VxListGetText(list), text);
}

bool VxListCopyAsStringAndRelease(VxListRef list, VxStringRef& text)
{
    return VxValueReleaseIfCopied(VxListCopyAsString(list, text), list);
}

bool VxListCopy(VxListRef list, VxListRef& copy)
{
    VxOwnedString text;
    // A null text stays null in the copy; otherwise the copy's first new element would get a
    // delimiter in front.
    if ((list->text != nullptr && !VxStringCopy(list->text, text.out())) ||
        !VxListCreateMutableWithDelimiter(list->delimiter, copy))
        return false;
    copy->text = text.take();
    return true;
}

bool VxListCopyAndRelease(VxListRef list, VxListRef& copy)
{
    if (!VxValueHasOneHolder(list))
        return VxValueReleaseIfCopied(VxListCopy(list, copy), list);
    // With no other holder the list itself is handed over, and nothing is copied.
    copy = list;
    return true;
}

void VxListDestroy(VxListRef list)
{
    VxValueRelease(list->delimiter);
    VxValueRelease(list->text);
}

bool VxListModuleInitialize()
{
    return VxListCreateMutableWithDelimiter(kVxLineEndString, kVxEmptyList);
}

void VxListModuleFinalize()
{
    VxValueReleaseAndClear(kVxEmptyList);
}
