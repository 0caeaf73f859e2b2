// What the field's paragraphs ask of it: its switches, its box, its colours and the images that its text shows.

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/link_attributes.h"
#include "engine/text/layout/text_image.h"
#include "foundation/name.h"

namespace {

uint32_t flagOf(VxTextOption option)
{
    switch (option) {
    case VxTextOption::HorizontalGrid: return VxFieldFlags::HGrid;
    case VxTextOption::VerticalGrid: return VxFieldFlags::VGrid;
    case VxTextOption::DontWrap: return VxFieldFlags::DontWrap;
    case VxTextOption::AutoArm: return VxFieldFlags::AutoArm;
    case VxTextOption::ListBehavior: return VxFieldFlags::ListBehavior;
    }
    return 0;
}

// Opens an image for a text to show, and answers its size.
VxRectangle openForText(VxImage& image)
{
    // A hidden image has to prepare its picture all the same.
    const VxScopedValue buffering(Vxbufferhiddenimages, true);
    image.open();
    return image.getRect();
}

// An image control shown in the field's text, which stays open for as long as a layout holds it.
class FieldImage final : public VxTextImage {
public:
    FieldImage(VxImage& image, const VxRectangle& size) : VxTextImage(size.width, size.height), m_image(&image) {}

    ~FieldImage() override
    {
        if (m_image && m_image->isOpen())
            m_image->close();
    }

    bool mayBe(const VxObject& image) const override { return m_image == &image || !m_image; }

    void draw(VxDrawingContext& context, VxTextPoint bottomLeft) const override
    {
        if (m_image)
            m_image->drawCentered(context, bottomLeft.x + getWidth() / 2, bottomLeft.y - getHeight() + getHeight() / 2);
    }

private:
    VxHandleOf<VxImage> m_image;
};

VxObject* findImage(VxField& field, VxStringRef source)
{
    if (int32_t id; VxUtilStringToInt32(source, id))
        return field.resolveImageById(uint32_t(id));
    VxOwnedName name;
    VxStack* stack = field.getStack();
    return stack && VxNameCreate(source, name.out()) ? stack->getObjectByName(VxObjectType::Image, name) : nullptr;
}

} // namespace

bool VxField::hasTextOption(VxTextOption option) const
{
    return getFlag(flagOf(option));
}

int32_t VxField::getTextBorderWidth() const
{
    return appearance().borderWidth;
}

void VxField::setTextForeground(VxDrawingContext& context, VxColorSlot slot, bool reversed, bool useTheme,
                                bool selected) const
{
    setForeground(context, slot, reversed, useTheme, selected);
}

void VxField::drawTextHilite(VxDrawingContext& context, const VxRectangle& rect) const
{
    draw3DHilite(context, rect);
}

void VxField::drawTextBevel(VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style,
                            uint16_t width) const
{
    draw3DBorder(context, rect, style, width);
}

VxLinkAttributes VxField::getTextLinkAttributes() const
{
    return VxStackGetLinkAttributes(*getStack());
}

std::shared_ptr<VxTextImage> VxField::resolveTextImage(VxStringRef source)
{
    VxImage* image = VxImage::from(findImage(*this, source));
    if (!image)
        return nullptr;
    image->addDependant(*this);
    return std::make_shared<FieldImage>(*image, openForText(*image));
}
