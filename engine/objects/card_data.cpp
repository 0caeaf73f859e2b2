/*
 * Holds what a control keeps for one card: a button's hilite, or a field's text. Text may be
 * loaded in a legacy form, which stays as it is until paragraphs are asked for or the data is
 * saved for a particular card. The top bit of the stored id tells load() which form follows.
 */
#include "engine/objects/card_data.h"

#include "engine/objects/object.h"
#include "engine/text/paragraph_list.h"
#include "foundation/string.h"

#include <ranges>

namespace {

// A bit of the stored id.
constexpr uint32_t kHoldsLegacyText = 0x80000000;
constexpr uint8_t kLegacyTextWidth = 1;

} // namespace

VxCardData::VxCardData(uint32_t cardId)
{
    setId(cardId);
}

// The paragraphs are copied, not shared, so that editing one copy leaves the other alone.
VxCardData::VxCardData(const VxCardData& source)
    : m_cardId(source.m_cardId),
      m_hilite(source.m_hilite),
      m_legacyText(source.m_legacyText),
      m_paragraphs(source.m_paragraphs ? std::make_shared<VxParagraphList>(*source.m_paragraphs) : nullptr)
{}

VxCardData::~VxCardData() = default;

void VxCardData::setId(uint32_t cardId)
{
    m_cardId = cardId & ~kHoldsLegacyText;
}

// Empty lines make no paragraphs.
void VxCardData::convertLegacyText()
{
    if (!m_paragraphs)
        m_paragraphs = std::make_shared<VxParagraphList>();
    for (const auto line : std::views::split(m_legacyText, '\n')) {
        if (!line.empty())
            m_paragraphs->append(VxStringFromNative({line.begin(), line.end()}));
    }
    // Otherwise the next call would append the same lines again.
    m_legacyText.clear();
}

const std::shared_ptr<VxParagraphList>& VxCardData::getParagraphs()
{
    // Without legacy text this still makes the list, so the result is never null, and the step
    // below gives it at least one paragraph.
    if (!m_paragraphs || !m_legacyText.empty())
        convertLegacyText();
    if (m_paragraphs->isEmpty())
        m_paragraphs->append();
    return m_paragraphs;
}

void VxCardData::setParagraphs(std::shared_ptr<VxParagraphList> paragraphs)
{
    // Left in place, the old text would be appended to the new paragraphs by the next
    // getParagraphs().
    m_legacyText.clear();
    m_paragraphs = std::move(paragraphs);
}

VxIOStatus VxCardData::save(VxFileHandle& file, VxRecordTag tag, uint32_t cardId, uint32_t version)
{
    if (cardId != 0 && cardId != m_cardId)
        return VxIOStatus::Normal;
    // The id is written as 0 in this case, without the bit that marks legacy text, so the text
    // must go out as paragraphs.
    if (cardId != 0 && !m_legacyText.empty())
        convertLegacyText();

    VX_IO_TRY(VxIoWriteTag(file, tag));
    VX_IO_TRY(VxIoWriteUInt32(file, cardId != 0 ? 0 : m_cardId | (m_legacyText.empty() ? 0 : kHoldsLegacyText)));
    if (tag == VxRecordTag::ButtonData)
        return VxIoWriteUInt8(file, m_hilite == VxTriState::False ? 0 : 1);
    if (!m_legacyText.empty())
        return VxIoWriteCString(file, m_legacyText, kLegacyTextWidth);
    return m_paragraphs ? m_paragraphs->save(file, version) : VxIOStatus::Normal;
}

VxIOStatus VxCardData::load(VxFileHandle& file, const VxObject& owner, uint32_t version)
{
    uint32_t id;
    VX_IO_TRY(VxIoReadUInt32(file, id));
    setId(id);
    if (uint8_t hilite; owner.getType() == VxObjectType::Button) {
        VX_IO_TRY(VxIoReadUInt8(file, hilite));
        m_hilite = hilite != 0 ? VxTriState::True : VxTriState::False;
        return VxIOStatus::Normal;
    }
    // Tests the id as read, since setId() has stripped the bit from m_cardId: 0x80000005 is card 5
    // with legacy text.
    if (id & kHoldsLegacyText)
        return VxIoReadLegacyCString(file, m_legacyText, kLegacyTextWidth);
    m_paragraphs = std::make_shared<VxParagraphList>();
    return m_paragraphs->load(file, version);
}
