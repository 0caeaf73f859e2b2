// The commands that change or prepare the pixels of images. The selection is that of the image being edited, if any.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/util/geometry.h"
#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;
class VxImage;

// An image that shows a file is only shown mirrored; its selection cannot be flipped.
void VxGraphicsExecFlipImage(VxExecutionContext& context, VxImage& image, bool horizontally);
void VxGraphicsExecFlipSelection(VxExecutionContext& context, bool horizontally);

// Counter-clockwise. These and cropping refuse an image that shows a file.
void VxGraphicsExecRotateImage(VxExecutionContext& context, VxImage& image, int32_t degrees);
void VxGraphicsExecRotateSelection(VxExecutionContext& context, int32_t degrees);
void VxGraphicsExecCropImage(VxExecutionContext& context, VxImage& image, const VxRectangle& rect);

void VxGraphicsExecPrepareImage(VxImage& image);
void VxGraphicsExecPrepareImageFile(VxStringRef path);

namespace VxExecErrors {
constexpr VxExecError CropImage{136};
constexpr VxExecError FlipImage{211};
constexpr VxExecError RotateImage{514};
} // namespace VxExecErrors

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxGraphicsExecCropImage, "Graphics.CropImage");
VX_EXEC_METHOD(VxGraphicsExecFlipImage, "Graphics.FlipImage");
VX_EXEC_METHOD(VxGraphicsExecFlipSelection, "Graphics.FlipSelection");
VX_EXEC_METHOD(VxGraphicsExecRotateImage, "Graphics.RotateImage");
VX_EXEC_METHOD(VxGraphicsExecRotateSelection, "Graphics.RotateSelection");
// These need no context, and their arity is written out.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsExecPrepareImage>{"Graphics.PrepareImage", 1};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxGraphicsExecPrepareImageFile>{"Graphics.PrepareImageFile", 1};
