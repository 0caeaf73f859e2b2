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

// A GIF of three frames of one pixel, 50 milliseconds each.
inline std::string animatedGif()
{
    using namespace std::string_literals;
    const std::string frame = "\x21\xF9\4\0\5\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"s;
    return "GIF89a\1\0\1\0\x80\0\0\xFF\0\0\0\0\xFF"s + frame + frame + frame + ";";
}

inline std::string pictureOf(VxImage& image)
{
    const VxSharedBitmap shown = image.lockBitmap(true);
    return shown ? pictureOf(shown->pixels(), shown->width) : "(none)";
}
