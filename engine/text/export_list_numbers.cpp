/*
 * Works out the number of a list item from the paragraphs counted before it, so they have to be
 * handed over in text order. One style and one count per depth carry over from call to call.
 */
#include "engine/text/export_list_numbers.h"

#include "engine/text/paragraph.h"

#include <algorithm>

uint32_t VxExportListNumbers::count(const VxParagraph& paragraph)
{
    m_primed = true;
    const VxListStyle style = paragraph.getListStyle();
    if (style == VxListStyle::None) {
        if (m_inList)
            forgetBelow(0);
        m_inList = false;
        return 0;
    }
    const uint32_t depth = std::min(paragraph.getListDepth(), kDepths - 1);
    if (m_inList)
        forgetBelow(depth + 1);
    if (!VxListStyleIsNumbered(style)) {
        m_inList = false;
        return 0;
    }
    // forgetBelow clears only the styles, and this comparison is what then restarts a stale count
    // at 1.
    if (m_styles[depth] != style)
        m_counts[depth] = 0;
    m_styles[depth] = style;
    // An index set on the paragraph wins, and the count goes on from it: after a 5 comes a 6.
    const uint32_t number = paragraph.getListIndex() != 0 ? paragraph.getListIndex() : m_counts[depth] + 1;
    m_counts[depth] = number;
    m_inList = true;
    return number;
}

uint32_t VxExportListNumbers::countFrom(const VxParagraph& paragraph)
{
    // Until a numbered item comes, nothing needs counting; then everything before it is counted at once.
    if (!m_primed) {
        if (!VxListStyleIsNumbered(paragraph.getListStyle()))
            return 0;
        const VxParagraph* first = &paragraph;
        while (first->prev())
            first = first->prev();
        for (const VxParagraph* earlier = first; earlier != &paragraph; earlier = earlier->next())
            (void)count(*earlier);
    }
    return count(paragraph);
}

void VxExportListNumbers::forgetBelow(uint32_t depth)
{
    for (uint32_t level = depth; level < kDepths; ++level)
        m_styles[level] = VxListStyle::None;
}
