// Styled paragraphs outside a field. They are an object only so that they can be pickled for the clipboard.

#pragma once

#include "engine/objects/object.h"

class VxField;
class VxParagraphList;

class VxStyledText final : public VxObject {
public:
    // The owner is to be the field that the paragraphs come from or go to; their fonts are saved against its own.
    VxStyledText();
    ~VxStyledText() override;

    void setParagraphs(std::unique_ptr<VxParagraphList> paragraphs);
    VxParagraphList& getParagraphs() { return *m_paragraphs; }
    // Leaves the object empty.
    std::unique_ptr<VxParagraphList> takeParagraphs(VxField* field);

    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;
    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;

private:
    std::unique_ptr<VxParagraphList> m_paragraphs;
};
