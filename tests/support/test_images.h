// Images on a card, made from and read back as pictures in the letters of test_canvas.h.

#pragma once

#include "engine/controls/image/image.h"
#include "tests/support/engine_bitmaps.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

inline VxImageBitmap bitmapOfPicture(std::string_view picture)
{
    constexpr uint32_t kKnown[] = {0, 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    Pixels pixels;
    for (const char letter : picture) {
        if (letter != ' ')
            pixels.push_back(kKnown[std::string_view(".#wrgb").find(letter)]);
    }
    return bitmapOf(static_cast<uint32_t>(std::min(picture.find(' '), picture.size())), pixels);
}

// At the card's top left corner.
inline VxImage& addImage(VxStack& stack, VxImageBitmap bitmap, const std::string& name = "Picture")
{
    VxImage& image = attach(stack.ensureCurrentCard(), std::make_unique<VxImage>(), name);
    image.setRect({0, 0, 1, 1});
    if (!image.setBitmap(std::move(bitmap), true))
        std::abort();
    return image;
}

inline std::string pictureOf(VxImage& image)
{
    const VxSharedBitmap shown = image.lockBitmap(true);
    return shown ? pictureOf(shown->pixels(), shown->width) : "(none)";
}
