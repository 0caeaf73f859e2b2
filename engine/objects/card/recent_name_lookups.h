// What lookups by names that scripts work out as they run (`button tName`) found through the index of names on the
// cards of one stack, kept for the names last asked, so that a loop over many controls named by text that it builds
// asks the index once a name. One table serves all the stack's cards, which a stack of thousands visited one by one
// would otherwise each fill. Each answer is a memo by name and holds as one does: while its card, the card's controls
// and every control's name are as they were when it was found, which the card asking checks before it takes the answer.

#pragma once

#include "engine/objects/control_numbers.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>

class VxRecentNameLookups {
public:
    // What the last lookup of the name for the type and the filter asked found, if it is kept.
    const VxNameLookupMemo* find(VxNameRef name, VxObjectType type, VxControlFilter asked) const;
    // Keeps the answer in the place of the name, in place of whatever was kept there.
    void remember(VxNameRef name, const VxNameLookupMemo& memo);

private:
    static constexpr uint32_t kPlaceBits = 6;

    struct Kept {
        VxOwnedName name; // Held, so that no other name comes to have its address while it is kept.
        VxNameLookupMemo memo;
    };

    static uint32_t placeOf(VxNameRef name);

    std::array<Kept, size_t{1} << kPlaceBits> m_kept;
};
