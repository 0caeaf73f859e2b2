// The numbers that list items carry when text is written out as plain, formatted or RTF text.
//
// They are not those that a field draws: here a bullet or a skipped item between two numbered items of one depth
// does not start the count again, and neither does a paragraph without a list that follows one. Each depth
// remembers its style and its count; a paragraph without a list right after a numbered item forgets them all.

#pragma once

#include "engine/text/paragraph_attributes.h"

#include <array>
#include <cstdint>

class VxParagraph;

class VxExportListNumbers {
public:
    // Counts the paragraph, and answers its number: 0 for all but numbered items.
    uint32_t count(const VxParagraph& paragraph);
    // The same for the paragraphs of a range, in order: the paragraphs before the range count too, so that an export
    // from the middle numbers its items as an export of the whole text would.
    uint32_t countFrom(const VxParagraph& paragraph);

private:
    static constexpr uint32_t kDepths = 18;

    void forgetBelow(uint32_t depth);

    std::array<VxListStyle, kDepths> m_styles{};
    std::array<uint32_t, kDepths> m_counts{};
    bool m_inList = false;
    bool m_primed = false;
};
