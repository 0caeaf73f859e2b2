// A context to draw on, with ways to look at the result.

#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "graphics/context.h"

constexpr VxGColor kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class Sheet {
public:
    Sheet(uint32_t width, uint32_t height, bool hasAlpha = true)
    {
        // A constructor cannot use the ASSERT macros, which return, so a failed creation is
        // recorded and the test runs on.
        EXPECT_TRUE(VxGContextCreate(width, height, hasAlpha, m_context));
    }

    operator VxGContextRef() const { return m_context; }

    // Takes the rows to lie end to end and checks neither coordinate: on a sheet 3 wide, (3, 0)
    // reads the same pixel as (0, 1).
    uint32_t at(uint32_t x, uint32_t y) const { return first()[y * VxGContextGetWidth(m_context) + x]; }
    uint32_t alphaAt(uint32_t x, uint32_t y) const { return at(x, y) >> 24; }
    std::vector<uint32_t> pixels() const
    {
        // A copy, so it keeps what was drawn up to now while later drawing goes on.
        return {first(), first() + VxGContextGetWidth(m_context) * VxGContextGetHeight(m_context)};
    }

    // How many pixels' worth of alpha there is.
    double ink() const
    {
        // Partly covered pixels count in part: alpha 0x80 adds 128 / 255, about 0.5.
        double sum = 0;
        for (uint32_t pixel : pixels())
            sum += (pixel >> 24) / 255.0;
        return sum;
    }

    // Rows divided by "|", with "#" for an opaque pixel, "." for a clear one and "+" for any other.
    std::string picture() const
    {
        std::string text;
        for (uint32_t y = 0; y < VxGContextGetHeight(m_context); ++y) {
            text += y > 0 ? "|" : "";
            for (uint32_t x = 0; x < VxGContextGetWidth(m_context); ++x)
                text += alphaAt(x, y) == 255 ? '#' : alphaAt(x, y) == 0 ? '.' : '+';
        }
        return text;
    }

    void fill(const VxGRectangle& rectangle = {-1e4, -1e4, 2e4, 2e4}) const
    {
        VxGContextAddRectangle(m_context, rectangle);
        VxGContextFill(m_context);
    }

    void stroke(const std::vector<VxGPoint>& points) const
    {
        VxGContextAddPolyline(m_context, points);
        VxGContextStroke(m_context);
    }

private:
    const uint32_t* first() const { return static_cast<uint32_t*>(VxGContextGetPixelPtr(m_context)); }

    VxGOwnedContext m_context;
};

inline VxGOwnedImage imageOf(uint32_t width, std::vector<uint32_t> pixels,
                             VxGRasterFormat format = VxGRasterFormat::Premultiplied)
{
    VxGOwnedImage image;
    // The height follows from the pixel count: six pixels at width 2 make three rows. The width
    // must not be 0, and pixels short of a full row are left out.
    EXPECT_TRUE(
        VxGImageCreateWithRaster({format, width, uint32_t(pixels.size() / width), width * 4, pixels.data()}, image));
    return image;
}
