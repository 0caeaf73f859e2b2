// What is behind an image handle. For the library's own files.

#pragma once

#include <atomic>

#include "graphics/kit/bitmap.h"

struct VxGImage {
    VxGBitmap bitmap;
    std::atomic<uint32_t> references = 1;
};

// The image shares the bitmap's pixels.
VxGOwnedImage VxGImageCreateWithBitmap(VxGBitmap bitmap);
