// Finding, splitting and merging the runs of a paragraph.

#include "engine/text/paragraph.h"

#include <functional>

// Keeps the runs of a paragraph, which lie in text order, each starting where the one before it
// ends. There is at least one, even without text, and an empty run can hold the style for text
// still to come. findRun is the search the others build on. splitRunAt and isolateRuns cut runs at
// given places so that a range can be changed by itself, while resizeRun and cutRuns follow a
// change of the text that has been made already. The merging methods tidy up afterwards.
size_t VxParagraph::findRun(uint32_t index, VxCaretAffinity affinity) const
{
    if (index == kVxNoTextIndex)
        index = 0;
    // This finds the first run that ends at or after the index. With runs 0..3 and 3..8, index 3
    // gives the first run for Trailing and the second for Leading. An index past the end gives the
    // last run.
    auto run = std::ranges::lower_bound(m_runs, index, {}, &VxTextRun::getEnd);
    if (run != m_runs.end() && run->getEnd() == index && affinity == VxCaretAffinity::Leading)
        ++run;
    return std::min(size_t(run - m_runs.begin()), m_runs.size() - 1);
}

// The reference holds only until m_runs changes, so a caller that edits runs copies the run first.
const VxTextRun& VxParagraph::findRunAtIndex(uint32_t index, VxCaretAffinity affinity) const
{
    return m_runs[findRun(index, affinity)];
}

// New text continues the run before it, unless an empty run waits for it. It never becomes part of an image.
size_t VxParagraph::findRunForInsertion(uint32_t index)
{
    const size_t run = findRun(index, VxCaretAffinity::Trailing);
    const bool nextAdjoins = run + 1 < m_runs.size() && m_runs[run].getEnd() == index;
    if (nextAdjoins && m_runs[run + 1].isEmpty())
        return run + 1;
    if (!m_runs[run].hasImageSource() || m_runs[run].isEmpty())
        return run;
    // Behind an image, the text can go to the front of the next run instead.
    if (nextAdjoins && !m_runs[run + 1].hasImageSource())
        return run + 1;

    // What is left is an image with no text run to take over, so a run with the same style but no
    // image is made. It is copied before splitRunAt, which may move the runs in memory.
    VxTextRun fresh = m_runs[run];
    fresh.changeStyle([](VxRunStyle& style) { style.imageSource.reset(); });
    fresh.setRange({index, index});
    const size_t place = splitRunAt(index);
    m_runs.insert(m_runs.begin() + ptrdiff_t(place), std::move(fresh));
    return place;
}

// Returns the number of the first run that starts at the index, or the number of runs if the index
// is the end of the last. Splitting 2..6 at 4 leaves 2..4 and returns the new run 4..6. At an
// existing boundary nothing is split.
size_t VxParagraph::splitRunAt(uint32_t index)
{
    const size_t run = findRun(index, VxCaretAffinity::Trailing);
    const VxIndexRange range = m_runs[run].getRange();
    if (range.start == index)
        return run;
    if (index < range.end) {
        m_runs.insert(m_runs.begin() + ptrdiff_t(run + 1), m_runs[run].withRange({index, range.end}));
        m_runs[run].setRange({range.start, index});
    }
    return run + 1;
}

// Returns the runs that cover exactly the range, for the caller to change. The span points into
// m_runs and ends with the next insertion or removal there.
std::span<VxTextRun> VxParagraph::isolateRuns(VxIndexRange range)
{
    range.start = std::min(range.start, getLength());
    range.end = std::clamp(range.end, range.start, getLength());
    invalidateLayout();

    // The start is split first, since a split at the end only adds runs behind it and leaves this
    // number right. In a run 0..10, the range 3..6 gives 0..3, 3..6 and 6..10, and the middle one
    // is returned.
    const size_t first = splitRunAt(range.start);
    if (!range.isEmpty()) {
        const size_t end = splitRunAt(range.end);
        return std::span(m_runs).subspan(first, end - first);
    }
    // An empty range needs an empty run to carry the change. If none waits there, one is made with
    // the attributes of the run before, or of the first run at the start.
    if (first == m_runs.size() || !m_runs[first].isEmpty())
        m_runs.insert(m_runs.begin() + ptrdiff_t(first), m_runs[first > 0 ? first - 1 : 0].withRange(range));
    size_t end = first + 1;
    while (end < m_runs.size() && m_runs[end].isEmpty())
        ++end;
    return std::span(m_runs).subspan(first, end - first);
}

// Growing the first of the runs 0..3 and 3..8 by 2 gives 0..5 and 5..10. Every later run moves
// along, so that no gap or overlap appears.
void VxParagraph::resizeRun(size_t run, int64_t growth)
{
    const auto moved = [growth](uint32_t index) { return uint32_t(index + growth); };
    m_runs[run].setRange({m_runs[run].getStart(), moved(m_runs[run].getEnd())});
    for (VxTextRun& later : std::span(m_runs).subspan(run + 1))
        later.m_range = {moved(later.getStart()), moved(later.getEnd())};
}

// Follows the removal of the range from the text. Runs that are empty from there on go, but for the only one.
void VxParagraph::cutRuns(VxIndexRange range)
{
    // Removing 3..7 from the runs 0..4, 4..6 and 6..9 leaves 0..3, 3..3 and 3..5, of which the
    // empty one goes.
    const auto moved = [range](uint32_t index) {
        return index >= range.end ? index - range.length() : std::min(index, range.start);
    };
    const auto affected = m_runs.begin() + ptrdiff_t(findRun(range.start));
    for (auto run = affected; run != m_runs.end(); ++run)
        run->setRange({moved(run->getStart()), moved(run->getEnd())});

    // Kept aside so that a paragraph emptied of all its text still has the attributes of its last
    // run.
    VxTextRun last = m_runs.back();
    m_runs.erase(std::remove_if(affected, m_runs.end(), std::mem_fn(&VxTextRun::isEmpty)), m_runs.end());
    if (m_runs.empty())
        m_runs.push_back(std::move(last));
}

// Works in place: a run like the last one kept only extends its end, and any other moves up behind
// it. The layout is left alone here, which mergeEqualRuns sees to.
bool VxParagraph::mergeRuns()
{
    size_t kept = 0;
    for (size_t run = 1; run < m_runs.size(); ++run) {
        if (m_runs[kept].sameAttributes(m_runs[run]))
            m_runs[kept].m_range.end = m_runs[run].getEnd();
        else if (++kept != run)
            m_runs[kept] = std::move(m_runs[run]);
    }
    const bool merged = kept + 1 < m_runs.size();
    m_runs.resize(kept + 1);
    return merged;
}

bool VxParagraph::mergeEqualRuns()
{
    const bool merged = mergeRuns();
    if (merged)
        invalidateLayout();
    return merged;
}

bool VxParagraph::removeEmptyRuns()
{
    const size_t before = m_runs.size();
    // Without text all runs are empty, and the last one stays to hold the attributes.
    if (isEmpty())
        m_runs.erase(m_runs.begin(), m_runs.end() - 1);
    else
        m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), std::mem_fn(&VxTextRun::isEmpty)), m_runs.end());
    if (m_runs.size() != before)
        invalidateLayout();
    return m_runs.size() != before;
}

std::vector<VxIndexRange> VxParagraph::getFlaggedRanges(VxIndexRange range) const
{
    std::vector<VxIndexRange> flagged;
    for (const VxTextRun& run : m_runs) {
        const VxIndexRange part{std::max(run.getStart(), range.start), std::min(run.getEnd(), range.end)};
        if (part.isEmpty() || !run.getFlag(VxTextRunFlags::Flagged))
            continue;
        // Adjoining pieces become one: flagged runs 2..4 and 4..7 within the range 3..6 give a
        // single 3..6.
        if (!flagged.empty() && flagged.back().end == part.start)
            flagged.back().end = part.end;
        else
            flagged.push_back(part);
    }
    return flagged;
}

// Grows from the run at the index to both sides for as long as the neighbours are links with the
// same linkText, whatever their other styles. Outside a link it returns an empty range at the
// index.
VxIndexRange VxParagraph::getLinkRange(uint32_t index) const
{
    size_t first = findRun(index);
    size_t last = first;
    if (!m_runs[first].isLink())
        return {index, index};

    const auto linkTextOf = [](const VxTextRun& run) {
        return run.getStyle().linkText ? run.getStyle().linkText.get() : kVxEmptyString;
    };
    const auto continuesLink = [&, target = linkTextOf(m_runs[first])](const VxTextRun& run) {
        return run.isLink() && VxStringIsEqualTo(linkTextOf(run), target, VxStringOptions::Exact);
    };
    while (first > 0 && continuesLink(m_runs[first - 1]))
        --first;
    while (last + 1 < m_runs.size() && continuesLink(m_runs[last + 1]))
        ++last;
    return {m_runs[first].getStart(), m_runs[last].getEnd()};
}
