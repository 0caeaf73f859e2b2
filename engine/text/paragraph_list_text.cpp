// Reading and changing a list as one text, by field indices.

#include "engine/text/paragraph_list.h"

namespace {

uint32_t findLineFeed(VxStringRef text, uint32_t from)
{
    const VxTextView view = VxStringGetView(text);
    const size_t found = view.isNative() ? view.nativeView().find('\n', from) : view.unitsView().find(u'\n', from);
    return uint32_t(std::min<size_t>(found, view.length()));
}

uint32_t findBlankLine(VxStringRef text, uint32_t from)
{
    const uint32_t length = VxStringGetLength(text);
    for (uint32_t end = findLineFeed(text, from); end + 1 < length; end = findLineFeed(text, end + 1)) {
        if (VxStringGetCharAtIndex(text, end + 1) == '\n')
            return end;
    }
    return length;
}

} // namespace

std::unique_ptr<VxParagraphList> VxParagraphList::fromText(VxStringRef text, bool formatted)
{
    auto list = std::make_unique<VxParagraphList>();
    list->setText(text, formatted);
    return list;
}

void VxParagraphList::setText(VxStringRef text, bool formatted)
{
    const uint32_t length = VxStringGetLength(text);
    bool isWhole = true;
    VxParagraph* reused = m_first;
    for (uint32_t start = 0; start <= length;) {
        const uint32_t end = formatted ? findBlankLine(text, start) : findLineFeed(text, start);
        VxOwnedString line;
        // Native text of one line is that line as it stands.
        if (!formatted && start == 0 && end == length && length > 1 && VxStringIsNative(text)) {
            line = VxRetained(text);
        } else if (!VxStringCreateWithText(VxStringGetView(text).slice({start, end - start}), line.out())) {
            line = VxRetained(kVxEmptyString);
            isWhole = false;
        }
        if (formatted && VxStringMakeMutable(line))
            (void)VxStringFindAndReplaceChar(line, '\n', ' ', VxStringOptions::Exact);
        if (reused) {
            reused->renew(std::move(line));
            reused = reused->next();
        } else {
            append(line);
        }
        start = end + (formatted ? 2 : 1);
    }
    while (reused) {
        VxParagraph& surplus = *std::exchange(reused, reused->next());
        remove(surplus);
    }
    m_selection = {};
    textChanged();
    m_textWasRead = false;
    // The given text is the whole text already, which a find or a read would otherwise gather from every paragraph.
    // Summing the paragraphs' lengths to tell would visit each of them once more.
    if (!formatted && isWhole) {
        VxOwnedString whole = VxRetained(text);
        if (VxStringMakeImmutable(whole)) {
            m_text = std::move(whole);
            m_textIsPatched = false;
        }
    }
}

VxOwnedString VxParagraphList::getText() const
{
    if (!m_text) {
        m_text = gatherText();
        m_textIsPatched = false;
    }
    if (!VxStringMakeImmutable(m_text))
        return VxRetained(kVxEmptyString);
    m_textWasRead = true;
    return m_text;
}

VxOwnedString VxParagraphList::getText(VxIndexRange range) const
{
    range.end = std::min(range.end, getLength());
    VxOwnedString text;
    bool complete = !range.isEmpty() && VxStringCreateMutable(range.length(), text.out());
    bool isFirst = true;
    forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange part) {
        complete = complete && (std::exchange(isFirst, false) || VxStringAppendNativeChar(text, '\n')) &&
                   VxStringAppendSubstring(text, paragraph.getText(), {part.start, part.length()});
    });
    return complete && VxStringMakeImmutable(text) ? text : VxRetained(kVxEmptyString);
}

// The whole text needs no search of the index: every paragraph in turn, with a line feed after each but the last. The
// text of a lone paragraph is the whole text as it stands.
VxOwnedString VxParagraphList::gatherText() const
{
    if (m_first != nullptr && m_first == m_last)
        return m_first->copyText();
    uint64_t length = 0;
    for (const VxParagraph* paragraph = m_first; paragraph; paragraph = paragraph->next())
        length += uint64_t{paragraph->getLength()} + 1;
    VxOwnedString text;
    if (length <= 1 || length - 1 > kVxStringMaxLength || !VxStringCreateMutable(uint32_t(length - 1), text.out()))
        return VxRetained(kVxEmptyString);
    for (const VxParagraph* paragraph = m_first; paragraph; paragraph = paragraph->next()) {
        if ((paragraph != m_first && !VxStringAppendNativeChar(text, '\n')) ||
            !VxStringAppend(text, paragraph->getText()))
            return VxRetained(kVxEmptyString);
    }
    return VxStringMakeImmutable(text) ? text : VxRetained(kVxEmptyString);
}

// A script that reads and writes chunks in turn wants the whole text each time, and patching that is much cheaper than
// gathering it again. It is let go when nobody has read it since the last edit.
VxOwnedString VxParagraphList::takeTextToPatch(VxStringRef inserted)
{
    VxOwnedString text = std::move(m_text);
    const bool worthwhile = std::exchange(m_textWasRead, false) && text;
    return worthwhile && VxStringIsNative(text) && VxStringIsNative(inserted) ? text : nullptr;
}

VxTextPosition VxParagraphList::replaceRange(VxIndexRange range, VxStringRef text, VxDeletionMode mode)
{
    const uint32_t length = getLength();
    range.start = std::min(range.start, length);
    range.end = std::clamp(range.end, range.start, length);
    VxOwnedString whole = takeTextToPatch(text);

    const VxTextPosition place = deleteRange(range, mode);
    place.paragraph->setFocusIndex(place.index);
    VxParagraph& last = place.paragraph->insertText(text);

    if (whole && VxStringMakeMutable(whole) && VxStringReplace(whole, {range.start, range.length()}, text) &&
        VxStringGetLength(whole) == getLength()) {
        m_text = std::move(whole);
        m_textIsPatched = true;
    }
    return {&last, last.getFocusIndex()};
}

VxTextPosition VxParagraphList::deleteRange(VxIndexRange range, VxDeletionMode mode)
{
    const VxTextPosition from = findIndex(range.start);
    if (range.isEmpty())
        return from;
    const VxTextPosition to = findIndex(range.end);
    VxParagraph& head = *from.paragraph;
    if (to.paragraph == &head) {
        head.deleteRange({from.index, to.index}, mode);
        return from;
    }

    head.deleteRange({from.index, head.getLength()}, mode);
    const VxTextRun placeholder = head.m_runs.back();
    while (head.next() != to.paragraph)
        remove(*head.next());
    to.paragraph->deleteRange({0, to.index});
    head.joinNext();
    // Joining drops empty runs, and with them what the mode has left for the new text.
    if (mode != VxDeletionMode::LikeTextBefore && placeholder.isEmpty())
        head.changeRuns(placeholder.getRange(), [&](VxTextRun& run) { run = placeholder; });
    return from;
}

VxTextPosition VxParagraphList::insertParagraphs(uint32_t index, VxParagraphList& source, bool keepFirstAttributes)
{
    const VxTextPosition place = findIndex(index);
    if (source.isEmpty())
        return place;

    VxParagraph& head = *place.paragraph;
    VxParagraph& tail = head.split(place.index);
    while (!source.isEmpty())
        insertAfter(tail.prev(), source.remove(*source.first()));
    head.joinNext(keepFirstAttributes);

    VxParagraph& last = *tail.prev();
    const uint32_t end = last.getLength();
    last.joinNext(true);
    head.mergeEqualRuns();
    last.mergeEqualRuns();
    return {&last, end};
}

std::unique_ptr<VxParagraphList> VxParagraphList::copyRange(VxIndexRange range) const
{
    auto copy = std::make_unique<VxParagraphList>();
    forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange part) { copy->append(paragraph.copyRange(part)); });
    return copy;
}
