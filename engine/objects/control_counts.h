// How many controls of each type a card shows, kept between lookups so that counting them does not walk the card.
//
// A card's figures hold while its references, the lists that hold controls (a group's children, a stack's controls)
// and the flag that tells card controls from background controls stay as they were. The references carry their own
// version; the rest is one generation for the whole engine, moved on by every change of those kinds.
//
// The generation also moves with every change of any card's references, of a stack's old-style addressing and of a
// card's leaving its stack, so that an answer remembered from a card's lookups holds for as long as the card and the
// generation are the ones that it was found with: one comparison each.

#pragma once

#include "engine/core/object_type.h"

#include <array>
#include <cstdint>
#include <optional>

class VxControl;
enum class VxControlFilter : uint8_t;

namespace VxControlCounts {

// The bit of the flag word that background and card lookups go by (a group's NotBackground).
constexpr uint32_t kFilterFlag = 0x01000000;
// The bit of a stack's flag word that makes a lookup without a filter look for fields in the backgrounds alone.
constexpr uint32_t kAddressingFlag = 0x00400000;

inline uint64_t& generation()
{
    static uint64_t value = 0;
    return value;
}

inline void noteChange()
{
    ++generation();
}

} // namespace VxControlCounts

// The figures of one card: for each type, all its controls, those that a background lookup asks and those that a
// card lookup asks, with everything inside their groups.
class VxControlTally {
public:
    // Whether the figures can answer for this type; the others (menus, for one) are counted by walking.
    static bool covers(VxObjectType type);

    // Counts a control that is directly on the card, and all that lies inside it.
    void add(const VxControl& control);
    uint32_t get(VxObjectType type, VxControlFilter filter) const;

private:
    static constexpr size_t kTypes =
        static_cast<size_t>(VxObjectType::Field) - static_cast<size_t>(VxObjectType::Group) + 1;
    using Figures = std::array<uint32_t, kTypes>;

    static void addInside(const VxControl& control, Figures& figures);

    Figures m_all{};
    Figures m_backgrounds{};
    Figures m_cards{};
};

// A card's figures and what they were counted from.
struct VxCardCounts {
    VxControlTally tally;
    uint64_t references = 0;
    uint64_t generation = 0;
};
