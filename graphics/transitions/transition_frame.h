// What the transition filters share: reading the two pictures and the inputs, and writing one frame. A frame is
// worked out pixel by pixel at the pixels' centres, in the filters' coordinates (origin at the bottom left, y up).

#pragma once

#include "graphics/pixel_math.h"
#include "graphics/transitions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// A colour with premultiplied components from 0 to 1.
struct VxGTransitionColor {
    float red = 0, green = 0, blue = 0, alpha = 0;

    static VxGTransitionColor fromPixel(uint32_t pixel);
    // Opaque, clamped and rounded.
    uint32_t toOpaquePixel() const;

    friend VxGTransitionColor operator+(const VxGTransitionColor& a, const VxGTransitionColor& b)
    {
        return {a.red + b.red, a.green + b.green, a.blue + b.blue, a.alpha + b.alpha};
    }
    friend VxGTransitionColor operator*(const VxGTransitionColor& a, float k)
    {
        return {a.red * k, a.green * k, a.blue * k, a.alpha * k};
    }
};

// a where k is 0, b where k is 1.
inline VxGTransitionColor VxGTransitionMix(const VxGTransitionColor& a, const VxGTransitionColor& b, float k)
{
    return a * (1 - k) + b * k;
}

struct VxGTransitionPoint {
    double x = 0, y = 0;
};

struct VxGTransitionRect {
    double x = 0, y = 0, width = 0, height = 0;

    bool contains(VxGTransitionPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // The least and the most of x cos(angle) + y sin(angle) over the corners.
    std::pair<double, double> spanAlong(double angle) const;
    double farthestCornerFrom(VxGTransitionPoint p) const;
};

// Pixels of a picture or of an image input, read in the filters' coordinates. Outside, transparent black.
class VxGTransitionPicture {
public:
    VxGTransitionPicture(const uint32_t* pixels, uint32_t width, uint32_t height, size_t stride, bool opaque)
        : m_pixels(pixels), m_width(width), m_height(height), m_stride(stride), m_opaque(opaque)
    {}
    static VxGTransitionPicture of(const VxGRaster& raster);
    static VxGTransitionPicture of(const VxGTransitionImage* image);

    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    // The pixel whose square holds the point.
    uint32_t pixelAt(VxGTransitionPoint p) const;
    // The same, as an opaque pixel.
    uint32_t opaqueAt(VxGTransitionPoint p) const { return pixelAt(p) | kVxGAlphaMask; }
    VxGTransitionColor at(VxGTransitionPoint p) const { return VxGTransitionColor::fromPixel(pixelAt(p)); }
    // Between the four nearest pixels.
    VxGTransitionColor sample(VxGTransitionPoint p) const;
    // From 0 to 1, from the colour as it would show over black.
    float luminanceAt(VxGTransitionPoint p) const;

private:
    uint32_t word(int64_t column, int64_t row) const;

    const uint32_t* m_pixels;
    uint32_t m_width, m_height;
    size_t m_stride; // In words.
    bool m_opaque;
};

class VxGTransitionFrame {
public:
    VxGTransitionFrame(std::span<const VxGTransitionValue> values, const VxGRaster& before, const VxGRaster& after,
                       float time, const VxGRaster& destination);

    const VxGTransitionPicture before, after;
    const double time;
    const uint32_t width, height;

    template<typename Input>
    double number(Input input) const
    {
        return m_values[static_cast<size_t>(input)].number;
    }
    template<typename Input>
    VxGTransitionColor color(Input input) const
    {
        return VxGTransitionColor::fromPixel(premultipliedColor(static_cast<size_t>(input)));
    }
    template<typename Input>
    VxGTransitionPoint point(Input input) const
    {
        const VxGTransitionValue& value = m_values[static_cast<size_t>(input)];
        if (value.count == 0)
            return {width / 2.0, height / 2.0};
        return {value.vector[0], value.vector[1]};
    }
    template<typename Input>
    VxGTransitionRect extent(Input input) const
    {
        return extentOf(static_cast<size_t>(input));
    }
    template<typename Input>
    VxGTransitionPicture image(Input input) const
    {
        return VxGTransitionPicture::of(m_values[static_cast<size_t>(input)].image.get());
    }
    VxGTransitionRect whole() const { return {0, 0, static_cast<double>(width), static_cast<double>(height)}; }

    // Sets every pixel to what the function gives for the centre of its square.
    template<typename Shade>
    void paint(Shade shade) const
    {
        for (uint32_t row = 0; row < height; ++row) {
            uint32_t* out = m_destination.row(row);
            const double y = height - row - 0.5;
            for (uint32_t column = 0; column < width; ++column)
                out[column] = shade(VxGTransitionPoint{column + 0.5, y});
        }
    }

private:
    uint32_t premultipliedColor(size_t input) const;
    VxGTransitionRect extentOf(size_t input) const;

    std::span<const VxGTransitionValue> m_values;
    const VxGRaster& m_destination;
};

struct VxGTransitionFilter {
    std::string_view name;
    std::span<const VxGTransitionInput> inputs;
    void (*draw)(const VxGTransitionFrame& frame);
};

constexpr VxGTransitionInitial VxGTransitionNumber(double number)
{
    VxGTransitionInitial value;
    value.number = number;
    return value;
}
constexpr VxGTransitionInitial VxGTransitionVector(std::array<double, 4> elements, uint8_t count)
{
    VxGTransitionInitial value;
    value.type = VxGTransitionInputType::Vector;
    value.vector = elements;
    value.count = count;
    return value;
}
constexpr VxGTransitionInitial VxGTransitionColorValue(VxGColor color)
{
    VxGTransitionInitial value;
    value.type = VxGTransitionInputType::Color;
    value.color = color;
    return value;
}
constexpr VxGTransitionInitial VxGTransitionNoImage()
{
    VxGTransitionInitial value;
    value.type = VxGTransitionInputType::Image;
    return value;
}
// Empty: the whole picture, or its middle.
constexpr VxGTransitionInitial kVxGTransitionWhole = VxGTransitionVector({}, 0);

// 0 below the edge, 1 above it, smoothly between.
inline double VxGTransitionSmoothStep(double from, double to, double x)
{
    if (to <= from)
        return x < from ? 0 : 1;
    const double k = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return k * k * (3 - 2 * k);
}

// The filters, each in the file of its family.
extern const VxGTransitionFilter kVxGAccordionFoldTransition;
extern const VxGTransitionFilter kVxGBarsSwipeTransition;
extern const VxGTransitionFilter kVxGCopyMachineTransition;
extern const VxGTransitionFilter kVxGDisintegrateWithMaskTransition;
extern const VxGTransitionFilter kVxGDissolveTransition;
extern const VxGTransitionFilter kVxGFlashTransition;
extern const VxGTransitionFilter kVxGModTransition;
extern const VxGTransitionFilter kVxGPageCurlTransition;
extern const VxGTransitionFilter kVxGPageCurlWithShadowTransition;
extern const VxGTransitionFilter kVxGRippleTransition;
extern const VxGTransitionFilter kVxGSwipeTransition;
