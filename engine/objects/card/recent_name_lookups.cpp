/*
 * A table without probing: the name's address alone picks the place, so names that share a place
 * displace each other.
 */
#include "engine/objects/card/recent_name_lookups.h"

#include "foundation/name.h"

const VxNameLookupMemo* VxRecentNameLookups::find(VxNameRef name, VxObjectType type, VxControlFilter asked) const
{
    const Kept& kept = m_kept[placeOf(name)];
    // Type and filter take no part in choosing the place, so they are compared here.
    const bool matches = kept.name.get() == name && kept.memo.control != nullptr && kept.memo.state.type == type &&
                         kept.memo.state.asked == asked;
    return matches ? &kept.memo : nullptr;
}

void VxRecentNameLookups::remember(VxNameRef name, const VxNameLookupMemo& memo)
{
    Kept& kept = m_kept[placeOf(name)];
    kept.name = VxRetained(name);
    kept.memo = memo;
}

uint32_t VxRecentNameLookups::placeOf(VxNameRef name)
{
    // Names lie at addresses some fixed distance apart; the multiplier spreads them over every place.
    constexpr uint64_t kSpread = 0x9E3779B97F4A7C15;
    // The top 6 bits of the product give 0 to 63, one for each place.
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(name) * kSpread) >> (64 - kPlaceBits));
}
