#include "engine/exec/graphics/image_operations.h"

#include "engine/controls/image/image.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/paint.h"
#include "engine/exec/context.h"
#include "engine/images/reps/image_rep.h"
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
    setting<&VxImageState::cacheLimit>(VxPropertyId::ImageCacheLimit),
    property<&VxGraphicsGetImageCacheUsage>(VxPropertyId::ImageCacheUsage),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(ImageOperations, kRows);

void VxGraphicsExecFlipSelection(VxExecutionContext& context, bool horizontally)
{
    if (!Vxeditingimage)
        return;
    // A picture shown from a file keeps its pixels; only its display can be flipped.
    if (Vxeditingimage->isReferenced())
        context.throwError(VxExecErrors::FlipImage);
    else
        Vxeditingimage->flipSelectionForEdit(horizontally);
}

void VxGraphicsExecFlipImage(VxExecutionContext& context, VxImage& image, bool horizontally)
{
    if (image.isReferenced())
        return image.flip(horizontally);

    // Through the select tool: all of the image is selected and flipped, and the tool it had comes back. When the
    // image cannot be edited, the selection of another image still being edited is left alone.
    const VxObjectPin pin(image);
    Vxoldtool = Vxtool;
    image.selectAllForEdit();
    if (Vxeditingimage.get() == &image)
        VxGraphicsExecFlipSelection(context, horizontally);
    Vxtool = Vxoldtool;
    image.finishPaintSession();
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
