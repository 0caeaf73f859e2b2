// Sorting the lines of a field, which keep their styles, and replacing text in a range of it.

#include "engine/controls/field/field.h"
#include "engine/exec/context.h"
#include "engine/exec/strings/sorting.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/text/paragraph_list.h"

// Rearranges or rewrites the paragraphs stored for one card. Sorting makes its keys from copied
// texts, checks that the paragraphs are still the same, and then moves the paragraph objects
// themselves into a new list, which is how styles survive. Replacing collects all hits before it
// edits the list in place, and lays the field out again only if that list is the one in use.
bool VxField::sortParagraphs(VxExecutionContext& context, uint32_t cardId, VxSortDirection direction, VxSortKind kind,
                             VxExpression* key)
{
    const VxObjectPin pin(*this);
    VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    // Held, so that it can still be asked whether it changed when a key expression has replaced it.
    const std::shared_ptr<VxParagraphList> held = findCardData(cardId, false)->getParagraphs();
    const uint64_t before = paragraphs.getChangeCount();
    // The keys come from copies of the texts, for a key expression may change the field.
    std::vector<VxOwnedString> texts;
    for (const VxParagraph& paragraph : paragraphs)
        texts.push_back(paragraph.copyText());
    // An empty last line is kept out of the sort and put back at the end: lines b, a and an empty
    // one become a, b and the empty one. A lone empty line is sorted as usual.
    const bool keepsLastEmpty = !texts.empty() && VxStringIsEmpty(texts.back()) && texts.size() > 1;
    if (keepsLastEmpty)
        texts.pop_back();

    std::vector<VxSortPair> pairs;
    for (uint32_t index = 0; index < texts.size(); ++index)
        pairs.push_back({VxStringsMakeSortKey(context, kind, VxValueOf(texts[index].get()), key), index});
    VxCardData* data = findCardData(cardId, false);
    // Nothing has been moved yet, so giving up here leaves the field as the key expression left
    // it.
    if (!data || paragraphs.getChangeCount() != before || data->getParagraphs().get() != &paragraphs)
        return false;
    VxStringsSortKeys(pairs, direction, kind, context.compareOptions());

    std::vector<std::unique_ptr<VxParagraph>> taken;
    // Taken in order from the front, so that a pair's element, an index into the texts, also finds
    // its paragraph.
    while (!paragraphs.isEmpty())
        taken.push_back(paragraphs.remove(*paragraphs.first()));
    auto sorted = std::make_unique<VxParagraphList>();
    for (const VxSortPair& pair : pairs)
        sorted->append(std::move(taken[pair.element]));
    if (keepsLastEmpty)
        sorted->append(std::move(taken.back()));
    installParagraphs(cardId, std::move(sorted));
    return true;
}

bool VxField::replaceInRange(VxExecutionContext& context, uint32_t cardId, VxIndexRange range, VxStringRef pattern,
                             VxStringRef replacement, bool preserveStyles)
{
    if (VxStringIsEmpty(pattern))
        return true;
    VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    const VxOwnedString text = paragraphs.getText(range);
    const VxStringOptions options = context.compareOptions();
    const uint32_t patternLength = VxStringGetLength(pattern);
    const uint32_t replacementLength = VxStringGetLength(replacement);
    // The hits are found first and replaced from the last, so that the earlier indices hold.
    std::vector<uint32_t> hits;
    for (uint32_t from = 0; from < VxStringGetLength(text);) {
        VxRange found;
        if (!VxStringFind(text, {from, VxStringGetLength(text) - from}, pattern, options, found))
            break;
        hits.push_back(range.start + found.offset);
        // Going on after the hit keeps hits from overlapping: "aa" in "aaaa" is found at 0 and 2.
        from = found.end();
    }
    if (hits.empty())
        return true;
    const VxObjectPin pin(*this);
    Vxundos.removeStepsOf(*this);
    hideCaret();
    clearSelection();
    for (VxParagraph& paragraph : paragraphs)
        paragraph.clearSelection();
    const VxDeletionMode mode = preserveStyles ? VxDeletionMode::LikeDeletedText : VxDeletionMode::Unstyled;
    // Hits are replaced from the first on, and shift holds how far the earlier replacements moved
    // the rest. With a pattern of 3 and a replacement of 5 characters, hits at 4 and 10 are
    // replaced at 4 and 12.
    int64_t shift = 0;
    for (const uint32_t hit : hits) {
        const auto start = static_cast<uint32_t>(hit + shift);
        (void)paragraphs.replaceRange({start, start + patternLength}, replacement, mode);
        shift += int64_t{replacementLength} - patternLength;
    }
    if (&paragraphs == m_paragraphs.get()) {
        m_found = {};
        disarmLink();
        m_paragraphs->selection() = {m_paragraphs->first(), nullptr, nullptr};
        recomputeLayout(false);
        redrawIfOpen();
    }
    return true;
}
