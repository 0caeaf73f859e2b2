#include "engine/exec/graphics/image_operations.h"

#include "engine/controls/image/image.h"
#include "engine/exec/property_table.h"
#include "engine/images/paint/editable_rep.h"
#include "engine/objects/current_controls.h"
#include "engine/system/files.h"

#include <algorithm>

namespace {

constexpr int32_t kFullCircle = 360;

uint32_t VxGraphicsGetImageCacheUsage()
{
    return static_cast<uint32_t>(std::min<uint64_t>(VxImageRepGetCacheBytes(), UINT32_MAX));
}

constexpr VxPropertyInfo kRows[] = {
    setting<&Vximagecachelimit>(VxPropertyId::ImageCacheLimit),
    property<&VxGraphicsGetImageCacheUsage>(VxPropertyId::ImageCacheUsage),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

void VxGraphicsExecFlipImage(VxImage& image, bool horizontally)
{
    if (image.isReferenced())
        return image.flip(horizontally);

    const VxObjectPin pin(image);
    image.finishPaintSession();
    if (const std::shared_ptr<VxEditableImageRep> session = image.startPaintSession())
        session->recordUndo();
    image.flipSelectionForEdit(horizontally);
}

void VxGraphicsExecFlipSelection(bool horizontally)
{
    if (Vxeditingimage)
        Vxeditingimage->flipSelectionForEdit(horizontally);
}

void VxGraphicsExecRotateImage(VxExecutionContext& context, VxImage& image, int32_t degrees)
{
    if (image.isReferenced())
        context.throwError(VxExecErrors::RotateImage);
    else if (degrees % kFullCircle != 0)
        image.rotateSelectionForEdit(static_cast<uint16_t>((degrees % kFullCircle + kFullCircle) % kFullCircle));
}

void VxGraphicsExecRotateSelection(VxExecutionContext& context, int32_t degrees)
{
    if (Vxeditingimage)
        VxGraphicsExecRotateImage(context, *Vxeditingimage.get(), degrees);
}

void VxGraphicsExecCropImage(VxExecutionContext& context, VxImage& image, const VxRectangle& rect)
{
    if (image.isReferenced())
        context.throwError(VxExecErrors::CropImage);
    else
        image.crop(rect);
}

void VxGraphicsExecPrepareImage(VxImage& image)
{
    image.prepare();
}

void VxGraphicsExecPrepareImageFile(VxStringRef path)
{
    if (VxOwnedString resolved; VxSystemResolvePath(path, resolved))
        VxImageRepGetReferenced(resolved)->getGeometry();
}
