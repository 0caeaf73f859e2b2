// Making, copying and changing proper lists.

#include "foundation/proper_list.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/memory.h"

VxProperListRef kVxEmptyProperList;

namespace {

// Leaves room for the slack that growing adds at both ends.
constexpr uint32_t kLongestList = UINT32_MAX / 4;

// Copies only the description of the vector and retains no element. The holds on the elements
// belong to the owner, and a list whose source is set must not release them or write to the
// vector.
void shareElements(VxProperListRef list, VxProperListRef owner)
{
    list->elements = owner->elements;
    list->length = owner->length;
    list->capacity = owner->capacity;
    list->headRoom = owner->headRoom;
    list->frozenCount = owner->frozenCount;
}

// The first frozenCount elements are known to be frozen, so only those after them are visited:
// with 5 elements and a frozenCount of 3, the last two. A failure puts the old count back.
bool freeze(VxProperListRef list)
{
    // Set first, so that a list that holds itself is visited once.
    const uint32_t first = std::exchange(list->frozenCount, list->length);
    if (VxValueFreezeAll({list->elements + first, list->length - first}))
        return true;
    list->frozenCount = first;
    return false;
}

// The immutable list with the same elements, borrowed. A mutable list gives it its vector and becomes indirect.
VxProperListRef snapshotOf(VxProperListRef list)
{
    if (!VxProperListIsMutable(list))
        return list;
    // The elements are frozen before the vector is shared, since the snapshot must not change
    // through them. The snapshot stays in source, so further copies reuse it until prepareToChange
    // lets it go.
    if (list->source == nullptr && !freeze(list))
        return nullptr;
    if (list->source == nullptr && VxValueAllocate(VxValueTypeCode::ProperList, list->source))
        shareElements(list->source, list);
    return list->source;
}

// Gives the list a vector of its own.
bool prepareToChange(VxProperListRef list)
{
    if (list->source == nullptr)
        return true;
    // If this list is the snapshot's only holder, it takes the vector back without copying. The
    // snapshot is emptied first, so that destroying it releases no elements and frees no block.
    if (VxValueHasOneHolder(list->source)) {
        list->source->elements = nullptr;
        list->source->length = list->source->headRoom = 0;
    } else {
        VxValueRef* elements = nullptr;
        if (!VxMemoryReallocateArray(elements, list->length))
            return false;
        // Others still hold the snapshot, so the list gets its own row with a hold of its own on
        // each element. The elements are the same, so frozenCount still applies.
        std::transform(list->elements, list->elements + list->length, elements, VxValueRetain<VxValueHeader>);
        list->elements = elements;
        list->capacity = list->length;
        list->headRoom = 0;
    }
    VxValueReleaseAndClear(list->source);
    return true;
}

// Opens a gap of slots that are not set.
bool openGap(VxProperListRef list, uint32_t index, uint32_t count)
{
    // The sum is taken in 64 bits, as a 32-bit one could wrap round and pass the test.
    if (uint64_t{list->length} + count > kLongestList)
        return VxErrorThrowOutOfMemory();
    const uint32_t length = list->length + count;
    // An empty list grows at its back, even for index 0.
    const bool isAtFront = index == 0 && list->length > 0;
    VxValueRef* const old = list->elements;

    // The block holds headRoom free slots, then capacity slots counted from elements. Growing into
    // the head room moves the border between them: with headRoom 4 and capacity 6, one new element
    // gives 3 and 7.
    if (isAtFront && count <= list->headRoom) {
        list->elements -= count;
        list->headRoom -= count;
        list->capacity += count;
    } else if (!isAtFront && length <= list->capacity) {
        std::copy_backward(old + index, old + list->length, old + length);
    } else {
        const uint32_t capacity = VxMemoryGrownCapacity(length, length);
        // A push onto the front gets as much spare room before the elements as after them. Other
        // growth keeps at most half the length as head room, so a queue that is popped at the
        // front doesn't carry all its freed slots along: 1000 free slots before 10 elements become
        // 5.
        const uint32_t headRoom = isAtFront ? capacity - length : std::min(list->headRoom, length / 2);
        VxValueRef* block = nullptr;
        if (!VxMemoryReallocateArray(block, headRoom + capacity))
            return false;
        list->elements = block + headRoom;
        // The inner copy moves the elements before the gap and returns their end; adding count
        // skips the gap for those after it.
        std::copy(old + index, old + list->length, std::copy_n(old, index, list->elements) + count);
        // The old block starts at the old headRoom, so this has to come before headRoom is set.
        VxMemoryDeleteArray(old - list->headRoom);
        list->capacity = capacity;
        list->headRoom = headRoom;
    }
    list->length = length;
    return true;
}

// Drops the slots without releasing what they hold.
void closeGap(VxProperListRef list, uint32_t start, uint32_t count)
{
    // Removing from the front moves no elements; the slots become head room for later pushes onto
    // the front.
    if (start == 0) {
        list->elements += count;
        list->headRoom += count;
        list->capacity -= count;
    } else {
        std::copy(list->elements + start + count, list->elements + list->length, list->elements + start);
    }
    list->length -= count;
    // Only removed elements within the frozen part lower the count. With frozenCount 3, removing 4
    // elements from index 2 on takes away 1 and leaves 2.
    if (list->frozenCount > start)
        list->frozenCount -= std::min(count, list->frozenCount - start);
}

bool takeElement(VxProperListRef list, uint32_t index, VxValueRef& element)
{
    if (index >= list->length || !prepareToChange(list))
        return false;
    // The list's hold on the element passes to the caller, so nothing is retained or released.
    element = list->elements[index];
    closeGap(list, index, 1);
    return true;
}

bool liesInside(VxProperListRef list, const VxValueRef* values)
{
    // std::less orders pointers into unrelated arrays consistently, which the built-in operator
    // doesn't promise.
    const std::less<const VxValueRef*> isBefore;
    return !isBefore(values, list->elements) && isBefore(values, list->elements + list->length);
}

// The standard sorts may run off the vector when a comparator contradicts itself, as a script's can.
template<typename Predicate>
void mergeSort(std::span<VxValueRef> values, VxValueRef* scratch, const Predicate& mustSwap)
{
    // One scratch row serves the whole recursion, since both halves are finished before their
    // merge uses it. A contradictory comparator can only spoil the order: both indexes are tested
    // before each comparison.
    if (values.size() < 2)
        return;
    const size_t half = values.size() / 2;
    mergeSort(values.first(half), scratch, mustSwap);
    mergeSort(values.subspan(half), scratch, mustSwap);

    size_t first = 0, second = half, merged = 0;
    while (first < half && second < values.size())
        scratch[merged++] = mustSwap(values[first], values[second]) ? values[second++] : values[first++];
    // What is left of the second half is in place already.
    std::copy(values.begin() + first, values.begin() + half, scratch + merged);
    // At this point second is also the number of merged values. For 1, 5 and 3, 9 the loop stops
    // with second at 3: 1, 3, 5 are copied back, and 9 has not moved.
    std::copy_n(scratch, second, values.begin());
}

template<typename Comparator>
bool sort(VxProperListRef list, bool descending, Comparator compare)
{
    if (list->length < 2)
        return true;
    VxValueRef* scratch;
    // The list leaves its snapshot first, so that copies made earlier keep their order.
    if (!prepareToChange(list) || !VxMemoryNewArray(list->length, scratch))
        return false;
    mergeSort({list->elements, list->length}, VxOwnedBuffer<VxValueRef>(scratch).get(),
              [&](VxValueRef first, VxValueRef second) {
                  const int order = compare(first, second);
                  // Descending order turns the sign round and not the arguments, so equal elements
                  // keep their order in both directions.
                  return descending ? order < 0 : order > 0;
              });
    // If all elements are frozen, they are so in any order. Otherwise the frozen ones may now be
    // scattered, and the count starts again from 0.
    if (list->frozenCount < list->length)
        list->frozenCount = 0;
    return true;
}

} // namespace

bool VxProperListCreate(const VxValueRef* values, uint32_t count, VxProperListRef& list)
{
    VxValueRef* elements = nullptr;
    if (!VxMemoryReallocateArray(elements, count))
        return false;
    std::transform(values, values + count, elements, VxValueRetain<VxValueHeader>);
    if (VxProperListCreateAndRelease(elements, count, list))
        return true;
    // On failure VxProperListCreateAndRelease has not taken the row, so the holds and the row are
    // given up here.
    std::for_each_n(elements, count, VxValueRelease);
    VxMemoryDeleteArray(elements);
    return false;
}

bool VxProperListCreateMutable(VxProperListRef& list)
{
    if (!VxValueAllocate(VxValueTypeCode::ProperList, list))
        return false;
    list->flags |= __VxProperList::kIsMutable;
    return true;
}

bool VxProperListCreateAndRelease(VxValueRef* values, uint32_t count, VxProperListRef& list)
{
    // Takes over the row and the holds on its values, but only on success; after a failure both
    // are still the caller's. VxProperListDestroy frees the row with VxMemoryDeleteArray, so it
    // must come from the matching allocator.
    if (!VxValueFreezeAll({values, count}) || !VxValueAllocate(VxValueTypeCode::ProperList, list))
        return false;
    list->elements = values;
    list->length = list->capacity = list->frozenCount = count;
    return true;
}

bool VxProperListCopy(VxProperListRef list, VxProperListRef& copy)
{
    const VxProperListRef snapshot = snapshotOf(list);
    if (snapshot == nullptr)
        return false;
    copy = VxValueRetain(snapshot);
    return true;
}

bool VxProperListCopyAndRelease(VxProperListRef list, VxProperListRef& copy)
{
    // A sole holder's list can turn immutable in place, but only if it owns its vector. One with a
    // source goes through VxProperListCopy, which hands out the snapshot.
    if (!VxValueHasOneHolder(list) || list->source != nullptr)
        return VxValueReleaseIfCopied(VxProperListCopy(list, copy), list);
    if (!freeze(list))
        return false;
    list->flags &= ~__VxProperList::kIsMutable;
    copy = list;
    return true;
}

bool VxProperListMutableCopy(VxProperListRef list, VxProperListRef& copy)
{
    const VxProperListRef snapshot = snapshotOf(list);
    if (snapshot == nullptr || !VxProperListCreateMutable(copy))
        return false;
    // The copy borrows the snapshot's vector until its first change, when prepareToChange gives it
    // one of its own.
    copy->source = VxValueRetain(snapshot);
    shareElements(copy, snapshot);
    return true;
}

bool VxProperListMutableCopyAndRelease(VxProperListRef list, VxProperListRef& copy)
{
    if (!VxValueHasOneHolder(list))
        return VxValueReleaseIfCopied(VxProperListMutableCopy(list, copy), list);
    list->flags |= __VxProperList::kIsMutable;
    copy = list;
    return true;
}

bool VxProperListCopySublist(VxProperListRef list, uint32_t start, uint32_t count, VxProperListRef& sublist)
{
    const VxRange range = VxRange{start, count}.clampedTo(list->length);
    return VxProperListCreate(list->elements + range.offset, range.length, sublist);
}

bool VxProperListInsertElements(VxProperListRef list, const VxValueRef* values, uint32_t count, uint32_t index)
{
    // Opening the gap may move or free the vector that the values are read from, as when a list is
    // appended to itself, so they are set aside first.
    if (liesInside(list, values)) {
        const std::vector<VxValueRef> apart(values, values + count);
        return VxProperListInsertElements(list, apart.data(), count, index);
    }

    // Retained first: one of them may be the very snapshot whose vector the list would otherwise take back.
    std::for_each_n(values, count, VxValueRetain<VxValueHeader>);
    index = std::min(index, list->length);
    if (!prepareToChange(list) || !openGap(list, index, count)) {
        std::for_each_n(values, count, VxValueRelease);
        return false;
    }
    std::copy_n(values, count, list->elements + index);
    // An insertion past the frozen part leaves it alone. Within it, frozenCount 4 with 3 values at
    // index 2 becomes 7, or 2 if one of the values may change.
    if (index <= list->frozenCount)
        list->frozenCount = std::any_of(values, values + count, VxValueMayChange) ? index : list->frozenCount + count;
    return true;
}

bool VxProperListInsertElement(VxProperListRef list, VxValueRef value, uint32_t index)
{
    return VxProperListInsertElements(list, &value, 1, index);
}

bool VxProperListInsertList(VxProperListRef list, VxProperListRef other, uint32_t index)
{
    return VxProperListInsertElements(list, other->elements, other->length, index);
}

bool VxProperListAppendList(VxProperListRef list, VxProperListRef other)
{
    return VxProperListInsertList(list, other, list->length);
}

bool VxProperListPushElementOntoBack(VxProperListRef list, VxValueRef value)
{
    return VxProperListInsertElement(list, value, list->length);
}

bool VxProperListPushElementOntoFront(VxProperListRef list, VxValueRef value)
{
    return VxProperListInsertElement(list, value, 0);
}

bool VxProperListPushElementsOntoBack(VxProperListRef list, const VxValueRef* values, uint32_t count)
{
    return VxProperListInsertElements(list, values, count, list->length);
}

bool VxProperListPushElementsOntoFront(VxProperListRef list, const VxValueRef* values, uint32_t count)
{
    return VxProperListInsertElements(list, values, count, 0);
}

bool VxProperListReplaceElement(VxProperListRef list, uint32_t index, VxValueRef value)
{
    VxOwnedValue held = VxRetained(value);
    if (index >= list->length || !prepareToChange(list))
        return false;
    if (VxValueMayChange(value))
        list->frozenCount = std::min(list->frozenCount, index);
    // The old element ends up in held, which releases it on return, when the list is already in
    // its final state.
    std::swap(list->elements[index], held.inOut());
    return true;
}

bool VxProperListRemoveElements(VxProperListRef list, uint32_t start, uint32_t count)
{
    const VxRange range = VxRange{start, count}.clampedTo(list->length);
    if (!prepareToChange(list))
        return false;
    // Releasing an element may run code, which must find the list in its final state.
    const std::vector<VxValueRef> removed(list->elements + range.offset, list->elements + range.end());
    closeGap(list, range.offset, range.length);
    std::ranges::for_each(removed, VxValueRelease);
    return true;
}

bool VxProperListRemoveElement(VxProperListRef list, uint32_t index)
{
    return VxProperListRemoveElements(list, index, 1);
}

bool VxProperListPopBack(VxProperListRef list, VxValueRef& element)
{
    // For an empty list the index wraps to UINT32_MAX, which takeElement turns down as out of
    // range.
    return takeElement(list, list->length - 1, element);
}

bool VxProperListPopFront(VxProperListRef list, VxValueRef& element)
{
    return takeElement(list, 0, element);
}

bool VxProperListSort(VxProperListRef list, bool descending, VxProperListSlotComparator compare)
{
    // The comparator gets the addresses of local copies, not of slots in the vector.
    return sort(list, descending, [&](VxValueRef left, VxValueRef right) { return compare(&left, &right); });
}

bool VxProperListStableSort(VxProperListRef list, bool descending, VxProperListComparator compare, void* context)
{
    return sort(list, descending, [&](VxValueRef left, VxValueRef right) { return compare(context, left, right); });
}

void VxProperListDestroy(VxProperListRef list)
{
    // With a source, the elements and their block belong to the snapshot, and only the hold on it
    // is given up.
    if (list->source != nullptr)
        return VxValueRelease(list->source);
    std::for_each_n(list->elements, list->length, VxValueRelease);
    // The block starts headRoom slots before the first element.
    VxMemoryDeleteArray(list->elements - list->headRoom);
}

bool VxProperListModuleInitialize()
{
    return VxValueAllocate(VxValueTypeCode::ProperList, kVxEmptyProperList);
}

void VxProperListModuleFinalize()
{
    VxValueReleaseAndClear(kVxEmptyProperList);
}
