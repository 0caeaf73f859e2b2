// What a control in a shared group shows on one card: a button's hilite, or a field's text.
//
// A control keeps one record for each card. The card id 0 stands for content that all cards share and, in a pickle,
// for whichever card the control will be pasted on.

#pragma once

#include "engine/objects/object_appearance.h"
#include "engine/system/streams/record_tags.h"

#include <memory>
#include <string>

class VxObject;
class VxParagraphList;

class VxCardData {
public:
    explicit VxCardData(uint32_t cardId = 0);
    // Copies the paragraphs too.
    VxCardData(const VxCardData& source);
    VxCardData& operator=(const VxCardData&) = delete;
    ~VxCardData();

    uint32_t getId() const { return m_cardId; }
    void setId(uint32_t cardId);

    // A file keeps "mixed" as on.
    VxTriState getHilite() const { return m_hilite; }
    void setHilite(VxTriState hilite) { m_hilite = hilite; }

    // There is always at least one. Giving the list its owner is left to the field.
    const std::shared_ptr<VxParagraphList>& getParagraphs();
    void setParagraphs(std::shared_ptr<VxParagraphList> paragraphs);

    // The tag is ButtonData or FieldData. Given a card id, only that card's record is written, and as that of card 0.
    [[nodiscard]] VxIOStatus save(VxFileHandle& file, VxRecordTag tag, uint32_t cardId, uint32_t version);
    // After the tag.
    [[nodiscard]] VxIOStatus load(VxFileHandle& file, const VxObject& owner, uint32_t version);

private:
    void convertLegacyText();

    uint32_t m_cardId = 0;
    VxTriState m_hilite = VxTriState::False;
    std::string m_legacyText; // Very old files hold plain native text. It is kept until the paragraphs are needed.
    std::shared_ptr<VxParagraphList> m_paragraphs;
};
