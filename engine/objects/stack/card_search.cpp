/*
 * Finds, marks and sorts by making each card of a stack current in turn and then returning to the
 * card it began with. visitCards is the shared walk, and its callbacks search the card through
 * Search, evaluate a condition or make a sort key. Cards and fields are held by handles between
 * the steps, because what is evaluated on the way may delete them. After the walk a find goes to
 * the card it found, sorting goes to the first card in the new order, and marking stays where it
 * was.
 */
#include "engine/objects/stack/card_search.h"

#include "engine/core/error_list.h"
#include "engine/core/util/c_strings.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/sort_and_replace.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

// Makes each card current in turn, until the visit answers false. Then the card that was current is so again.
template<typename Visit>
void visitCards(VxStack& stack, bool fromCurrent, Visit visit)
{
    const VxHandleOf<VxCard> start = &stack.ensureCurrentCard();
    // A snapshot, so a card added during the walk is not visited and a deleted one shows up as an
    // empty handle.
    std::vector<VxHandleOf<VxCard>> cards = stack.getCards().snapshot();
    // While a group is being edited, the current card is the only one visited.
    if (stack.isEditingBackground())
        cards = {start};
    else if (fromCurrent)
        std::rotate(cards.begin(), std::find(cards.begin(), cards.end(), start.get()), cards.end());

    for (const VxHandleOf<VxCard>& card : cards) {
        if (!card)
            continue;
        const VxObjectPin pin(*card.get());
        stack.pointAtCard(*card.get());
        if (!visit(*card.get()))
            break;
    }
    stack.returnToCard(start.get());
}

struct Search {
    VxExecutionContext& context;
    VxFindMode mode;
    std::vector<VxOwnedString> words;
    VxChunk* field;

    VxControl* resolveField() const
    {
        // A card on which the field cannot be resolved is no error; it just does not match.
        const VxErrorLock quiet;
        VxObject* object = field->resolveObject(context).object;
        context.ignoreError();
        return object && object->getType() == VxObjectType::Field ? static_cast<VxControl*>(object) : nullptr;
    }

    // Only the first word continues from the last find, and only it is recorded.
    bool findOnCard(VxCard& card, bool continuing, bool record) const
    {
        // Resolved anew on each card, since the same chunk may lead to another field there.
        VxControl* only = field ? resolveField() : nullptr;
        if (field && only == nullptr)
            return false;
        // Every word has to be found, and the first one missing settles it for this card.
        for (const VxOwnedString& word : words) {
            if (!(only ? only->find(context, card.getId(), mode, word, record)
                       : card.find(context, mode, word, continuing, record)))
                return false;
            continuing = record = false;
        }
        return true;
    }
};

} // namespace

VxControl* VxGetFoundField()
{
    return static_cast<VxControl*>(VxObjectHandle(Vxfoundfield).get());
}

void VxClearFoundText()
{
    if (VxControl* field = VxGetFoundField())
        field->clearFoundText();
}

std::vector<VxOwnedString> VxStackSplitFindWords(VxStringRef text, VxFindMode mode)
{
    std::vector<VxOwnedString> words;
    // A length of 0 skips the loop, so the text is returned in one piece below.
    const uint32_t length = mode == VxFindMode::Whole || mode == VxFindMode::String ? 0 : VxStringGetLength(text);
    // Each round ends at a space and the next starts behind it. For "ab", two spaces and "c" the
    // rounds give "ab", an empty piece that is dropped, and "c".
    for (uint32_t start = 0, end = 0; start < length; start = ++end) {
        while (end < length && !VxCharIsSpace(VxStringGetCharAtIndex(text, end)))
            ++end;
        if (VxOwnedString word; end > start && VxStringCopySubstring(text, {start, end - start}, word.out()))
            words.push_back(std::move(word));
    }
    // Empty text, or text of nothing but spaces, is looked for as it is, so the list has at least
    // one entry.
    if (words.empty())
        words.push_back(VxRetained(text));
    return words;
}

void VxStackFind(VxStack& stack, VxExecutionContext& context, VxFindMode mode, VxStringRef text, VxChunk* field)
{
    const VxObjectPin pin(stack);
    const Search search{context, mode, VxStackSplitFindWords(text, mode), field};
    // While this handle is valid, the search goes on from the last find; it is emptied after the
    // first card that does not match.
    VxHandleOf<VxControl> continued = VxGetFoundField();
    VxHandleOf<VxCard> found;
    visitCards(stack, true, [&](VxCard& card) {
        if (search.findOnCard(card, continued.isValid(), true)) {
            found = &card;
            return false;
        }
        // The failed search may have recorded another field in Vxfoundfield, so the field of the
        // last find is cleared separately.
        VxClearFoundText();
        if (continued)
            std::exchange(continued, nullptr)->clearFoundText();
        return true;
    });

    if (!found) {
        stack.redrawAll();
        return context.setTheResultToCString("not found");
    }
    // The walk has returned to the card it started from, so only a find on another card needs a
    // move.
    if (found != stack.getCurrentCard()) {
        // Going to a card would take the mark away again.
        const auto foundField = std::exchange(Vxfoundfield, nullptr);
        stack.setCard(*found.get());
        Vxfoundfield = foundField;
    }
    if (VxControl* foundField = VxGetFoundField(); foundField && stack.isOpen())
        foundField->showFoundText();
    context.setTheResultToEmpty();
}

void VxStackMarkCardsByFind(VxStack& stack, VxExecutionContext& context, VxFindMode mode, VxStringRef text,
                            VxChunk* field, bool mark)
{
    const VxObjectPin pin(stack);
    const Search search{context, mode, VxStackSplitFindWords(text, mode), field};
    VxClearFoundText();
    visitCards(stack, true, [&](VxCard& card) {
        // Neither continues nor records, so each card is judged from its beginning and no found
        // field is set.
        if (search.findOnCard(card, false, false))
            card.setMarked(mark);
        return true;
    });
}

void VxStackMarkCardsWhere(VxStack& stack, VxExecutionContext& context, VxExpression* condition, bool mark)
{
    const VxObjectPin pin(stack);
    const VxErrorLock quiet;
    visitCards(stack, false, [&](VxCard& card) {
        // Starts as true, so that a missing condition marks the card. When the evaluation fails,
        // the card keeps its mark as it was.
        bool holds = true;
        if (condition == nullptr || context.evalExprAsBool(*condition, VxExecErrors::MarkCondition, holds)) {
            if (holds)
                card.setMarked(mark);
        }
        context.ignoreError();
        return true;
    });
}

bool VxStackSortCards(VxStack& stack, VxExecutionContext& context, const VxSortRule& rule, bool markedOnly)
{
    if (rule.key == nullptr)
        return false;
    const VxObjectPin pin(stack);
    // Otherwise visitCards would look at the temporary card alone.
    stack.stopEditingBackground();
    const VxDefaultStackScope scope(&stack);

    std::vector<VxHandleOf<VxCard>> cards;
    std::vector<VxSortPair> pairs;
    visitCards(stack, true, [&](VxCard& card) {
        if (!markedOnly || card.isMarked()) {
            // The index leads back from a sorted pair to its card, as the sort moves the pairs and
            // leaves `cards` alone.
            const auto index = static_cast<uint32_t>(cards.size());
            cards.emplace_back(&card);
            // The key is evaluated while its card is current, so it can refer to "this card".
            pairs.push_back({VxStringsMakeSortKey(context, rule.kind, kVxEmptyString, rule.key), index});
        }
        return true;
    });
    context.ignoreError();
    VxStringsSortKeys(pairs, rule.direction, rule.kind, context.compareOptions());

    std::vector<VxCard*> order;
    order.reserve(pairs.size());
    // Keys c, a, b in ascending order leave the elements as 1, 2, 0, and the cards are listed that
    // way.
    for (const VxSortPair& pair : pairs)
        order.push_back(cards[pair.element].get());
    stack.reorderCards(order);
    stack.setCard(*stack.getCards().first());
    return true;
}
