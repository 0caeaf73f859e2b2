// The paragraphs of a list, and where they stand.

#include "engine/text/paragraph_list.h"

#include <utility>

namespace {

// Keeps paragraphs in two structures at once: a chain of links that gives their order and owns
// them, and m_tree, which sums their number, units, characters and heights. insertAfter and remove
// change both together, then tell the neighbours and drop the gathered text. Lookups pass m_tree a
// position, which comes back as the rest within the paragraph found, and sumBefore answers the
// reverse question. The walks over a range find both ends with findIndex and follow the links
// between them.
uint32_t asIndex(int64_t sum)
{
    // The sum of an empty list less one is -1, which becomes 0, and a sum too large for an index
    // stops at kVxNoTextIndex.
    return uint32_t(std::clamp<int64_t>(sum, 0, kVxNoTextIndex));
}

} // namespace

VxParagraphList::VxParagraphList(const VxParagraphList& source)
{
    for (const VxParagraph& paragraph : source)
        append(std::make_unique<VxParagraph>(paragraph));
}

VxParagraphList::~VxParagraphList()
{
    clear();
}

void VxParagraphList::open()
{
    if (m_open)
        return;
    m_open = true;
    for (VxParagraph& paragraph : *this) {
        paragraph.m_selectedFromStart = paragraph.m_selectedToEnd = false;
        paragraph.invalidateLayout();
    }
}

void VxParagraphList::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_selection = {};
    for (VxParagraph& paragraph : *this)
        paragraph.close();
}

bool VxParagraphList::visit(uint32_t style, VxParagraphVisitor& visitor)
{
    // The first paragraph that returns false ends the visit, and the later ones are not visited.
    for (VxParagraph& paragraph : *this) {
        if (!paragraph.visit(style, visitor))
            return false;
    }
    return true;
}

// Takes ownership: from here on the links hold the paragraph, until remove or clear gives it up.
VxParagraph& VxParagraphList::insertAfter(VxParagraph* place, std::unique_ptr<VxParagraph> owned)
{
    VxParagraph& paragraph = *owned.release();
    paragraph.m_list = this;
    paragraph.m_prev = place;
    paragraph.m_next = place ? place->m_next : m_first;
    (paragraph.m_prev ? paragraph.m_prev->m_next : m_first) = &paragraph;
    (paragraph.m_next ? paragraph.m_next->m_prev : m_last) = &paragraph;
    paragraph.m_needsLayout = true;
    // The list's own stamp starts at 1 and goes up, so 0 does not match it and the paragraph's
    // number counts as out of date.
    paragraph.m_listNumberStamp = 0;

    // The tree is handed nothing but the paragraph, so the links that show its place are set
    // first.
    m_tree.insert(paragraph);
    surroundingsChanged(paragraph.m_prev, paragraph.m_next);
    textChanged();
    return paragraph;
}

// Hands the paragraph back to the caller, and it is destroyed if the result is dropped. Its
// address stays the same.
std::unique_ptr<VxParagraph> VxParagraphList::remove(VxParagraph& paragraph)
{
    for (VxParagraph** kept : {&m_selection.focused, &m_selection.first, &m_selection.last}) {
        if (*kept == &paragraph)
            *kept = paragraph.m_prev ? paragraph.m_prev : paragraph.m_next;
    }
    m_tree.remove(paragraph);
    (paragraph.m_prev ? paragraph.m_prev->m_next : m_first) = paragraph.m_next;
    (paragraph.m_next ? paragraph.m_next->m_prev : m_last) = paragraph.m_prev;
    surroundingsChanged(paragraph.m_prev, paragraph.m_next);
    textChanged();

    // The neighbours have been told by now, which needed these links.
    paragraph.m_list = nullptr;
    paragraph.m_prev = paragraph.m_next = nullptr;
    paragraph.close();
    return std::unique_ptr<VxParagraph>(&paragraph);
}

// One pass over the paragraphs, each visited once: a long text lies far beyond the processor's caches.
void VxParagraphList::clear()
{
    // The tree goes first as a whole, since the paragraphs are destroyed below without being taken
    // out of it one by one.
    m_tree.discard();
    m_selection = {};
    m_last = nullptr;
    while (m_first) {
        // The next paragraph is read before m_first moves on, and this one dies at the end of each
        // pass.
        const std::unique_ptr<VxParagraph> doomed(std::exchange(m_first, m_first->m_next));
    }
    textChanged();
}

// Drops the gathered text. An edit that means to patch it has to move it out beforehand and put it
// back after its last change, as replaceRange does.
void VxParagraphList::textChanged()
{
    ++m_changeCount;
    m_text.reset();
}

// Grid lines are shared between neighbours, and list items count on from those before them.
void VxParagraphList::surroundingsChanged(VxParagraph* before, VxParagraph* after)
{
    if (before)
        VxParagraphTree::geometryChanged(*before);
    if (after) {
        VxParagraphTree::geometryChanged(*after);
        // Nothing follows a paragraph added or removed at the end, so the numbers of the others
        // still hold there.
        ++m_listNumberStamp;
    }
}

uint32_t VxParagraphList::count() const
{
    return asIndex(m_tree.total(VxParagraphTree::Paragraphs));
}

VxParagraph* VxParagraphList::at(uint32_t number) const
{
    int64_t position = number;
    return m_tree.find(VxParagraphTree::Paragraphs, position);
}

uint32_t VxParagraphList::numberOf(const VxParagraph& paragraph) const
{
    return asIndex(m_tree.sumBefore(paragraph, VxParagraphTree::Paragraphs));
}

uint32_t VxParagraphList::getLength() const
{
    // Each paragraph counts its units and one for its break, and the last break is taken off: "ab"
    // and "c" give 3 + 2 - 1 = 4.
    return asIndex(m_tree.total(VxParagraphTree::Units) - 1);
}

VxTextPosition VxParagraphList::findIndex(uint32_t index) const
{
    // Text is added at the end far more often than anywhere else, and the end needs no search.
    if (m_last && index >= getLength())
        return {m_last, m_last->getLength()};
    // With "ab" and "c", index 2 is the end of the first paragraph, before its break, and index 3
    // is the start of the second.
    int64_t position = index;
    VxParagraph* paragraph = m_tree.find(VxParagraphTree::Units, position);
    return {paragraph, paragraph ? std::min(asIndex(position), paragraph->getLength()) : 0};
}

uint32_t VxParagraphList::startOf(const VxParagraph& paragraph) const
{
    return asIndex(m_tree.sumBefore(paragraph, VxParagraphTree::Units));
}

// Finds the paragraph by its characters, then maps the characters before the position in it to
// units. If the first paragraph is one character of two units, character 2 is the start of the
// second paragraph, at index 3.
uint32_t VxParagraphList::indexOfCharacter(uint32_t character) const
{
    int64_t position = character;
    const VxParagraph* paragraph = m_tree.find(VxParagraphTree::Characters, position);
    if (!paragraph)
        return 0;
    const VxRange before{0, std::min(asIndex(position), paragraph->getLength())};
    const uint32_t units = VxStringMapGraphemeIndices(paragraph->getText(), before).length;
    return asIndex(int64_t(startOf(*paragraph)) + std::min(units, paragraph->getLength()));
}

uint32_t VxParagraphList::characterOfIndex(uint32_t index) const
{
    const auto [paragraph, units] = findIndex(index);
    if (!paragraph)
        return 0;
    return asIndex(m_tree.sumBefore(*paragraph, VxParagraphTree::Characters) +
                   VxStringUnmapGraphemeIndices(paragraph->getText(), {0, units}).length);
}

void VxParagraphList::forEachInRange(VxIndexRange range,
                                     const std::function<void(VxParagraph&, VxIndexRange)>& action) const
{
    // Both ends are found before the first call, so an action that changes lengths does not move
    // the end of the walk. An end before the start counts as the start.
    const VxTextPosition from = findIndex(range.start);
    const VxTextPosition to = findIndex(std::max(range.start, range.end));
    for (VxParagraph* paragraph = from.paragraph; paragraph; paragraph = paragraph->next()) {
        action(*paragraph, {paragraph == from.paragraph ? from.index : 0,
                            paragraph == to.paragraph ? to.index : paragraph->getLength()});
        if (paragraph == to.paragraph)
            break;
    }
}

void VxParagraphList::forEachTouched(VxIndexRange range,
                                     const std::function<void(VxParagraph&, VxIndexRange)>& action) const
{
    bool first = true;
    forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange piece) {
        // The first piece passes even when it is empty, so an empty range still reaches its
        // paragraph. With "ab" and "c", the range 1..3 gives 1..2 of the first and 0..0 of the
        // second, which is left out.
        if (!std::exchange(first, false) && piece.end == 0)
            return;
        action(paragraph, piece);
    });
}

void VxParagraphList::forEachExported(VxIndexRange range,
                                      const std::function<void(VxParagraph&, VxIndexRange)>& action) const
{
    // An empty range is exported only for the attributes of its paragraph. Any other range goes
    // through as it is.
    if (range.start >= range.end) {
        const VxTextPosition at = findIndex(range.start);
        if (!at.paragraph || !at.paragraph->hasAttributes())
            return;
    }
    forEachInRange(range, action);
}

int32_t VxParagraphList::topOf(const VxParagraph& paragraph) const
{
    return VxTextDistance(m_tree.sumBefore(paragraph, VxParagraphTree::Height));
}

VxParagraph* VxParagraphList::findAtY(int32_t y) const
{
    int64_t position = y;
    return m_tree.find(VxParagraphTree::Height, position);
}

void VxParagraphList::invalidateLayout()
{
    for (VxParagraph& paragraph : *this)
        paragraph.invalidateLayout();
}

bool VxParagraphList::forgetImage(const VxObject& image)
{
    bool shown = false;
    // The result is gathered without stopping at the first hit, because every paragraph has to
    // forget the image.
    for (VxParagraph& paragraph : *this)
        shown |= paragraph.forgetImage(image);
    return shown;
}
