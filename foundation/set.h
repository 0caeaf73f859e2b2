// Sets of small non-negative integers, kept as a bit vector of 32-bit limbs. Missing limbs count as
// zero. Changing an immutable set gives false with no error.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct __VxSet : VxValueHeader {
    static constexpr uint32_t kIsMutable = 1 << 0;

    uint32_t* limbs;
    uint32_t limbCount;
};

extern VxSetRef kVxEmptySet;

[[nodiscard]] bool VxSetCreateWithIndices(const uint32_t* indices, uint32_t count, VxSetRef& set);
[[nodiscard]] bool VxSetCreateSingleton(uint32_t index, VxSetRef& set);
[[nodiscard]] bool VxSetCreateMutable(VxSetRef& set);
// On success the set owns the limbs, which must come from the allocators of memory.h.
[[nodiscard]] bool VxSetCreateWithLimbsAndRelease(uint32_t* limbs, uint32_t limbCount, VxSetRef& set);

[[nodiscard]] bool VxSetCopy(VxSetRef set, VxSetRef& copy);
[[nodiscard]] bool VxSetCopyAndRelease(VxSetRef set, VxSetRef& copy);
[[nodiscard]] bool VxSetMutableCopy(VxSetRef set, VxSetRef& copy);
[[nodiscard]] bool VxSetMutableCopyAndRelease(VxSetRef set, VxSetRef& copy);

inline bool VxSetIsMutable(VxSetRef set)
{
    return (set->flags & __VxSet::kIsMutable) != 0;
}

[[nodiscard]] bool VxSetIncludeIndex(VxSetRef set, uint32_t index);
[[nodiscard]] bool VxSetExcludeIndex(VxSetRef set, uint32_t index);
[[nodiscard]] bool VxSetUnion(VxSetRef set, VxSetRef other);
[[nodiscard]] bool VxSetIntersect(VxSetRef set, VxSetRef other);
[[nodiscard]] bool VxSetDifference(VxSetRef set, VxSetRef other);

bool VxSetIsEmpty(VxSetRef set);
bool VxSetIsEqualTo(VxSetRef set, VxSetRef other);
bool VxSetContains(VxSetRef set, VxSetRef other);
bool VxSetIntersects(VxSetRef set, VxSetRef other);
bool VxSetContainsIndex(VxSetRef set, uint32_t index);
// The members in ascending order; the position starts at 0.
[[nodiscard]] bool VxSetIterate(VxSetRef set, uint32_t& position, uint32_t& index);
