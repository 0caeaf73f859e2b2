// The loader of each format. Everybody else goes through VxImageLoaderCreate.

#pragma once

#include "engine/images/codecs/image_loader.h"
#include "platform/color_transform.h"

std::unique_ptr<VxImageLoader> VxImageGifLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImagePngLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageJpegLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageBmpLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageXbmLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageXpmLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageNetpbmLoaderCreate(VxBytes bytes);
std::unique_ptr<VxImageLoader> VxImageXwdLoaderCreate(VxBytes bytes);

// Null too when the screen does not manage colours.
std::unique_ptr<VxColorTransform> VxImageCreateColorTransform(const VxColorSpaceInfo& space,
                                                              VxPixelModel model = VxPixelModel::Rgb);
