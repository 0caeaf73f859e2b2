#include "foundation/set.h"

#include <algorithm>

#include "foundation/core/kinds.h"
#include "foundation/hash.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string.h"

VxSetRef kVxEmptySet;

namespace {

constexpr uint32_t kLimbBits = 32;

constexpr uint32_t bitOf(uint32_t index)
{
    return uint32_t{1} << index % kLimbBits;
}

uint32_t limbAt(VxSetRef set, uint32_t limb)
{
    return limb < set->limbCount ? set->limbs[limb] : 0;
}

// Without the zero limbs at the end.
std::span<const uint32_t> significantLimbs(VxSetRef set)
{
    uint32_t count = set->limbCount;
    while (count > 0 && set->limbs[count - 1] == 0)
        --count;
    return {set->limbs, count};
}

bool growTo(VxSetRef set, uint32_t limbCount)
{
    void* limbs = set->limbs;
    if (limbCount > set->limbCount && !VxMemoryResizeArray(limbCount, sizeof(uint32_t), limbs, set->limbCount))
        return false;
    set->limbs = static_cast<uint32_t*>(limbs);
    return true;
}

template<typename Operation>
bool combine(VxSetRef set, VxSetRef other, Operation operation)
{
    if (!VxSetIsMutable(set))
        return false;
    for (uint32_t limb = 0; limb < set->limbCount; ++limb)
        set->limbs[limb] = operation(set->limbs[limb], limbAt(other, limb));
    return true;
}

} // namespace

bool VxSetCreateWithIndices(const uint32_t* indices, uint32_t count, VxSetRef& set)
{
    if (count == 0)
        return VxSetCopy(kVxEmptySet, set);
    VxOwnedSet builder;
    return VxSetCreateMutable(builder.out()) &&
           std::all_of(indices, indices + count, [&](uint32_t index) { return VxSetIncludeIndex(builder, index); }) &&
           VxSetCopyAndRelease(builder.take(), set);
}

bool VxSetCreateSingleton(uint32_t index, VxSetRef& set)
{
    return VxSetCreateWithIndices(&index, 1, set);
}

bool VxSetCreateMutable(VxSetRef& set)
{
    if (!VxValueAllocate(VxValueTypeCode::Set, set))
        return false;
    set->flags |= __VxSet::kIsMutable;
    return true;
}

bool VxSetCreateWithLimbsAndRelease(uint32_t* limbs, uint32_t limbCount, VxSetRef& set)
{
    if (!VxValueAllocate(VxValueTypeCode::Set, set))
        return false;
    set->limbs = limbs;
    set->limbCount = limbCount;
    return true;
}

bool VxSetCopy(VxSetRef set, VxSetRef& copy)
{
    if (!VxSetIsMutable(set)) {
        copy = VxValueRetain(set);
        return true;
    }
    return VxSetMutableCopy(set, copy) && VxSetCopyAndRelease(copy, copy);
}

bool VxSetCopyAndRelease(VxSetRef set, VxSetRef& copy)
{
    if (!VxValueHasOneHolder(set))
        return VxValueReleaseIfCopied(VxSetCopy(set, copy), set);
    set->flags &= ~__VxSet::kIsMutable;
    copy = set;
    return true;
}

bool VxSetMutableCopy(VxSetRef set, VxSetRef& copy)
{
    VxOwnedSet builder;
    if (!VxSetCreateMutable(builder.out()) || !VxSetUnion(builder, set))
        return false;
    copy = builder.take();
    return true;
}

bool VxSetMutableCopyAndRelease(VxSetRef set, VxSetRef& copy)
{
    if (!VxValueHasOneHolder(set))
        return VxValueReleaseIfCopied(VxSetMutableCopy(set, copy), set);
    set->flags |= __VxSet::kIsMutable;
    copy = set;
    return true;
}

bool VxSetIncludeIndex(VxSetRef set, uint32_t index)
{
    if (!VxSetIsMutable(set) || !growTo(set, index / kLimbBits + 1))
        return false;
    set->limbs[index / kLimbBits] |= bitOf(index);
    return true;
}

bool VxSetExcludeIndex(VxSetRef set, uint32_t index)
{
    if (!VxSetIsMutable(set))
        return false;
    if (VxSetContainsIndex(set, index))
        set->limbs[index / kLimbBits] &= ~bitOf(index);
    return true;
}

bool VxSetUnion(VxSetRef set, VxSetRef other)
{
    return VxSetIsMutable(set) && growTo(set, other->limbCount) &&
           combine(set, other, [](uint32_t own, uint32_t others) { return own | others; });
}

bool VxSetIntersect(VxSetRef set, VxSetRef other)
{
    if (!combine(set, other, [](uint32_t own, uint32_t others) { return own & others; }))
        return false;
    set->limbCount = std::min(set->limbCount, other->limbCount);
    return true;
}

bool VxSetDifference(VxSetRef set, VxSetRef other)
{
    return combine(set, other, [](uint32_t own, uint32_t others) { return own & ~others; });
}

bool VxSetIsEmpty(VxSetRef set)
{
    return significantLimbs(set).empty();
}

bool VxSetIsEqualTo(VxSetRef set, VxSetRef other)
{
    return std::ranges::equal(significantLimbs(set), significantLimbs(other));
}

bool VxSetContains(VxSetRef set, VxSetRef other)
{
    for (uint32_t limb = 0; limb < other->limbCount; ++limb) {
        if (other->limbs[limb] & ~limbAt(set, limb))
            return false;
    }
    return true;
}

bool VxSetIntersects(VxSetRef set, VxSetRef other)
{
    for (uint32_t limb = 0; limb < other->limbCount; ++limb) {
        if (other->limbs[limb] & limbAt(set, limb))
            return true;
    }
    return false;
}

bool VxSetContainsIndex(VxSetRef set, uint32_t index)
{
    return (limbAt(set, index / kLimbBits) & bitOf(index)) != 0;
}

bool VxSetIterate(VxSetRef set, uint32_t& position, uint32_t& index)
{
    // The position must never wrap round to the start.
    while (position / kLimbBits < set->limbCount && position < UINT32_MAX) {
        if (VxSetContainsIndex(set, position++)) {
            index = position - 1;
            return true;
        }
    }
    return false;
}

uint32_t VxSetHash(VxSetRef set)
{
    const std::span<const uint32_t> limbs = significantLimbs(set);
    return VxHashBytes(limbs.data(), limbs.size_bytes());
}

bool VxSetCopyDescription(VxSetRef set, VxStringRef& description)
{
    VxOwnedList members;
    if (!VxListCreateMutable(',', members.out()))
        return false;
    for (uint32_t position = 0, index; VxSetIterate(set, position, index);) {
        if (!VxListAppendFormat(members, "%u", index))
            return false;
    }
    return VxStringFormat(description, "{%@}", VxListGetText(members));
}

void VxSetDestroy(VxSetRef set)
{
    VxMemoryDeleteArray(set->limbs);
}

bool VxSetModuleInitialize()
{
    return VxSetCreateWithLimbsAndRelease(nullptr, 0, kVxEmptySet);
}

void VxSetModuleFinalize()
{
    VxValueReleaseAndClear(kVxEmptySet);
}
