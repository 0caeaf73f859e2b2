// Finding text in a field, and the chunks that the click, the mouse, the find and the selection name.

#include "engine/controls/field/field.h"
#include "engine/core/input_state.h"
#include "engine/core/values/value_context.h"
#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/find_mode.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"

namespace {

// Finds text in a field and turns ranges of it into the chunk descriptions, texts and positions
// that scripts ask for. A search runs from VxField::find through findInText, where acceptedEnd
// judges each candidate by the find mode. A recorded match is kept in m_found, m_foundIn and
// Vxfoundfield, from which a repeated find, showFoundText and the found functions take it.
// evalFunction serves the chunk functions: rangeOfFunction yields a range of field indices with an
// exclusive end, and a describing method or the paragraph list makes a string of it.
bool isSpaceAt(const VxParagraph& paragraph, uint32_t index)
{
    return paragraph.isWhiteSpaceAt(index);
}

// The end of the paragraph is no boundary here, so callers test the length themselves first.
bool isBoundaryAt(const VxParagraph& paragraph, uint32_t index)
{
    return index < paragraph.getLength() &&
           (paragraph.isWhiteSpaceAt(index) ||
            VxParagraph::isPunctuation(VxStringGetView(paragraph.getText()).codepointAt(index)));
}

// The end of the match as the mode takes it (a normal find takes in the rest of the last word), or nothing when the
// mode refuses it there.
std::optional<uint32_t> acceptedEnd(const VxParagraph& paragraph, VxRange match, VxFindMode mode)
{
    const uint32_t length = paragraph.getLength();
    const uint32_t matchEnd = match.end();
    switch (mode) {
    case VxFindMode::Characters:
    case VxFindMode::String: return matchEnd;
    case VxFindMode::Whole:
    case VxFindMode::Words:
        // Before the match only white space or the paragraph start will do, but after it
        // punctuation will do too: a search for cat takes "cat," and refuses "(cat".
        if ((match.offset == 0 || isSpaceAt(paragraph, match.offset - 1)) &&
            (matchEnd >= length || isBoundaryAt(paragraph, matchEnd)))
            return matchEnd;
        return std::nullopt;
    case VxFindMode::Normal: {
        // A normal find has to begin where a word begins, and punctuation before it is enough: cat
        // is refused in "concatenate" but taken in "(cat".
        if (match.offset != 0 && !isBoundaryAt(paragraph, match.offset - 1))
            return std::nullopt;
        // The end moves on to the next boundary, so cat found at 0 in "category one" ends at 8.
        // Starting at least one character after the offset keeps the result from being empty.
        uint32_t end = std::max(paragraph.nextCharacterIndex(match.offset), matchEnd);
        while (end < length && !isBoundaryAt(paragraph, end))
            end = paragraph.nextCharacterIndex(end);
        return end;
    }
    }
    return std::nullopt;
}

// The first match in the paragraph, at or after the index, that the mode takes.
std::optional<VxIndexRange> findInParagraph(const VxParagraph& paragraph, uint32_t from, VxStringRef text,
                                            VxStringOptions options, VxFindMode mode)
{
    const uint32_t length = paragraph.getLength();
    for (uint32_t start = from; start < length;) {
        VxRange match;
        if (!VxStringFind(paragraph.getText(), {start, length - start}, text, options, match))
            return std::nullopt;
        if (const std::optional<uint32_t> end = acceptedEnd(paragraph, match, mode))
            return VxIndexRange{match.offset, *end};
        // A refused match moves the search on by one character and not by the length of the match,
        // so that an overlapping match is still tried.
        start = paragraph.nextCharacterIndex(match.offset);
    }
    return std::nullopt;
}

// The first match at or after the field index. The whole text, which the list keeps until it changes, is searched at
// once: a long text is then read as one block and not paragraph by paragraph. What it finds is checked in its own
// paragraph, which a match may not leave.
std::optional<VxIndexRange> findInText(VxParagraphList& paragraphs, uint32_t from, VxStringRef text,
                                       VxStringOptions options, VxFindMode mode)
{
    const VxOwnedString whole = paragraphs.getText();
    const uint32_t total = VxStringGetLength(whole);
    // The search below uses an index into the whole text as a field index, which needs both
    // lengths to agree. Where they differ, the paragraphs are searched one by one and startOf
    // turns a hit into a field index.
    if (total != paragraphs.getLength()) {
        const VxTextPosition start = paragraphs.findIndex(from);
        for (VxParagraph* paragraph = start.paragraph; paragraph; paragraph = paragraph->next()) {
            const uint32_t offset = paragraph == start.paragraph ? start.index : 0;
            if (const auto found = findInParagraph(*paragraph, offset, text, options, mode)) {
                const uint32_t base = paragraphs.startOf(*paragraph);
                return VxIndexRange{base + found->start, base + found->end};
            }
        }
        return std::nullopt;
    }
    for (uint32_t start = from; start < total;) {
        VxRange match;
        if (!VxStringFind(whole, {start, total - start}, text, options, match))
            return std::nullopt;
        const VxTextPosition at = paragraphs.findIndex(match.offset);
        const VxParagraph& paragraph = *at.paragraph;
        // The field index where the paragraph starts: a match at 14 that lies 4 into its paragraph
        // gives 10.
        const uint32_t base = match.offset - at.index;
        std::optional<VxIndexRange> found;
        // A match that runs over the paragraph's end cannot be taken, but the rest of the
        // paragraph may hold one that stays inside, so it is searched alone. If that fails, the
        // search goes on behind the separator: a base of 10 and a length of 5 give 16.
        if (at.index + match.length > paragraph.getLength()) {
            found = findInParagraph(paragraph, at.index, text, options, mode);
            start = base + paragraph.getLength() + 1;
        } else if (const std::optional<uint32_t> end = acceptedEnd(paragraph, {at.index, match.length}, mode)) {
            found = VxIndexRange{at.index, *end};
        } else {
            start = base + paragraph.nextCharacterIndex(at.index);
        }
        if (found)
            return VxIndexRange{base + found->start, base + found->end};
    }
    return std::nullopt;
}

} // namespace

// With record set, a field that already holds the found text is searched from the end of that
// match, so repeated calls step through the matches; there is no wrap to the start. When nothing
// is found, the former match stays recorded. Without record the search starts at 0 and leaves the
// found state alone.
bool VxField::find(VxValueContext& context, uint32_t cardId, VxFindMode mode, VxStringRef text, bool record)
{
    if (getFlag(VxFieldFlags::DontSearch) || VxStringIsEmpty(text))
        return false;
    VxCardData* data = findCardData(cardId, false);
    if (!data)
        return false;
    VxParagraphList& paragraphs = *data->getParagraphs();
    paragraphs.setOwner(this);

    const uint32_t from = record && Vxfoundfield == this && !m_found.isEmpty() ? m_found.end : 0;
    const std::optional<VxIndexRange> found = findInText(paragraphs, from, text, context.compareOptions(), mode);
    if (!found)
        return false;
    if (record) {
        // The field that held the last match drops it before Vxfoundfield moves here, or two
        // fields would keep a found range.
        if (VxField* other = Vxfoundfield.get(); other && other != this)
            other->clearFoundText();
        m_found = *found;
        m_foundIn = data->getId();
        Vxfoundfield = this;
    }
    return true;
}

void VxField::showFoundText()
{
    if (!m_paragraphs || m_found.isEmpty())
        return;
    const VxObjectPin pin(*this);
    hideCaret();
    const VxTextPosition middle = m_paragraphs->findIndex(m_found.start + m_found.length() / 2);
    if (!middle.paragraph)
        return;
    const VxTextPoint point = middle.paragraph->getIndexPosition(middle.index);
    const int32_t y = paragraphWindowY(*middle.paragraph) + point.y;
    const VxRectangle area = getTextRect();
    // A line that fits in the text area causes no scrolling. Otherwise the distance passed is how
    // far the line lies below the middle: an area at 100 with a height of 200 and a line at 400
    // give 400 - 100 - 100 = 200.
    if (y < area.y || y + getEffectiveTextHeight() > area.bottom()) {
        scrollVertically(y - area.y - area.height / 2, false);
        updateScrollbars(true);
    }
    m_paragraphs->selection() = {middle.paragraph, nullptr, nullptr};
    middle.paragraph->setFocusIndex(middle.index);
    layerRedrawAll();
    showCaret(true, true);
}

// Chunk descriptions

// Where a stack addresses objects the HyperCard way, fields are counted among the card's or the background's own.
bool VxField::isCardFieldByAddressing() const
{
    const VxStack* stack = getStack();
    return stack && stack->getHcAddressing() && getOwner() && isCardControlByAddressing();
}

uint32_t VxField::getFieldNumber()
{
    uint32_t number = 0;
    VxCard* card = getStack() ? getCard() : nullptr;
    if (!card)
        return number;
    VxControlFilter filter = VxControlFilter::None;
    // isCardFieldByAddressing is also false for a stack without this addressing, so the addressing
    // is tested first; otherwise such a stack would get the background filter.
    if (getStack()->getHcAddressing())
        filter = isCardFieldByAddressing() ? VxControlFilter::Card : VxControlFilter::Background;
    card->countObjects(VxObjectType::Field, filter, this, number);
    return number;
}

VxOwnedString VxField::describeCharRange(VxIndexRange range)
{
    // Characters are numbered from 1 with an inclusive end, so the start gains 1 and the exclusive
    // end stays as it is: 4 to 9 is written as char 5 to 9.
    const VxIndexRange characters = mapIndicesToCharRange(0, range);
    return VxStringFormatted("char %u to %u of %s %u", characters.start + 1, characters.end, getFieldWord(),
                             getFieldNumber());
}

VxOwnedString VxField::describeLineRange(VxIndexRange range)
{
    const VxParagraphList& paragraphs = getParagraphsForCard(0);
    const VxTextPosition first = paragraphs.findIndex(range.start);
    // Looks up the last index inside the range, so that a range ending where a line begins does
    // not take in that line. The maximum keeps an empty range from stepping back: 7 to 7 looks up
    // 7.
    const VxTextPosition last = paragraphs.findIndex(std::max(range.end, range.start + 1) - 1);
    const uint32_t from = first.paragraph ? paragraphs.numberOf(*first.paragraph) + 1 : 1;
    const uint32_t to = last.paragraph ? paragraphs.numberOf(*last.paragraph) + 1 : from;
    if (to > from)
        return VxStringFormatted("line %u to %u of %s %u", from, to, getFieldWord(), getFieldNumber());
    return VxStringFormatted("line %u of %s %u", from, getFieldWord(), getFieldNumber());
}

VxOwnedString VxField::getIndexLocation(uint32_t index)
{
    if (!m_paragraphs)
        return VxRetained(kVxEmptyString);
    const VxTextPosition position = m_paragraphs->findIndex(index);
    if (!position.paragraph)
        return VxRetained(kVxEmptyString);
    const VxTextPoint point = position.paragraph->getIndexPosition(position.index);
    return VxStringFormatted("%d,%d", getTextOriginX() + point.x, paragraphWindowY(*position.paragraph) + point.y);
}

std::optional<VxIndexRange> VxField::locateTextAtPoint(VxPoint point, bool wholeLine, bool word, bool failBelow)
{
    if (!m_paragraphs || !isOpen())
        return std::nullopt;
    // Turns the window position into a height within the scrolled text. A point above the text
    // gives a negative height, which is raised to 0.
    const int32_t y = point.y - getTextOriginY() - m_margins.top + m_vScroll;
    VxParagraph* paragraph = m_paragraphs->findAtY(std::max(y, 0));
    if (!paragraph)
        return std::nullopt;
    const int32_t top = paragraphWindowY(*paragraph);
    if (failBelow && point.y >= top + paragraph->getHeight())
        return std::nullopt;
    const uint32_t start = m_paragraphs->startOf(*paragraph);
    // In a list field a request for a word takes the whole line.
    if (wholeLine || (word && isList()))
        return VxIndexRange{start, start + paragraph->getLength()};
    const VxIndexRange chunk = paragraph->getChunkAtPoint({point.x - getTextOriginX(), point.y - top}, word);
    if (chunk.isEmpty())
        return std::nullopt;
    return VxIndexRange{start + chunk.start, start + chunk.end};
}

std::optional<VxIndexRange> VxField::rangeOfFunction(VxFunctionId function)
{
    using enum VxFunctionId;
    const bool click = function == ClickChar || function == ClickCharChunk || function == ClickChunk ||
                       function == ClickLine || function == ClickText;
    // The found and selected functions get the mouse point too, but their cases do not use it.
    const VxPoint point = click ? VxUtilMakePoint(Vxclickx, Vxclicky) : VxUtilMakePoint(Vxmousex, Vxmousey);
    switch (function) {
    case ClickChar:
    case ClickCharChunk:
    case MouseChar:
    case MouseCharChunk: return locateTextAtPoint(point, false, false, true);
    case ClickChunk:
    case ClickText:
    case MouseChunk:
    case MouseText: return locateTextAtPoint(point, false, true, true);
    case ClickLine:
    case MouseLine: return locateTextAtPoint(point, true, true, true);
    case FoundChunk:
    case FoundLine:
    case FoundLoc:
    case FoundText: return m_found.isEmpty() ? std::nullopt : std::optional(m_found);
    case SelectedChunk:
    case SelectedLine:
    case SelectedLoc:
    case SelectedText: return findSelection();
    default: return std::nullopt;
    }
}

VxOwnedString VxField::evalFunction(VxFunctionId function)
{
    using enum VxFunctionId;
    // The selected text does not go through a range. For the other functions a missing range gives
    // an empty string.
    if (function == SelectedText)
        return getSelectedText();
    const std::optional<VxIndexRange> range = rangeOfFunction(function);
    if (!range)
        return VxRetained(kVxEmptyString);
    switch (function) {
    case ClickChar:
    case MouseChar:
    case ClickText:
    case MouseText:
    case FoundText: return getParagraphsForCard(0).getText(*range); // Without list markers.
    case ClickCharChunk:
    case MouseCharChunk:
    case ClickChunk:
    case MouseChunk:
    case FoundChunk:
    case SelectedChunk: return describeCharRange(*range);
    case ClickLine:
    case MouseLine:
    case FoundLine:
    case SelectedLine: return describeLineRange(*range);
    case FoundLoc:
    case SelectedLoc: return getIndexLocation(range->start);
    default: return VxRetained(kVxEmptyString);
    }
}
