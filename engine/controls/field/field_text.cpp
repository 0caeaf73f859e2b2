// The text that a field keeps for each card.

#include "engine/controls/field/field.h"
#include "engine/core/properties/property_table.h"
#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"

namespace {

constexpr VxPropertyInfo kRows[] = {
    property<&VxField::GetText, &VxField::SetText>(VxPropertyId::Text),
};
const VxPropertyRegistration kRegistration(Vxfieldproperties, kRows);

} // namespace

uint32_t VxField::storedIdOf(uint32_t cardId) const
{
    if (getFlag(VxFieldFlags::SharedText))
        return 0;
    if (cardId != 0)
        return cardId;
    if (m_paragraphs)
        return m_shownId;
    const VxCard* card = getStack() ? getCard() : nullptr;
    return card ? card->getId() : 0;
}

VxCardDataList::iterator VxField::findStored(uint32_t storedId)
{
    return std::ranges::find(m_cardTexts, storedId, &VxCardData::getId);
}

VxCardData* VxField::findCardData(uint32_t cardId, bool create)
{
    const uint32_t storedId = storedIdOf(cardId);
    // The shown text comes first, and is the one that a script's reads and puts nearly always ask for.
    if (!m_cardTexts.empty() && m_cardTexts.front()->getId() == storedId) [[likely]]
        return m_cardTexts.front().get();
    if (const auto found = findStored(storedId); found != m_cardTexts.end())
        return found->get();
    return create ? m_cardTexts.emplace_back(std::make_shared<VxCardData>(storedId)).get() : nullptr;
}

VxParagraphList& VxField::getParagraphsForCard(uint32_t cardId)
{
    VxParagraphList& paragraphs = *findCardData(cardId, true)->getParagraphs();
    paragraphs.setOwner(this);
    return paragraphs;
}

void VxField::showText(uint32_t storedId)
{
    hideText();
    auto text = findStored(storedId);
    if (text == m_cardTexts.end())
        text = m_cardTexts.insert(text, std::make_shared<VxCardData>(storedId));
    std::rotate(m_cardTexts.begin(), text, text + 1);

    m_shownId = storedId;
    m_paragraphs = m_cardTexts.front()->getParagraphs();
    m_paragraphs->setOwner(this);
    m_paragraphs->open();
    m_paragraphs->selection().focused = m_paragraphs->first();
    m_spaceWidth.reset();
    recomputeLayout(false);
}

// What showText does for a text that was there already and has been given new paragraphs.
void VxField::showRenewedText()
{
    m_paragraphs->selection().focused = m_paragraphs->first();
    m_spaceWidth.reset();
    recomputeLayoutOfNewText();
}

void VxField::hideText()
{
    // The line height that the text going out was left to work out is the one that the next text is measured against.
    (void)getFixedLineHeight();
    // A text that nobody else keeps goes at once, and closing it first would only visit every paragraph once more.
    if (const std::shared_ptr<VxParagraphList> shown = std::move(m_paragraphs); shown && shown.use_count() > 1)
        shown->close();
}

VxOwnedString VxField::GetText(uint32_t cardId)
{
    VxCardData* text = findCardData(cardId, false);
    return text ? text->getParagraphs()->getText() : VxRetained(kVxEmptyString);
}

void VxField::replaceAllText(uint32_t cardId, VxStringRef text, bool formatted)
{
    setState(VxFieldState::ChangedSinceFocus, false);
    VxCardData& record = *findCardData(cardId, true);
    const std::shared_ptr<VxParagraphList>& held = record.getParagraphs();
    const bool isShown = m_paragraphs && record.getId() == m_shownId;
    // A text that only its record (and the field, while shown) holds takes the new lines into the paragraphs that it
    // has, as new ones; one that somebody else holds, such as a sort that is under way, is replaced.
    if (isShown ? held != m_paragraphs || held.use_count() != 2 : held.use_count() != 1)
        return installParagraphs(cardId, VxParagraphList::fromText(text, formatted));
    if (isShown)
        forgetShownText();
    held->setText(text, formatted);
    if (isShown) {
        showRenewedText();
        redrawIfOpen();
    }
}

void VxField::installParagraphs(uint32_t cardId, std::unique_ptr<VxParagraphList> paragraphs)
{
    VxCardData& text = *findCardData(cardId, true);
    if (m_paragraphs && text.getId() == m_shownId)
        forgetShownText();
    text.setParagraphs(std::move(paragraphs));
    if (m_paragraphs && text.getId() == m_shownId) {
        showText(m_shownId);
        redrawIfOpen();
    }
}

// Whatever pointed into the shown text goes with it.
void VxField::forgetShownText()
{
    Vxundos.removeStepsOf(*this);
    m_composing = false;
    m_compositionLength = m_compositionCaret = 0;
    // Mostly the caret is in no field, and no link is armed: each text that a script puts asks.
    if (Vxcaret.field == this)
        hideCaret();
    if (!m_armedLink.isEmpty())
        disarmLink();
    m_found = {};
    if (Vxfoundfield == this)
        Vxfoundfield.reset();
}

void VxField::installImported(uint32_t cardId, std::optional<VxIndexRange> range,
                              std::unique_ptr<VxParagraphList> paragraphs)
{
    const bool wasImporting = getState(VxFieldState::Importing);
    setState(VxFieldState::Importing, true);
    setState(VxFieldState::ChangedSinceFocus, false);
    if (!range) {
        installParagraphs(cardId, std::move(paragraphs));
    } else {
        replaceTextRange(cardId, *range, kVxEmptyString);
        VxParagraphList& shown = getParagraphsForCard(cardId);
        const VxTextPosition end = shown.insertParagraphs(range->start, *paragraphs);
        if (&shown == m_paragraphs.get()) {
            Vxundos.removeStepsOf(*this);
            shown.selection() = {end.paragraph, nullptr, nullptr};
            recomputeLayout(false);
            redrawIfOpen();
        }
    }
    setState(VxFieldState::Importing, wasImporting);
}

void VxField::replaceTextRange(uint32_t cardId, VxIndexRange range, VxStringRef text, VxDeletionMode mode)
{
    setState(VxFieldState::ChangedSinceFocus, false);
    Vxundos.clear();
    VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    const bool shown = paragraphs.isOpen() && &paragraphs == m_paragraphs.get();
    if (shown) {
        hideCaret();
        disarmLink();
        clearFoundText();
        clearSelection();
        // Outside a list only the focused paragraph can still hold a selection; a list may hilite any line.
        if (isList()) {
            for (VxParagraph& paragraph : paragraphs)
                paragraph.clearSelection();
        } else if (VxParagraph* focused = focusedParagraph()) {
            focused->clearSelection();
        }
    }
    const VxTextPosition end = paragraphs.replaceRange(range, text, mode);
    if (shown) {
        paragraphs.selection() = {end.paragraph, nullptr, nullptr};
        if (end.paragraph)
            end.paragraph->setFocusIndex(end.index);
        recomputeLayout(false);
        redrawIfOpen();
        if (getState(VxObjectState::KeyboardFocus))
            showCaret(false, true);
    }
}

VxIndexRange VxField::mapCharRangeToIndices(uint32_t cardId, VxIndexRange characters)
{
    const VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    return {paragraphs.indexOfCharacter(characters.start), paragraphs.indexOfCharacter(characters.end)};
}

VxIndexRange VxField::mapIndicesToCharRange(uint32_t cardId, VxIndexRange indices)
{
    const VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    return {paragraphs.characterOfIndex(indices.start), paragraphs.characterOfIndex(indices.end)};
}

// The shared text stays with the field. An empty record stands for it, which putCardData knows by its id.
void VxField::takeCardData(uint32_t cardId, bool copy, VxCardDataList& data)
{
    const uint32_t storedId = getFlag(VxFieldFlags::SharedText) ? 0 : cardId;
    const auto text = findStored(storedId);
    if (text == m_cardTexts.end() || (storedId == 0 && !copy)) {
        data.push_back(std::make_shared<VxCardData>(storedId));
    } else if (copy) {
        data.push_back(std::make_shared<VxCardData>(**text));
    } else {
        data.push_back(std::move(*text));
        m_cardTexts.erase(text);
        if (m_paragraphs && storedId == m_shownId)
            showText(storedId);
        data.back()->getParagraphs()->setOwner(nullptr);
    }
}

void VxField::putCardData(VxCardDataList& data, uint32_t cardId)
{
    if (data.empty())
        return;
    std::shared_ptr<VxCardData> text = std::move(data.front());
    data.erase(data.begin());
    const bool isShared = getFlag(VxFieldFlags::SharedText);
    if (isShared && text->getId() == 0)
        return;

    text->setId(isShared ? 0 : cardId);
    if (const auto old = findStored(text->getId()); old != m_cardTexts.end())
        m_cardTexts.erase(old);
    const bool replacesShown = m_paragraphs && text->getId() == m_shownId;
    m_cardTexts.insert(m_cardTexts.begin() + (m_paragraphs && !replacesShown ? 1 : 0), std::move(text));
    if (replacesShown) {
        showText(m_shownId);
        redrawIfOpen();
    }
}

void VxField::renumberCardData(uint32_t oldCardId, uint32_t newCardId)
{
    if (getFlag(VxFieldFlags::SharedText) || oldCardId == newCardId || findStored(oldCardId) == m_cardTexts.end())
        return;
    std::erase_if(m_cardTexts, [newCardId](const auto& text) { return text->getId() == newCardId; });
    (*findStored(oldCardId))->setId(newCardId);
    if (m_paragraphs && m_shownId == oldCardId)
        m_shownId = newCardId;
    else if (m_paragraphs && m_shownId == newCardId)
        showText(newCardId);
}

void VxField::purgeCardData()
{
    const uint32_t outermostId = getOutermostControl().getId();
    std::erase_if(m_cardTexts, [&](const std::shared_ptr<VxCardData>& text) {
        if (text->getId() == 0 || (m_paragraphs && text->getId() == m_shownId))
            return false;
        return getFlag(VxFieldFlags::SharedText) || !getStack()->findCardById(text->getId()) ||
               !getStack()->isObjectOnCard(text->getId(), outermostId);
    });
}

void VxField::trimCardData(VxStack& stack)
{
    if (!m_cardTexts.empty()) {
        // The shared text need not come first in a field that has never been opened.
        if (const auto shared = findStored(0); getFlag(VxFieldFlags::SharedText) && shared != m_cardTexts.end())
            std::iter_swap(m_cardTexts.begin(), shared);
        m_cardTexts.resize(1);
        if (!getFlag(VxFieldFlags::SharedText))
            m_cardTexts.front()->setId(stack.ensureCurrentCard().getId());
        if (m_paragraphs)
            showText(m_cardTexts.front()->getId());
    }
    m_cardScrolls.clear();
    VxControl::trimCardData(stack);
}
