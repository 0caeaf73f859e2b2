// com.norvane.list.

#include "vm/modules/chunk_indices.h"
#include "vm/modules/support.h"

namespace {

using Elements = std::span<const VxValueRef>;

// Storing, splicing, inserting and deleting all end here and differ only in the range and elements
// they pass; push and pop go their own way. The range must already be resolved to a zero-based
// offset and a length. A length of 0 makes this an insertion, and an empty span makes it a
// deletion.
void replace(VxProperListRef& target, VxRange range, Elements elements)
{
    VxModuleEdit(target, [&](VxProperListRef list) {
        // A one-for-one swap keeps the length, so a single call does it without closing and
        // reopening a gap.
        if (range.length == 1 && elements.size() == 1)
            return VxProperListReplaceElement(list, range.offset, elements[0]);
        // Removal comes first because the offset then marks the gap where the new elements belong;
        // inserting first would make the removal take the new elements instead. With {1, 2} on [a,
        // b, c, d] and the elements x, y, z, the list becomes [a, d] and then [a, x, y, z, d]. If
        // the removal fails, && skips the insertion.
        return VxProperListRemoveElements(list, range.offset, range.length) &&
               VxProperListInsertElements(list, elements.data(), static_cast<uint32_t>(elements.size()), range.offset);
    });
}

// Turns script positions into an offset and a length before editing. When they do not resolve, the
// edit is skipped and target is not touched.
void replaceRange(Elements elements, int32_t start, int32_t finish, VxProperListRef& target)
{
    if (VxRange range; VxModuleResolveRange(VxProperListGetLength(target), start, finish, range))
        replace(target, range, elements);
}

// The resolver is a parameter because inserting before and after differ only in the offset it
// yields. The range has length 0, so nothing is removed: offset 2 in a four-element list puts the
// new elements between the second and the third.
void insertAt(auto resolve, int32_t index, Elements elements, VxProperListRef& target)
{
    if (uint32_t offset; resolve(VxProperListGetLength(target), index, offset))
        replace(target, {offset, 0}, elements);
}

// Wraps one value so that code taking a span can store it. A span over this temporary array is
// valid only until the end of the calling statement, which is long enough for replaceRange and
// insertAt but not for keeping it.
std::array<VxValueRef, 1> only(VxValueRef value)
{
    return {VxModuleValueOrNull(value)};
}

// From 1 at the start of the whole list, or 0. The needle is an element, or a list of the elements to find.
template<typename Needle>
uint32_t find(bool backwards, Needle needle, VxProperListRef list, VxRange range)
{
    bool (*search)(VxProperListRef, Needle, uint32_t, uint32_t, uint32_t&);
    // The element and list searches take different needle types, so the branch must be settled at
    // compile time. The static type decides: a list held in a VxValueRef is looked for as one
    // nested element.
    if constexpr (std::same_as<Needle, VxProperListRef>)
        search = backwards ? VxProperListLastOffsetOfListInRange : VxProperListFirstOffsetOfListInRange;
    else
        search = backwards ? VxProperListLastIndexOfElementInRange : VxProperListFirstIndexOfElementInRange;
    uint32_t offset;
    // The search counts its offset from the start of the range, and it is read only after a hit.
    // Adding 1 keeps 0 free to mean no match. A hit at offset 2 of a range that starts at offset 3
    // gives 3 + 2 + 1 = 6.
    return search(list, needle, range.offset, range.length, offset) ? range.offset + offset + 1 : 0;
}

// The result still counts from the start of the whole list, not from the position searched after.
// If that position does not resolve, index stays unwritten.
void findAfter(bool isLast, auto needle, int32_t after, VxProperListRef list, uint32_t& index)
{
    if (uint32_t start; VxModuleResolveAfter(VxProperListGetLength(list), after, start))
        index = find(isLast, needle, list, {start, UINT32_MAX});
}

// The first match before a position is the one nearest to it. Before 0 is the whole list.
void findBefore(bool isLast, auto needle, int32_t before, VxProperListRef list, uint32_t& index)
{
    // A position of 0 skips the resolver and leaves end at UINT32_MAX. Otherwise end is the length
    // of a range from offset 0, so 4 covers offsets 0 to 3. With matches at offsets 0 and 2,
    // isLast false searches backwards and gives 3, while isLast true searches forwards and gives
    // 1.
    if (uint32_t end = UINT32_MAX; before == 0 || VxModuleResolveBefore(VxProperListGetLength(list), before, end))
        index = find(!isLast, needle, list, {0, end});
}

} // namespace

VX_EXPORT void VxListEvalEmpty(VxProperListRef& value)
{
    // The empty list is a shared constant, so the caller gets a reference of its own.
    value = VxValueRetain(kVxEmptyProperList);
}

VX_EXPORT void VxListEvalNumberOfElementsIn(VxProperListRef target, uint32_t& count)
{
    count = VxProperListGetLength(target);
}

// One step of a loop: the iterator carries the next zero-based position from call to call. At the
// end this returns false and leaves both iterator and iterand as they were.
VX_EXPORT bool VxListRepeatForEachElement(void*& iterator, VxValueRef& iterand, VxProperListRef container)
{
    const uint32_t index = VxModuleGetPosition(iterator);
    if (index >= VxProperListGetLength(container))
        return false;
    iterand = VxValueRetain(VxProperListFetchElementAtIndex(container, index));
    VxModuleSetPosition(iterator, index + 1);
    return true;
}

// Fetching

VX_EXPORT void VxListFetchElementOf(int32_t index, VxProperListRef target, VxValueRef& value)
{
    // The offset is read only when the index resolves; otherwise value is left unwritten.
    if (uint32_t offset; VxModuleResolveIndex(VxProperListGetLength(target), index, offset))
        value = VxValueRetain(VxProperListFetchElementAtIndex(target, offset));
}

VX_EXPORT void VxListFetchIndexOf(VxProperListRef target, int32_t index, VxValueRef& value)
{
    VxListFetchElementOf(index, target, value);
}

VX_EXPORT void VxListFetchFirstElementOf(VxProperListRef target, VxValueRef& value)
{
    VxListFetchElementOf(1, target, value);
}

// Fetches the same element as VxListFetchFirstElementOf; the difference lies in kFunctions, where
// Value is optional for this one.
VX_EXPORT void VxListEvalHeadOf(VxProperListRef target, VxValueRef& value)
{
    VxListFetchElementOf(1, target, value);
}

VX_EXPORT void VxListFetchLastElementOf(VxProperListRef target, VxValueRef& value)
{
    VxListFetchElementOf(-1, target, value);
}

// The tail here is the single last element, not the rest of the list after the head.
VX_EXPORT void VxListEvalTailOf(VxProperListRef target, VxValueRef& value)
{
    VxListFetchElementOf(-1, target, value);
}

VX_EXPORT void VxListFetchElementRangeOf(int32_t start, int32_t finish, VxProperListRef target, VxProperListRef& value)
{
    if (VxRange range; VxModuleResolveRange(VxProperListGetLength(target), start, finish, range))
        VxModuleFinish(VxProperListCopySublist(target, range.offset, range.length, value));
}

// Storing one value

VX_EXPORT void VxListStoreElementOf(VxValueRef value, int32_t index, VxProperListRef& target)
{
    // Equal ends give a range of one element, so storing one value takes the one-for-one branch of
    // replace.
    replaceRange(only(value), index, index, target);
}

VX_EXPORT void VxListStoreIndexOf(VxValueRef value, VxProperListRef& target, int32_t index)
{
    VxListStoreElementOf(value, index, target);
}

VX_EXPORT void VxListStoreFirstElementOf(VxValueRef value, VxProperListRef& target)
{
    VxListStoreElementOf(value, 1, target);
}

VX_EXPORT void VxListStoreLastElementOf(VxValueRef value, VxProperListRef& target)
{
    VxListStoreElementOf(value, -1, target);
}

VX_EXPORT void VxListStoreElementRangeOf(VxValueRef value, int32_t start, int32_t finish, VxProperListRef& target)
{
    replaceRange(only(value), start, finish, target);
}

VX_EXPORT void VxListStoreBeforeElementOf(VxValueRef value, int32_t index, VxProperListRef& target)
{
    insertAt(VxModuleResolveBefore, index, only(value), target);
}

VX_EXPORT void VxListStoreAfterElementOf(VxValueRef value, int32_t index, VxProperListRef& target)
{
    insertAt(VxModuleResolveAfter, index, only(value), target);
}

// An end needs no position, so nothing has to be resolved against the length first.
VX_EXPORT void VxListExecPushSingleElementOnto(VxValueRef value, bool isFront, VxProperListRef& target)
{
    const auto push = isFront ? VxProperListPushElementOntoFront : VxProperListPushElementOntoBack;
    VxModuleEdit(target, [&](VxProperListRef list) { return push(list, VxModuleValueOrNull(value)); });
}

// Splicing

VX_EXPORT void VxListSpliceIntoElementRangeOf(VxProperListRef source, int32_t start, int32_t finish,
                                              VxProperListRef& target)
{
    // Splicing adds the elements of source, not source itself. Putting [x, y] over b in [a, b, c]
    // gives [a, x, y, c], where storing it would give [a, [x, y], c].
    replaceRange(VxProperListGetElements(source), start, finish, target);
}

VX_EXPORT void VxListSpliceIntoElementOf(VxProperListRef source, int32_t index, VxProperListRef& target)
{
    replaceRange(VxProperListGetElements(source), index, index, target);
}

VX_EXPORT void VxListSpliceIntoFirstElementOf(VxProperListRef source, VxProperListRef& target)
{
    VxListSpliceIntoElementOf(source, 1, target);
}

VX_EXPORT void VxListSpliceIntoLastElementOf(VxProperListRef source, VxProperListRef& target)
{
    VxListSpliceIntoElementOf(source, -1, target);
}

VX_EXPORT void VxListSpliceBeforeElementOf(VxProperListRef source, int32_t index, VxProperListRef& target)
{
    insertAt(VxModuleResolveBefore, index, VxProperListGetElements(source), target);
}

VX_EXPORT void VxListSpliceBefore(VxProperListRef source, VxProperListRef& target)
{
    VxListSpliceBeforeElementOf(source, 1, target);
}

VX_EXPORT void VxListSpliceAfterElementOf(VxProperListRef source, int32_t index, VxProperListRef& target)
{
    insertAt(VxModuleResolveAfter, index, VxProperListGetElements(source), target);
}

// Position -1 is the last element, so source goes at the end of the list.
VX_EXPORT void VxListSpliceAfter(VxProperListRef source, VxProperListRef& target)
{
    VxListSpliceAfterElementOf(source, -1, target);
}

// Removing

VX_EXPORT void VxListExecDeleteElementRangeOf(int32_t start, int32_t finish, VxProperListRef& target)
{
    replaceRange({}, start, finish, target);
}

VX_EXPORT void VxListExecDeleteElementOf(int32_t index, VxProperListRef& target)
{
    replaceRange({}, index, index, target);
}

VX_EXPORT void VxListExecDeleteFirstElementOf(VxProperListRef& target)
{
    VxListExecDeleteElementOf(1, target);
}

VX_EXPORT void VxListExecDeleteLastElementOf(VxProperListRef& target)
{
    VxListExecDeleteElementOf(-1, target);
}

VX_EXPORT VxValueRef VxListExecPopElement(bool isFront, VxProperListRef& source)
{
    const auto pop = isFront ? VxProperListPopFront : VxProperListPopBack;
    VxValueRef element = nullptr;
    // An empty list is refused before any edit begins, so source is not touched and the null set
    // above is returned.
    if (VxProperListIsEmpty(source))
        VxErrorThrowGeneric(VxSTR("pop from empty list"));
    else
        VxModuleEdit(source, [&](VxProperListRef list) { return pop(list, element); });
    return element;
}

// Comparing and searching

VX_EXPORT void VxListEvalIsAmongTheElementsOf(VxValueRef needle, VxProperListRef target, bool& result)
{
    // The needle may be absent, as its optional mark in kFunctions shows, so it goes through
    // VxModuleValueOrNull just as stored values do.
    result = find(false, VxModuleValueOrNull(needle), target, kVxWholeRange) != 0;
}

VX_EXPORT void VxListEvalContainsElements(VxProperListRef target, VxProperListRef needle, bool& result)
{
    result = find(false, needle, target, kVxWholeRange) != 0;
}

VX_EXPORT void VxListEvalBeginsWith(VxProperListRef target, VxProperListRef needle, bool& result)
{
    result = VxProperListBeginsWithList(target, needle);
}

VX_EXPORT void VxListEvalEndsWith(VxProperListRef target, VxProperListRef needle, bool& result)
{
    result = VxProperListEndsWithList(target, needle);
}

VX_EXPORT void VxListEvalIsEqualTo(VxProperListRef target, VxProperListRef needle, bool& result)
{
    result = VxProperListIsEqualTo(target, needle);
}

VX_EXPORT void VxListEvalIsNotEqualTo(VxProperListRef target, VxProperListRef needle, bool& result)
{
    result = !VxProperListIsEqualTo(target, needle);
}

VX_EXPORT void VxListEvalIndexOfElement(bool isLast, VxValueRef needle, VxProperListRef haystack, uint32_t& index)
{
    index = find(isLast, needle, haystack, kVxWholeRange);
}

VX_EXPORT void VxListEvalIndexOfElementAfter(bool isLast, VxValueRef needle, int32_t after, VxProperListRef haystack,
                                             uint32_t& index)
{
    findAfter(isLast, needle, after, haystack, index);
}

// Among the matches before the position, the first is the one with the highest index and the last
// the one with the lowest, the reverse of VxListEvalIndexOfElementAfter.
VX_EXPORT void VxListEvalIndexOfElementBefore(bool isLast, VxValueRef needle, int32_t before, VxProperListRef haystack,
                                              uint32_t& index)
{
    findBefore(isLast, needle, before, haystack, index);
}

VX_EXPORT void VxListEvalOffsetOfList(bool isLast, VxProperListRef needle, VxProperListRef haystack, uint32_t& index)
{
    index = find(isLast, needle, haystack, kVxWholeRange);
}

VX_EXPORT void VxListEvalOffsetOfListAfter(bool isLast, VxProperListRef needle, int32_t after, VxProperListRef haystack,
                                           uint32_t& index)
{
    findAfter(isLast, needle, after, haystack, index);
}

VX_EXPORT void VxListEvalOffsetOfListBefore(bool isLast, VxProperListRef needle, int32_t before,
                                            VxProperListRef haystack, uint32_t& index)
{
    findBefore(isLast, needle, before, haystack, index);
}

namespace {

// The second string describes the parameters by position, so it must follow the order of the C++
// signature, with inout for references that are read and written, and optional where a value may
// be absent. Reordering a function's parameters means reordering its entry as well.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxListEvalEmpty, "Value", "EmptyList"),
    VX_FOREIGN(VxListEvalNumberOfElementsIn, "Target, Count", "CountElementsOfList"),
    VX_FOREIGN(VxListRepeatForEachElement, "inout optional Iterator, optional Iterand, Container",
               "RepeatForEachElementInList"),
    VX_FOREIGN(VxListFetchElementOf, "Index, Target, Value", "SingletonElementOfList"),
    VX_FOREIGN(VxListFetchIndexOf, "Target, Index, Value", "IndexedElementOfList"),
    VX_FOREIGN(VxListFetchFirstElementOf, "Target, Value", "FirstElementOf"),
    VX_FOREIGN(VxListEvalHeadOf, "Target, optional Value", "HeadOfList"),
    VX_FOREIGN(VxListFetchLastElementOf, "Target, Value", "LastElementOf"),
    VX_FOREIGN(VxListEvalTailOf, "Target, optional Value", "TailOfList"),
    VX_FOREIGN(VxListFetchElementRangeOf, "Start, Finish, Target, Value", "RangeElementsOfList"),
    VX_FOREIGN(VxListStoreElementOf, "Value, Index, inout Target"),
    VX_FOREIGN(VxListStoreIndexOf, "Value, inout Target, Index"),
    VX_FOREIGN(VxListStoreFirstElementOf, "Value, inout Target"),
    VX_FOREIGN(VxListStoreLastElementOf, "Value, inout Target"),
    VX_FOREIGN(VxListStoreElementRangeOf, "optional Value, Start, Finish, inout Target"),
    VX_FOREIGN(VxListStoreBeforeElementOf, "optional Value, Index, inout Target"),
    VX_FOREIGN(VxListStoreAfterElementOf, "optional Value, Index, inout Target"),
    VX_FOREIGN(VxListExecPushSingleElementOnto, "optional Value, IsFront, inout Target", "PushOntoList"),
    VX_FOREIGN(VxListSpliceIntoElementRangeOf, "Source, Start, Finish, inout Target", "SpliceIntoRangeOfList"),
    VX_FOREIGN(VxListSpliceIntoElementOf, "Source, Index, inout Target", "SpliceIntoElementOfList"),
    VX_FOREIGN(VxListSpliceBeforeElementOf, "Source, Index, inout Target", "SpliceBeforeElementOfList"),
    VX_FOREIGN(VxListSpliceBefore, "Source, inout Target"),
    VX_FOREIGN(VxListSpliceAfterElementOf, "Source, Index, inout Target", "SpliceAfterElementOfList"),
    VX_FOREIGN(VxListSpliceAfter, "Source, inout Target"),
    VX_FOREIGN(VxListExecDeleteElementRangeOf, "Start, Finish, inout Target", "DeleteRangeElementOf"),
    VX_FOREIGN(VxListExecDeleteElementOf, "Index, inout Target", "DeleteSingletonElementOf"),
    VX_FOREIGN(VxListExecDeleteFirstElementOf, "inout Target", "DeleteFirstElementOf"),
    VX_FOREIGN(VxListExecDeleteLastElementOf, "inout Target", "DeleteLastElementOf"),
    VX_FOREIGN(VxListExecPopElement, "IsFront, inout Source, returns optional", "PopList"),
    VX_FOREIGN(VxListEvalIsAmongTheElementsOf, "optional Needle, Target, Result", "ElementIsInList"),
    VX_FOREIGN(VxListEvalContainsElements, "Target, Needle, Result", "ListContainsElements"),
    VX_FOREIGN(VxListEvalBeginsWith, "Target, Needle, Result", "ListBeginsWithList"),
    VX_FOREIGN(VxListEvalEndsWith, "Target, Needle, Result", "ListEndsWithList"),
    VX_FOREIGN(VxListEvalIsEqualTo, "Target, Needle, Result", "ListIsList"),
    VX_FOREIGN(VxListEvalIsNotEqualTo, "Target, Needle, Result", "ListIsNotList"),
    VX_FOREIGN(VxListEvalIndexOfElement, "IsLast, Needle, Haystack, Index", "ListIndex"),
    VX_FOREIGN(VxListEvalIndexOfElementAfter, "IsLast, Needle, After, Haystack, Index", "ListIndexAfter"),
    VX_FOREIGN(VxListEvalIndexOfElementBefore, "IsLast, Needle, After, Haystack, Index", "ListIndexBefore"),
    VX_FOREIGN(VxListEvalOffsetOfList, "IsLast, Needle, Haystack, Index", "ListOffset"),
    VX_FOREIGN(VxListEvalOffsetOfListAfter, "IsLast, Needle, After, Haystack, Index", "ListOffsetAfter"),
    VX_FOREIGN(VxListEvalOffsetOfListBefore, "IsLast, Needle, After, Haystack, Index", "ListOffsetBefore"),
};

// Constructing this object at namespace scope hands over the table. kFunctions is constexpr, so it
// is ready before any constructor runs.
const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::List, .functions = kFunctions});

} // namespace
