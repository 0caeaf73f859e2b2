// Reading, comparing and searching proper lists.

#include <algorithm>

#include "foundation/core/kinds.h"
#include "foundation/list.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"

namespace {

using Elements = std::span<const VxValueRef>;

Elements elementsIn(VxProperListRef list, uint32_t start, uint32_t count)
{
    const VxRange range = VxRange{start, count}.clampedTo(list->length);
    return VxProperListGetElements(list).subspan(range.offset, range.length);
}

bool areEqual(Elements left, Elements right)
{
    return std::ranges::equal(left, right, VxValueIsEqualTo);
}

enum class Occurrence { First, Last };

bool findRun(Elements elements, Elements needle, Occurrence occurrence, uint32_t& offset)
{
    if (needle.empty() || needle.size() > elements.size())
        return false;
    const size_t last = elements.size() - needle.size();
    for (size_t step = 0; step <= last; ++step) {
        const size_t position = occurrence == Occurrence::First ? step : last - step;
        if (areEqual(needle, elements.subspan(position, needle.size()))) {
            offset = static_cast<uint32_t>(position);
            return true;
        }
    }
    return false;
}

} // namespace

VxValueRef VxProperListFetchElementAtIndex(VxProperListRef list, uint32_t index)
{
    return index < list->length ? list->elements[index] : kVxNull;
}

VxValueRef VxProperListFetchHead(VxProperListRef list)
{
    return VxProperListFetchElementAtIndex(list, 0);
}

VxValueRef VxProperListFetchTail(VxProperListRef list)
{
    return VxProperListFetchElementAtIndex(list, list->length - 1);
}

bool VxProperListIterate(VxProperListRef list, uint32_t& cursor, VxValueRef& element)
{
    if (cursor >= list->length)
        return false;
    element = list->elements[cursor++];
    return true;
}

bool VxProperListApply(VxProperListRef list, VxProperListApplyCallback callback, void* context)
{
    VxValueRef element;
    for (uint32_t cursor = 0; VxProperListIterate(list, cursor, element);) {
        if (!callback(context, element))
            return false;
    }
    return true;
}

bool VxProperListMap(VxProperListRef list, VxProperListMapCallback callback, VxProperListRef& mapped, void* context)
{
    VxOwnedProperList results;
    if (!VxProperListCreateMutable(results.out()))
        return false;
    VxValueRef element;
    for (uint32_t cursor = 0; VxProperListIterate(list, cursor, element);) {
        VxOwnedValue result;
        if (!callback(context, element, result.out()) || !VxProperListPushElementOntoBack(results, result))
            return false;
    }
    return VxProperListCopy(results, mapped);
}

bool VxProperListIsListOfType(VxProperListRef list, VxValueTypeCode code)
{
    return std::ranges::all_of(VxProperListGetElements(list),
                               [&](VxValueRef element) { return VxValueGetTypeCode(element) == code; });
}

bool VxProperListIsHomogeneous(VxProperListRef list, VxValueTypeCode& code)
{
    const VxValueTypeCode headCode = VxValueGetTypeCode(VxProperListFetchHead(list));
    if (!VxProperListIsListOfType(list, headCode))
        return false;
    code = headCode;
    return true;
}

bool VxProperListIsEqualTo(VxProperListRef left, VxProperListRef right)
{
    return areEqual(VxProperListGetElements(left), VxProperListGetElements(right));
}

bool VxProperListBeginsWithList(VxProperListRef list, VxProperListRef part)
{
    return areEqual(elementsIn(list, 0, part->length), VxProperListGetElements(part));
}

bool VxProperListEndsWithList(VxProperListRef list, VxProperListRef part)
{
    return part->length <= list->length &&
           areEqual(VxProperListGetElements(list).last(part->length), VxProperListGetElements(part));
}

bool VxProperListFirstIndexOfElement(VxProperListRef list, VxValueRef needle, uint32_t start, uint32_t& offset)
{
    return VxProperListFirstIndexOfElementInRange(list, needle, start, UINT32_MAX, offset);
}

bool VxProperListFirstIndexOfElementInRange(VxProperListRef list, VxValueRef needle, uint32_t start, uint32_t count,
                                            uint32_t& offset)
{
    return findRun(elementsIn(list, start, count), {&needle, 1}, Occurrence::First, offset);
}

bool VxProperListLastIndexOfElementInRange(VxProperListRef list, VxValueRef needle, uint32_t start, uint32_t count,
                                           uint32_t& offset)
{
    return findRun(elementsIn(list, start, count), {&needle, 1}, Occurrence::Last, offset);
}

bool VxProperListFirstOffsetOfList(VxProperListRef list, VxProperListRef needle, uint32_t start, uint32_t& offset)
{
    return VxProperListFirstOffsetOfListInRange(list, needle, start, UINT32_MAX, offset);
}

bool VxProperListFirstOffsetOfListInRange(VxProperListRef list, VxProperListRef needle, uint32_t start, uint32_t count,
                                          uint32_t& offset)
{
    return findRun(elementsIn(list, start, count), VxProperListGetElements(needle), Occurrence::First, offset);
}

bool VxProperListLastOffsetOfListInRange(VxProperListRef list, VxProperListRef needle, uint32_t start, uint32_t count,
                                         uint32_t& offset)
{
    return findRun(elementsIn(list, start, count), VxProperListGetElements(needle), Occurrence::Last, offset);
}

bool VxProperListCopyDescription(VxProperListRef list, VxStringRef& description)
{
    VxOwnedList texts;
    if (!VxListCreateMutableWithDelimiter(VxSTR(", "), texts.out()))
        return false;
    for (const VxValueRef element : VxProperListGetElements(list)) {
        VxOwnedString text;
        if (!VxValueCopyDescription(element, text.out()) || !VxListAppend(texts, text))
            return false;
    }
    return VxStringFormat(description, "[%@]", VxListGetText(texts));
}
