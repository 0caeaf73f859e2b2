/*
 * Converts between packed 32-bit pixels and float colours, measures rectangles, and reads pictures
 * at points whose y runs upwards while their rows are stored from the top down. Each lookup flips
 * y against the picture's height and ends in word(), which holds the bounds check and forces alpha
 * on for opaque rasters. The frame wraps the two pictures and hands the filters their input values
 * by index.
 */
#include "graphics/transitions/transition_frame.h"

#include "graphics/pixel_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kByte = 255, kPerByte = 1.0f / kByte;

float channelOf(uint32_t pixel, int shift)
{
    return static_cast<float>(pixel >> shift & 0xFF) * kPerByte;
}

// Rounds to the nearest. What is not a number reads as 0.
uint32_t byteOf(float value)
{
    const float within = value > 0 ? std::min(value, 1.0f) : 0.0f;
    return VxGNearestByte(within * kByte);
}

} // namespace

VxGTransitionColor VxGTransitionColor::fromPixel(uint32_t pixel)
{
    return {channelOf(pixel, 16), channelOf(pixel, 8), channelOf(pixel, 0), channelOf(pixel, 24)};
}

uint32_t VxGTransitionColor::toOpaquePixel() const
{
    // Alpha is dropped, not divided out: the components are premultiplied, so the result is the
    // colour as laid over black. byteOf clamps each one, so no channel spills into its neighbour's
    // bits.
    return kVxGAlphaMask | byteOf(red) << 16 | byteOf(green) << 8 | byteOf(blue);
}

std::pair<double, double> VxGTransitionRect::spanAlong(double angle) const
{
    const double c = std::cos(angle), s = std::sin(angle);
    // x cos + y sin is linear, so its extremes over the rectangle lie at corners. At angle 0, x =
    // 10 and width = 100 give 10 and 110.
    const double corners[] = {x * c + y * s, (x + width) * c + y * s, x * c + (y + height) * s,
                              (x + width) * c + (y + height) * s};
    const auto [least, most] = std::minmax_element(std::begin(corners), std::end(corners));
    return {*least, *most};
}

double VxGTransitionRect::farthestCornerFrom(VxGTransitionPoint p) const
{
    // On each axis the farther of the two sides counts, whether p is inside or outside. For a 100
    // by 50 rectangle at the origin and p = (30, 10), dx is 70 and dy is 40.
    const double dx = std::max(std::abs(p.x - x), std::abs(p.x - x - width));
    const double dy = std::max(std::abs(p.y - y), std::abs(p.y - y - height));
    return std::hypot(dx, dy);
}

VxGTransitionPicture VxGTransitionPicture::of(const VxGRaster& raster)
{
    return {static_cast<const uint32_t*>(raster.pixels), raster.width, raster.height, raster.stride / 4,
            raster.format == VxGRasterFormat::Opaque};
}

VxGTransitionPicture VxGTransitionPicture::of(const VxGTransitionImage* image)
{
    // An image with too few pixels for its size is treated like a null one. The 0 by 0 picture
    // fails every bounds check, so its null pointer is never read.
    if (image == nullptr || image->pixels.size() < size_t{image->width} * image->height)
        return {nullptr, 0, 0, 0, false};
    return {image->pixels.data(), image->width, image->height, image->width, false};
}

uint32_t VxGTransitionPicture::word(int64_t column, int64_t row) const
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return 0;
    const uint32_t pixel = m_pixels[static_cast<size_t>(row) * m_stride + static_cast<size_t>(column)];
    return m_opaque ? pixel | kVxGAlphaMask : pixel;
}

uint32_t VxGTransitionPicture::pixelAt(VxGTransitionPoint p) const
{
    // Truncation is the floor for what lies inside. Anything outside, however far, or not a number, reads as clear.
    const double column = p.x, row = m_height - p.y;
    if (!(column >= 0 && row >= 0 && column < m_width && row < m_height))
        return 0;
    return word(static_cast<int64_t>(column), static_cast<int64_t>(row));
}

VxGTransitionColor VxGTransitionPicture::sample(VxGTransitionPoint p) const
{
    // The half-pixel shift puts pixel centres on whole numbers: x = 3.5 gives column 3 exactly, x
    // = 4 gives an even blend of columns 3 and 4.
    const double column = p.x - 0.5, row = m_height - p.y - 0.5;
    // Beyond a pixel's reach of the picture all four neighbours are clear.
    if (!(column > -1 && row > -1 && column < m_width && row < m_height))
        return {};
    // Must be floor, not truncation: column -0.5 needs left = -1 and kx = 0.5, where truncating
    // would give a weight of -0.5.
    const double left = std::floor(column), top = std::floor(row);
    const auto kx = static_cast<float>(column - left), ky = static_cast<float>(row - top);
    const auto c = static_cast<int64_t>(left), r = static_cast<int64_t>(top);
    const auto pixel = [&](int64_t dc, int64_t dr) { return VxGTransitionColor::fromPixel(word(c + dc, r + dr)); };
    return VxGTransitionMix(VxGTransitionMix(pixel(0, 0), pixel(1, 0), kx),
                            VxGTransitionMix(pixel(0, 1), pixel(1, 1), kx), ky);
}

float VxGTransitionPicture::luminanceAt(VxGTransitionPoint p) const
{
    const VxGTransitionColor color = at(p);
    return 0.2126f * color.red + 0.7152f * color.green + 0.0722f * color.blue;
}

VxGTransitionFrame::VxGTransitionFrame(std::span<const VxGTransitionValue> values, const VxGRaster& before,
                                       const VxGRaster& after, float time, const VxGRaster& destination)
    : before(VxGTransitionPicture::of(before)),
      after(VxGTransitionPicture::of(after)),
      time(time),
      width(destination.width),
      height(destination.height),
      m_values(values),
      m_destination(destination)
{}

uint32_t VxGTransitionFrame::premultipliedColor(size_t input) const
{
    return VxGPixelPremultiply(m_values[input].color);
}

VxGTransitionRect VxGTransitionFrame::extentOf(size_t input) const
{
    const VxGTransitionValue& value = m_values[input];
    const VxGTransitionRect given{value.vector[0], value.vector[1], value.vector[2], value.vector[3]};
    // An extent without a positive area counts as not given, so filters get the whole destination
    // instead.
    return value.count == 0 || given.width <= 0 || given.height <= 0 ? whole() : given;
}
