/*
 * Lets a list of paragraphs be written, read and visited as an object of its own, under a record
 * tag. The list is only ever swapped whole: load and takeParagraphs both put a new one in its
 * place.
 */
#include "engine/controls/field/styled_text.h"

#include "engine/controls/field/field.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/object_visitor.h"
#include "engine/text/paragraph_list.h"

namespace {

const VxObjectClass kStyledTextClass{VxRecordTag::StyledText, VxObjectClass::construct<VxStyledText>};

} // namespace

VxStyledText::VxStyledText() : VxObject(VxObjectType::None), m_paragraphs(std::make_unique<VxParagraphList>()) {}

VxStyledText::~VxStyledText() = default;

void VxStyledText::setParagraphs(std::unique_ptr<VxParagraphList> paragraphs)
{
    m_paragraphs = std::move(paragraphs);
}

std::unique_ptr<VxParagraphList> VxStyledText::takeParagraphs(VxField* field)
{
    m_paragraphs->setOwner(field);
    // A fresh list takes the old one's place, so getParagraphs still has something to dereference
    // afterwards.
    return std::exchange(m_paragraphs, std::make_unique<VxParagraphList>());
}

bool VxStyledText::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onStyledText(*this);
}

bool VxStyledText::visitChildren(uint32_t style, uint32_t, VxObjectVisitor& visitor)
{
    // A visitor that wants no text gets true without the list being walked.
    return !visitor.visitsText() || m_paragraphs->visit(style, visitor);
}

VxIOStatus VxStyledText::save(VxFileHandle& file, uint32_t, bool, uint32_t version)
{
    // setParagraphs passes on no owner, so the list gets it here, before it is written.
    m_paragraphs->setOwner(VxField::from(getOwner()));
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::StyledText));
    return m_paragraphs->save(file, version);
}

VxIOStatus VxStyledText::load(VxFileHandle& file, uint32_t version)
{
    // Read into a new list, so that a failed load leaves the old paragraphs as they were.
    auto paragraphs = std::make_unique<VxParagraphList>();
    VX_IO_TRY(paragraphs->load(file, version));
    m_paragraphs = std::move(paragraphs);
    return VxIOStatus::Normal;
}
