/*
 * Finds the image that a run of text names, and holds it open for as long as the object made for
 * it lives. The lookup takes a number as an id and anything else as a name in the field's stack;
 * the field is then made a dependant of the image, and the constructor opens it and notes its
 * size.
 */
#include "engine/text/layout/text_image.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

namespace {

VxObject* findImage(VxField& field, VxStringRef source)
{
    // A source that reads as a number is not tried as a name, even if no image has that id.
    if (int32_t id; VxUtilStringToInt32(source, id))
        return field.resolveImageById(uint32_t(id));
    VxOwnedName name;
    VxStack* stack = field.getStack();
    return stack && VxNameCreate(source, name.out()) ? stack->getObjectByName(VxObjectType::Image, name) : nullptr;
}

} // namespace

std::shared_ptr<VxTextImage> VxTextImage::resolve(VxField& field, VxStringRef source)
{
    VxImage* image = VxImage::from(findImage(field, source));
    if (!image)
        return nullptr;
    image->addDependant(field);
    return std::make_shared<VxTextImage>(*image);
}

VxTextImage::VxTextImage(VxImage& image) : m_image(&image)
{
    // A hidden image has to prepare its picture all the same.
    const VxScopedValue buffering(Vxbufferhiddenimages, true);
    image.open();
    m_width = image.getRect().width;
    m_height = image.getRect().height;
}

VxTextImage::~VxTextImage()
{
    // The image may have gone or been closed in the meantime.
    if (m_image && m_image->isOpen())
        m_image->close();
}

void VxTextImage::draw(VxDrawingContext& context, VxTextPoint bottomLeft) const
{
    if (m_image)
        m_image->drawCentered(context, bottomLeft.x + m_width / 2, bottomLeft.y - m_height + m_height / 2);
}
