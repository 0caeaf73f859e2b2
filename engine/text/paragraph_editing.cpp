// Inserting and deleting text, and splitting and joining paragraphs.

#include "engine/text/paragraph_list.h"

namespace {

// Changes the text of a paragraph and keeps its runs and focus in step with it. insertSubstring,
// deleteRange and joinNext change the text first with replaceText, and touch the runs and the
// focus only once that has succeeded. insertText puts the first line in here, splits the paragraph
// at the focus and adds a paragraph for each line in between. deleteAtFocus turns an action into a
// range, copies that range for the caller and then deletes it. Splitting and joining go through
// m_list, which links and unlinks the paragraphs.
uint32_t findParagraphBreak(VxTextView text, uint32_t from)
{
    constexpr char16_t breaks[] = {u'\n', kVxParagraphSeparator, 0};
    const size_t found =
        text.isNative() ? text.nativeView().find('\n', from) : text.unitsView().find_first_of(breaks, from);
    // Without a break the search gives npos, which becomes the text's length, so callers test for
    // that length.
    return uint32_t(std::min<size_t>(found, text.length()));
}

bool deletesBackwards(VxFieldEditAction action)
{
    using enum VxFieldEditAction;
    return action == DeleteCharBefore || action == DeleteCodePointBefore || action == DeleteWordBefore;
}

bool deletesForwards(VxFieldEditAction action)
{
    return action == VxFieldEditAction::DeleteCharAfter || action == VxFieldEditAction::DeleteWordAfter;
}

} // namespace

std::unique_ptr<VxParagraph> VxParagraph::copyRange(VxIndexRange range) const
{
    range.start = std::min(range.start, getLength());
    range.end = std::clamp(range.end, range.start, getLength());
    if (range.length() == getLength())
        return std::make_unique<VxParagraph>(*this);

    VxOwnedString text;
    if (!VxStringCopySubstring(m_text, {range.start, range.length()}, text.out()))
        return std::make_unique<VxParagraph>();
    auto copy = std::make_unique<VxParagraph>(text);
    copy->copyAttributes(*this);
    // A copy that begins past the start of the paragraph does not take its listIndex along.
    if (range.start > 0 && getListIndex() != 0)
        copy->changeAttributes([](VxParagraphAttributes& attributes) { attributes.listIndex = 0; });

    copy->m_runs.clear();
    // Indices are clamped to the range and then counted from its start: with runs 0..3 and 3..8,
    // the range 2..5 gives 0..1 and 1..3.
    const auto moved = [range](uint32_t index) { return std::clamp(index, range.start, range.end) - range.start; };
    for (const VxTextRun& run : getRuns().subspan(findRun(range.start))) {
        // The first run is taken even for an empty range, because findRun needs at least one run
        // in every paragraph.
        if (!copy->m_runs.empty() && run.getStart() >= range.end)
            break;
        copy->m_runs.push_back(run.withRange({moved(run.getStart()), moved(run.getEnd())}));
    }
    return copy;
}

// Puts everything from the index on into a new paragraph after this one and returns that. A line
// feed right at the index is dropped, as the paragraph break takes its place.
VxParagraph& VxParagraph::split(uint32_t index)
{
    index = std::min(index, getLength());
    const uint32_t dropped = index < getLength() && VxStringGetCharAtIndex(m_text, index) == '\n' ? 1 : 0;
    // The tail is copied before the text is cut below, while its characters and runs are still
    // here.
    std::unique_ptr<VxParagraph> tail = copyRange({index + dropped, getLength()});
    // copyRange has done this already unless the split is at 0 without a line feed to drop, where
    // it copies the whole paragraph, listIndex included.
    if (tail->getListIndex() != 0)
        tail->changeAttributes([](VxParagraphAttributes& attributes) { attributes.listIndex = 0; });
    if (m_focus >= index)
        tail->setFocusIndex(std::exchange(m_focus, 0) - index);

    if (index < getLength() && replaceText({index, getLength()}, VxStringGetView(kVxEmptyString))) {
        // The run found at the index becomes the last and ends there. At index 0 it stays as an
        // empty run, so that m_runs is not left without one.
        m_runs.resize(findRun(index) + 1);
        m_runs.back().setRange({m_runs.back().getStart(), index});
    }
    return m_list->insertAfter(this, std::move(tail));
}

// Appends the next paragraph to this one and leaves the focus at the joint. It returns false, with
// both paragraphs as they were, if there is no next one, the joined text would be too long or the
// text cannot be changed.
bool VxParagraph::joinNext(bool keepOwnAttributes)
{
    const uint32_t joint = getLength();
    if (!m_next || m_next->getLength() > kVxStringMaxLength - joint ||
        !replaceText({joint, joint}, VxStringGetView(m_next->m_text)))
        return false;

    // The text has been appended by now, since it was read from the paragraph that leaves the list
    // here. Selection pointers to that paragraph move to this one, and it is destroyed on return.
    const std::unique_ptr<VxParagraph> following = m_list->remove(*m_next);
    if (joint == 0 && !keepOwnAttributes)
        copyAttributes(*following);
    // With a joint at 4, a run 0..3 of the following paragraph becomes 4..7.
    for (const VxTextRun& run : following->m_runs)
        m_runs.push_back(run.withRange({run.getStart() + joint, run.getEnd() + joint}));
    removeEmptyRuns();
    m_focus = joint;
    return true;
}

void VxParagraph::insertSubstring(VxStringRef text, VxRange range)
{
    const VxTextView inserted = VxStringGetView(text).slice(range);
    if (inserted.empty())
        return;
    const uint32_t before = getLength();
    if (!replaceText({m_focus, m_focus}, inserted))
        return;
    // The runs still have their old ranges here, so the run is looked up with the old focus before
    // it grows and pushes the later ones along.
    const uint32_t growth = getLength() - before;
    resizeRun(findRunForInsertion(m_focus), growth);
    m_focus += growth;
}

// Returns the paragraph where the new text ends, with the focus behind it. Inserting "a\nb\nc"
// between the letters of "xy" gives "xa", "b" and "cy", and returns the last with its focus at 1.
VxParagraph& VxParagraph::insertText(VxStringRef source)
{
    // The paragraph's own text would change while it is being read, so a copy is inserted instead.
    const VxOwnedString text = source == m_text ? copyText() : VxRetained(source);
    const VxTextView view = VxStringGetView(text);
    uint32_t end = findParagraphBreak(view, 0);
    insertSubstring(text, {0, end});
    if (end == view.length()) {
        collapseSelection();
        return *this;
    }

    // The rest of this paragraph moves once, however many paragraphs come in between.
    const VxTextRun pattern = findRunAtIndex(m_focus).withRange({});
    VxParagraph& tail = splitAtFocus();
    m_selectionStart = m_selectionEnd = m_anchor = kVxNoTextIndex;
    uint32_t start = end + 1;
    for (; (end = findParagraphBreak(view, start)) < view.length(); start = end + 1) {
        auto middle = std::make_unique<VxParagraph>();
        middle->copyAttributes(tail);
        middle->m_runs.front() = pattern;
        middle->insertSubstring(text, {start, end - start});
        middle->m_focus = 0;
        // The place before the tail is looked up anew each time, which keeps the middle paragraphs
        // in the order of their lines.
        m_list->insertAfter(tail.prev(), std::move(middle));
    }
    tail.insertSubstring(text, {start, end - start});
    tail.collapseSelection();
    return tail;
}

void VxParagraph::deleteRange(VxIndexRange range, VxDeletionMode mode)
{
    if (range.end > getLength() || range.start > range.end)
        return;
    // A copy, because cutRuns may erase the run or move another into its place.
    const VxTextRun firstDeleted = findRunAtIndex(range.start);
    // Deleting 2..5 takes a focus of 7 to 4, and one of 3 to 2.
    const uint32_t focus = m_focus >= range.end ? m_focus - range.length() : std::min(m_focus, range.start);
    if (!replaceText(range, VxStringGetView(kVxEmptyString)))
        return;
    cutRuns(range);
    m_focus = focus;
    collapseSelection();

    // An empty run left at the place waits for new text, and findRunForInsertion prefers it.
    // LikeDeletedText needs one only if the deleted text began its run; otherwise the rest of that
    // run stands just before the place and is continued anyway.
    const VxIndexRange place{range.start, range.start};
    if (mode == VxDeletionMode::Unstyled)
        changeRuns(place, [&](VxTextRun& run) { run = VxTextRun(place); });
    else if (mode == VxDeletionMode::LikeDeletedText && firstDeleted.getStart() == range.start)
        changeRuns(place, [&](VxTextRun& run) { run = firstDeleted.withRange(place); });
}

void VxParagraph::deleteSelection()
{
    if (m_selectionStart != m_selectionEnd) {
        setFocusIndex(m_selectionStart);
        deleteRange({m_selectionStart, m_selectionEnd});
    }
    clearSelection();
}

// Answers Before or After, with nothing changed, when the deletion would have to cross the
// paragraph's edge. Otherwise it deletes within the paragraph and hands out a copy of what went.
VxParagraphSide VxParagraph::deleteAtFocus(VxFieldEditAction action, std::unique_ptr<VxParagraph>& deleted)
{
    if (deletesBackwards(action) && m_focus == 0)
        return VxParagraphSide::Before;
    if (deletesForwards(action) && m_focus == getLength())
        return VxParagraphSide::After;

    // This must come before the range is worked out, as it can lengthen the text and move the
    // focus.
    if (action == VxFieldEditAction::DeleteCodePointBefore)
        decomposeCharacterBeforeFocus();
    const VxIndexRange range = rangeDeletedBy(action);
    deleted = copyRange(range);
    deleteRange(range);
    return VxParagraphSide::Within;
}

VxIndexRange VxParagraph::rangeDeletedBy(VxFieldEditAction action)
{
    switch (action) {
        using enum VxFieldEditAction;
    case DeleteCharBefore: return {previousCharacterIndex(m_focus), m_focus};
    case DeleteCodePointBefore:
        // A code point may take two units, so its width is subtracted rather than 1. The focus
        // must be above 0, which deleteAtFocus has checked.
        return {m_focus - VxUnicodeCodepointWidth(VxStringGetView(m_text).codepointBefore(m_focus)), m_focus};
    case DeleteWordBefore: return {previousWordStart(m_focus), m_focus};
    case DeleteCharAfter: return {m_focus, nextCharacterIndex(m_focus)};
    case DeleteWordAfter: return {m_focus, nextWordEnd(m_focus)};
    case DeleteToLineStart: return {getLineRangeAtIndex(m_focus).start, m_focus};
    case DeleteToLineEnd: return {m_focus, getLineRangeAtIndex(m_focus).end};
    case DeleteToParagraphStart: return {0, m_focus};
    case DeleteToParagraphEnd: return {m_focus, getLength()};
    default: return {m_focus, m_focus};
    }
}

// So that an accent can be taken off its letter.
void VxParagraph::decomposeCharacterBeforeFocus()
{
    const VxIndexRange character{previousCharacterIndex(m_focus), m_focus};
    VxOwnedString composed;
    VxOwnedString decomposed;
    // A shorter result is turned down, so the growth below, an unsigned difference, cannot wrap.
    if (!VxStringCopySubstring(m_text, {character.start, character.length()}, composed.out()) ||
        !VxStringNormalizedCopyNFD(composed, decomposed.out()) || VxStringGetLength(decomposed) < character.length())
        return;

    const uint32_t before = getLength();
    if (!replaceText(character, VxStringGetView(decomposed)))
        return;
    // If one unit becomes a letter and an accent, the character's last run grows by 1 and the
    // focus moves on by 1, to just behind the accent.
    resizeRun(findRun(character.end, VxCaretAffinity::Trailing), getLength() - before);
    m_focus += getLength() - before;
}
