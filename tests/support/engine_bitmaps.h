// Bitmaps for tests, written and compared as rows of pixel words.

#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/images/bitmap/bitmap.h"

using Pixels = std::vector<uint32_t>;

inline VxImageBitmap bitmapOf(uint32_t width, const Pixels& pixels)
{
    VxImageBitmap bitmap;
    if (!VxImageBitmapCreate(width, static_cast<uint32_t>(pixels.size() / width), bitmap))
        std::abort();
    std::copy(pixels.begin(), pixels.end(), bitmap.pixels().begin());
    VxImageBitmapCheckTransparency(bitmap);
    return bitmap;
}

inline Pixels pixelsOf(const VxImageBitmap& bitmap)
{
    return {bitmap.pixels().begin(), bitmap.pixels().end()};
}

// 23 by 17 pixels of so many opaque colours; with holes, some pixels are clear.
inline VxImageBitmap colorfulBitmap(uint32_t colorCount, bool withHoles = false)
{
    Pixels pixels;
    for (uint32_t index = 0; index < 23 * 17; ++index)
        pixels.push_back(withHoles && index % 37 == 2 ? kVxPixelClear
                                                      : kVxPixelAlphaMask | index % colorCount * 0x9E3779);
    return bitmapOf(23, pixels);
}
