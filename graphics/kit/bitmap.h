// Pixels that are drawn into or from. Copies of a bitmap share them.

#pragma once

#include <memory>

#include "graphics/image.h"
#include "graphics/kit/box.h"

// A larger bitmap or mask is refused as if memory had run out.
constexpr size_t kVxGMaximumBufferSize = INT32_MAX;

// The format is never Unpremultiplied.
struct VxGBitmap : VxGRaster {
    std::shared_ptr<void> storage; // Null for borrowed pixels.

    VxGBox bounds() const { return {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)}; }
};

enum class VxGImportMode { Borrow, Adopt, Copy };

// New pixels, all zero.
[[nodiscard]] bool VxGBitmapCreate(VxGRasterFormat format, uint32_t width, uint32_t height, VxGBitmap& bitmap);
// Unpremultiplied pixels are converted: in place when adopted, and otherwise in a copy. Fails for a raster whose rows
// cannot be what it says they are.
[[nodiscard]] bool VxGRasterToBitmap(const VxGRaster& raster, VxGImportMode mode, VxGBitmap& bitmap);
