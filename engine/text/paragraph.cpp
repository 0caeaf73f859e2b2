// A paragraph's life, its text, and the characters and words in that.

#include "engine/text/paragraph.h"

#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/paragraph_visitor.h"
#include "foundation/unicode/locale.h"
#include "foundation/unicode/properties.h"

namespace {

// Null when the iterator cannot be made or cannot take the text. The callers then fall back to the
// start or the end of the paragraph.
VxOwnedBreakIterator wordIteratorOver(VxStringRef text)
{
    VxOwnedBreakIterator iterator;
    if (!VxLocaleBreakIteratorCreate(kVxBasicLocale, VxBreakIteratorType::Word, iterator) ||
        !VxLocaleBreakIteratorSetText(iterator.get(), text))
        return nullptr;
    return iterator;
}

// A failed copy gives the empty string, so callers that build runs have to measure the copy and
// not the source.
VxOwnedString immutableCopy(VxStringRef text)
{
    VxOwnedString copy;
    return VxStringCopy(text, copy.out()) ? copy : VxRetained(kVxEmptyString);
}

} // namespace

// The text stays immutable, and shared, until it is first edited.
VxParagraph::VxParagraph(VxStringRef text) : m_text(immutableCopy(text)), m_runs{VxTextRun({0, getLength()})} {}

VxParagraph::VxParagraph(const VxParagraph& source) : Node(source), m_text(source.copyText()), m_runs(source.m_runs)
{
    // The copied runs cover the source's text. If copying the text failed, they would reach beyond
    // the empty text, so a single default run replaces them.
    if (getLength() != source.getLength())
        m_runs = {VxTextRun()};
    copyAttributes(source);
}

VxParagraph::~VxParagraph() = default;

VxTextClient* VxParagraph::getOwner() const
{
    return m_list ? m_list->getOwner() : nullptr;
}

bool VxParagraph::visit(uint32_t style, VxParagraphVisitor& visitor)
{
    // The paragraph is reported once, before its runs or after them. The first false from the
    // visitor ends the visit and is passed on.
    const bool childrenFirst = (style & VxVisitStyle::ChildrenFirst) != 0;
    if (!childrenFirst && !visitor.onParagraph(*this))
        return false;
    for (const VxTextRun& run : m_runs) {
        if (!visitor.onTextRun(*this, run))
            return false;
    }
    return !childrenFirst || visitor.onParagraph(*this);
}

// Drops what only an open paragraph needs: the layout and the selection. The focus index stays.
void VxParagraph::close()
{
    mergeRuns();
    m_layout.reset();
    invalidateLayout();
    m_selectionStart = m_selectionEnd = m_anchor = kVxNoTextIndex;
}

VxOwnedString VxParagraph::copyText() const
{
    return immutableCopy(m_text);
}

uint32_t VxParagraph::countCharacters() const
{
    // Trivial text counts one character for each code unit; other text is counted in grapheme
    // clusters.
    return VxStringIsTrivial(m_text) ? getLength() : VxStringUnmapGraphemeIndices(m_text, {0, getLength()}).length;
}

void VxParagraph::setText(VxStringRef text)
{
    m_text = immutableCopy(text);
    // The run is measured from the new text, so the text has to be set first. Attributes stay, and
    // textChanged() pulls the focus and selection back into the text.
    m_runs.setOnePlainRun({0, getLength()});
    textChanged();
}

void VxParagraph::renew(VxOwnedString text)
{
    // Text that cannot change is taken as it is handed over.
    m_text = VxStringIsMutable(text) ? immutableCopy(text) : std::move(text);
    m_runs.setOnePlainRun({0, getLength()});
    m_attributes.reset();
    m_layout.reset();
    m_listNumberStamp = 0;
    m_listNumber = 0;
    m_focus = 0;
    m_selectionStart = m_selectionEnd = m_anchor = kVxNoTextIndex;
    m_affinity = VxCaretAffinity::Trailing;
    m_selectedFromStart = m_selectedToEnd = false;
    textChanged();
}

void VxParagraph::appendText(VxStringRef text, const VxRunStyle& style)
{
    // Taken before the text grows, because it is where the new run begins: adding "de" to "abc"
    // gives a run from 3 to 5.
    const uint32_t start = getLength();
    if (!replaceText({start, start}, VxStringGetView(text)))
        return;
    if (!m_runs.back().isEmpty())
        m_runs.emplace_back();
    if (!style.isEmpty())
        m_runs.back().importStyle(style);
    m_runs.back().setRange({start, getLength()});
}

// Changes the characters only. The runs still fit the old text on return, so the caller has to
// adjust them, as appendText() does.
bool VxParagraph::replaceText(VxIndexRange range, VxTextView text)
{
    if (!VxStringIsMutable(m_text) && !VxStringMakeMutable(m_text))
        return false;
    // What stays of the old text counts against the maximum: replacing 4 of 10 units leaves room
    // for the maximum less 6. Longer text is cut to that.
    const uint32_t room = kVxStringMaxLength - (getLength() - range.length());
    if (!VxStringReplaceWithText(m_text, {range.start, range.length()}, text.slice({0, room})))
        return false;
    textChanged();
    return true;
}

void VxParagraph::textChanged()
{
    const uint32_t length = getLength();
    const auto keepInText = [length](uint32_t& index) {
        // The "no index" value has to pass untouched, or clamping would turn a missing selection
        // into one at the end of the text.
        if (index != kVxNoTextIndex && index > length)
            index = length;
    };
    keepInText(m_focus);
    keepInText(m_selectionStart);
    keepInText(m_selectionEnd);
    keepInText(m_anchor);
    m_needsLayout = true;
    // A paragraph in no list has no tree or list to tell; it is only marked for layout.
    if (m_list) {
        VxParagraphTree::textChanged(*this);
        m_list->textChanged();
    }
}

bool VxParagraph::isWhiteSpace(char32_t codepoint)
{
    return VxUnicodeIsWhitespace(codepoint);
}

bool VxParagraph::isPunctuation(char32_t codepoint)
{
    return VxUnicodeIsPunctuation(codepoint);
}

bool VxParagraph::isWhiteSpaceAt(uint32_t index) const
{
    return index < getLength() && isWhiteSpace(VxStringGetCharAtIndex(m_text, index));
}

uint32_t VxParagraph::nextCharacterIndex(uint32_t index) const
{
    return index >= getLength() ? getLength() : std::min(VxStringNextGraphemeBreak(m_text, index), getLength());
}

uint32_t VxParagraph::previousCharacterIndex(uint32_t index) const
{
    index = std::min(index, getLength());
    const uint32_t previous = index == 0 ? 0 : VxStringPreviousGraphemeBreak(m_text, index);
    // When no earlier break is found, the start of the text is the answer.
    return previous == kVxNoGraphemeBreak ? 0 : previous;
}

uint32_t VxParagraph::precedingWordBoundary(uint32_t index) const
{
    const VxOwnedBreakIterator words = wordIteratorOver(m_text);
    // A negative answer from the iterator, which means that no boundary precedes, becomes 0.
    return words ? uint32_t(std::max(VxLocaleBreakIteratorPreceding(words.get(), std::min(index, getLength())), 0)) : 0;
}

uint32_t VxParagraph::followingWordBoundary(uint32_t index) const
{
    // At or past the end no iterator is made, and the length is the answer.
    const VxOwnedBreakIterator words = index < getLength() ? wordIteratorOver(m_text) : nullptr;
    const int32_t boundary = words ? VxLocaleBreakIteratorFollowing(words.get(), index) : kVxBreakIteratorDone;
    return boundary == kVxBreakIteratorDone ? getLength() : uint32_t(boundary);
}

// The start of the last word that begins before the index.
uint32_t VxParagraph::previousWordStart(uint32_t index) const
{
    index = previousCharacterIndex(index);
    while (index > 0 && isWhiteSpaceAt(index))
        index = previousCharacterIndex(index);
    // The boundary sought lies strictly before the index given, so the search starts behind the
    // word's last character; otherwise a word of one letter would be missed. In "one two" with two
    // trailing spaces, index 9 steps back to 6, the search starts from 7, and the answer is 4.
    return precedingWordBoundary(nextCharacterIndex(index));
}

// The end of the first word that ends after the index.
uint32_t VxParagraph::nextWordEnd(uint32_t index) const
{
    // Ends at the latest at the end of the text, where isWhiteSpaceAt() is false. In "one two", 3
    // moves to 4 and the answer is 7.
    while (isWhiteSpaceAt(index))
        index = nextCharacterIndex(index);
    return followingWordBoundary(index);
}
