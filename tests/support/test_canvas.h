// Pixels to draw on, and a way to read them as a picture made of text.

#pragma once

#include "engine/drawing/graphics_context.h"
#include "graphics/context.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

constexpr VxColor kTestRed = VxColorFromPixel(0xFF0000);
constexpr VxColor kTestGreen = VxColorFromPixel(0x00FF00);
constexpr VxColor kTestBlue = VxColorFromPixel(0x0000FF);

// A letter for each plain colour, "#" for black, "." for nothing and "?" for the rest. Rows end in a space.
inline std::string pictureOf(std::span<const uint32_t> pixels, size_t width)
{
    // The order must match the letters below: 0xFFFF0000 is at index 3, which is "r". An unknown
    // pixel makes find return the end, index 6, which is "?".
    constexpr uint32_t kKnown[] = {0, 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    std::string picture;
    for (size_t index = 0; index < pixels.size(); ++index) {
        // The space goes before each row but the first, so there is none at the end. The width
        // must not be 0 when there is more than one pixel.
        if (index != 0 && index % width == 0)
            picture += ' ';
        picture += ".#wrgb?"[std::ranges::find(kKnown, pixels[index]) - kKnown];
    }
    return picture;
}

// Owns the pixels that its context draws into, so drawing can be read back directly.
class TestCanvas {
public:
    TestCanvas(uint32_t width, uint32_t height, float scale = 1)
        : m_width(width), m_pixels(size_t{width} * height), context(makeGraphics(height, scale))
    {}

    // Both coordinates must lie inside the canvas. An x equal to the width would land in the next
    // row.
    uint32_t at(uint32_t x, uint32_t y) const { return m_pixels[y * m_width + x]; }
    std::string picture() const { return pictureOf(m_pixels, m_width); }
    size_t count(uint32_t pixel) const { return std::ranges::count(m_pixels, pixel); }

private:
    VxGOwnedContext makeGraphics(uint32_t height, float scale)
    {
        VxGOwnedContext graphics;
        // A row is four bytes for each pixel, with no padding. The scale is applied only if the
        // context was made.
        if (VxGContextCreateWithPixels(m_width, height, m_width * 4, m_pixels.data(), true, graphics))
            VxGContextScaleCTM(graphics, scale, scale);
        return graphics;
    }

    uint32_t m_width;
    std::vector<uint32_t> m_pixels;

public:
    // Declared after the width and the pixels because members are initialized in this order and
    // makeGraphics needs both.
    VxGraphicsContext context;
};

inline VxGOwnedImage makeImage(uint32_t width, std::vector<uint32_t> pixels)
{
    VxGOwnedImage image;
    // A last row that is not full is left out: 5 pixels of width 2 give a height of 2.
    const auto height = static_cast<uint32_t>(pixels.size() / width);
    return VxGImageCreateWithRaster({VxGRasterFormat::Premultiplied, width, height, width * 4, pixels.data()}, image)
               ? image
               : nullptr;
}
