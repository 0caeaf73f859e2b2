// Proper lists: ordered sequences of values, copied on write like arrays. Every element of an
// immutable list is immutable. Searches and sublists clamp their ranges; changes need a mutable list
// and positions that lie within it. Fetched elements are borrowed.
#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <span>

struct __VxProperList : VxValueHeader {
    static constexpr uint32_t kIsMutable = 1 << 0;

    VxValueRef* elements;   // borrowed from `source` when there is one
    VxProperListRef source; // the immutable list that an indirect one shares
    uint32_t length;
    uint32_t capacity;    // counted from `elements`
    uint32_t headRoom;    // free slots before `elements`, so that both ends are cheap to change
    uint32_t frozenCount; // so many elements at the front are known to be immutable
};

extern VxProperListRef kVxEmptyProperList;

[[nodiscard]] bool VxProperListCreate(const VxValueRef* values, uint32_t count, VxProperListRef& list);
[[nodiscard]] bool VxProperListCreateMutable(VxProperListRef& list);
// On success the list owns the references and the vector, which must come from memory.h.
[[nodiscard]] bool VxProperListCreateAndRelease(VxValueRef* values, uint32_t count, VxProperListRef& list);

[[nodiscard]] bool VxProperListCopy(VxProperListRef list, VxProperListRef& copy);
[[nodiscard]] bool VxProperListCopyAndRelease(VxProperListRef list, VxProperListRef& copy);
[[nodiscard]] bool VxProperListMutableCopy(VxProperListRef list, VxProperListRef& copy);
[[nodiscard]] bool VxProperListMutableCopyAndRelease(VxProperListRef list, VxProperListRef& copy);
[[nodiscard]] bool VxProperListCopySublist(VxProperListRef list, uint32_t start, uint32_t count,
                                           VxProperListRef& sublist);

inline bool VxProperListIsMutable(VxProperListRef list)
{
    return (list->flags & __VxProperList::kIsMutable) != 0;
}

inline uint32_t VxProperListGetLength(VxProperListRef list)
{
    return list->length;
}

inline bool VxProperListIsEmpty(VxProperListRef list)
{
    return list->length == 0;
}

// Good until the list is next changed.
inline std::span<const VxValueRef> VxProperListGetElements(VxProperListRef list)
{
    return {list->elements, list->length};
}

// These give kVxNull when there is no such element.
VxValueRef VxProperListFetchElementAtIndex(VxProperListRef list, uint32_t index);
VxValueRef VxProperListFetchHead(VxProperListRef list);
VxValueRef VxProperListFetchTail(VxProperListRef list);

// The cursor starts at 0.
[[nodiscard]] bool VxProperListIterate(VxProperListRef list, uint32_t& cursor, VxValueRef& element);

using VxProperListApplyCallback = bool (*)(void* context, VxValueRef element);
// The new list takes over the reference in `mapped`.
using VxProperListMapCallback = bool (*)(void* context, VxValueRef element, VxValueRef& mapped);
[[nodiscard]] bool VxProperListApply(VxProperListRef list, VxProperListApplyCallback callback, void* context);
[[nodiscard]] bool VxProperListMap(VxProperListRef list, VxProperListMapCallback callback, VxProperListRef& mapped,
                                   void* context);

bool VxProperListIsListOfType(VxProperListRef list, VxValueTypeCode code);
// An empty list is homogeneous, with the null code.
[[nodiscard]] bool VxProperListIsHomogeneous(VxProperListRef list, VxValueTypeCode& code);
bool VxProperListIsEqualTo(VxProperListRef left, VxProperListRef right);
bool VxProperListBeginsWithList(VxProperListRef list, VxProperListRef part);
bool VxProperListEndsWithList(VxProperListRef list, VxProperListRef part);

// Offsets count from `start`. An empty needle is never found.
[[nodiscard]] bool VxProperListFirstIndexOfElement(VxProperListRef list, VxValueRef needle, uint32_t start,
                                                   uint32_t& offset);
[[nodiscard]] bool VxProperListFirstIndexOfElementInRange(VxProperListRef list, VxValueRef needle, uint32_t start,
                                                          uint32_t count, uint32_t& offset);
[[nodiscard]] bool VxProperListLastIndexOfElementInRange(VxProperListRef list, VxValueRef needle, uint32_t start,
                                                         uint32_t count, uint32_t& offset);
[[nodiscard]] bool VxProperListFirstOffsetOfList(VxProperListRef list, VxProperListRef needle, uint32_t start,
                                                 uint32_t& offset);
[[nodiscard]] bool VxProperListFirstOffsetOfListInRange(VxProperListRef list, VxProperListRef needle, uint32_t start,
                                                        uint32_t count, uint32_t& offset);
[[nodiscard]] bool VxProperListLastOffsetOfListInRange(VxProperListRef list, VxProperListRef needle, uint32_t start,
                                                       uint32_t count, uint32_t& offset);

[[nodiscard]] bool VxProperListInsertElements(VxProperListRef list, const VxValueRef* values, uint32_t count,
                                              uint32_t index);
[[nodiscard]] bool VxProperListInsertElement(VxProperListRef list, VxValueRef value, uint32_t index);
[[nodiscard]] bool VxProperListInsertList(VxProperListRef list, VxProperListRef other, uint32_t index);
[[nodiscard]] bool VxProperListAppendList(VxProperListRef list, VxProperListRef other);
[[nodiscard]] bool VxProperListPushElementOntoBack(VxProperListRef list, VxValueRef value);
[[nodiscard]] bool VxProperListPushElementOntoFront(VxProperListRef list, VxValueRef value);
[[nodiscard]] bool VxProperListPushElementsOntoBack(VxProperListRef list, const VxValueRef* values, uint32_t count);
[[nodiscard]] bool VxProperListPushElementsOntoFront(VxProperListRef list, const VxValueRef* values, uint32_t count);
[[nodiscard]] bool VxProperListReplaceElement(VxProperListRef list, uint32_t index, VxValueRef value);
[[nodiscard]] bool VxProperListRemoveElements(VxProperListRef list, uint32_t start, uint32_t count);
[[nodiscard]] bool VxProperListRemoveElement(VxProperListRef list, uint32_t index);
// The caller owns the element.
[[nodiscard]] bool VxProperListPopBack(VxProperListRef list, VxValueRef& element);
[[nodiscard]] bool VxProperListPopFront(VxProperListRef list, VxValueRef& element);

// Comparators answer like strcmp. One that contradicts itself gives some order, and does no harm.
using VxProperListSlotComparator = int (*)(const VxValueRef* left, const VxValueRef* right);
using VxProperListComparator = int (*)(void* context, VxValueRef left, VxValueRef right);
[[nodiscard]] bool VxProperListSort(VxProperListRef list, bool descending, VxProperListSlotComparator compare);
// Equal elements keep their order in both directions.
[[nodiscard]] bool VxProperListStableSort(VxProperListRef list, bool descending, VxProperListComparator compare,
                                          void* context);
