/*
 * Produces spans of 32-bit pixels for the blitter by carrying device pixels back through a
 * transform into a bitmap. The constructor settles what shade relies on: with interpolation it may
 * swap the bitmap for a smaller, averaged copy, and otherwise it looks for a plain whole-pixel
 * shift. For 32-bit formats, shade then either reads a row directly, stretches one between two
 * neighbouring rows, or looks up pixel by pixel. The answer may point into the bitmap instead of
 * the buffer, so callers must use the returned pointer.
 */
#include "graphics/shading/image_shader.h"

#include "graphics/kit/spans.h"
#include "graphics/pixel_math.h"

using enum VxGRasterFormat;

namespace {

// Positions in the bitmap are in fixed point. Sums wrap, which at worst picks the wrong pixel of an absurd transform.
constexpr int kFractionBits = 24;
constexpr uint64_t kOnePixel = 1 << kFractionBits;

// A device pixel's centre that falls between two pixels takes the earlier one, as the edges of shapes do.
constexpr double kTieBreak = 1.0 / 4096;

// Interpolation looks at two pixels each way, so shrinking by more would skip some.
constexpr int32_t kMostShrinking = 2;

uint64_t toFixed(double value)
{
    return VxTruncate<uint64_t>(value * kOnePixel);
}

// The signed shift rounds down and not towards zero, which keeps positions left of the bitmap in
// the right pixel: -0.25 is held as -4194304, whose whole part is -1 and whose fraction, in
// 256ths, is 192.
int64_t wholePart(uint64_t fixed)
{
    return static_cast<int64_t>(fixed) >> kFractionBits;
}

uint32_t fractionIn256ths(uint64_t fixed)
{
    return fixed >> (kFractionBits - 8) & 255;
}

// Brings a coordinate into the range from `first` up to `end`.
int32_t confine(int64_t coordinate, int32_t first, int32_t end, bool repeats)
{
    // The range must not be empty, as a repeating one divides by its length below.
    if (coordinate >= first && coordinate < end)
        return static_cast<int32_t>(coordinate);
    if (!repeats)
        return coordinate < first ? first : end - 1;
    // The remainder takes the sign of the coordinate, so a negative one counts back from the end.
    // In the range from 0 to 5, 7 gives 2, -1 gives 4, and -5 leaves no remainder and gives 0.
    const int32_t remainder = static_cast<int32_t>((coordinate - first) % (end - first));
    return (remainder < 0 ? end : first) + remainder;
}

// Sums each byte of the pixels separately, whatever channel it holds, and rounds once at the end.
// The cell must hold at least one pixel, since its area is the divisor.
template<typename Pixel>
Pixel averageOf(const VxGBitmap& bitmap, const VxGBox& cell)
{
    uint64_t sums[sizeof(Pixel)] = {};
    for (int32_t y = cell.top; y < cell.bottom; ++y) {
        for (const Pixel pixel : std::span(bitmap.row<Pixel>(y) + cell.left, cell.width())) {
#pragma GCC unroll 4
            for (size_t channel = 0; channel < sizeof(Pixel); ++channel)
                sums[channel] += pixel >> 8 * channel & 255;
        }
    }
    const double share = 1.0 / static_cast<double>(cell.area());
    Pixel average = 0;
    for (size_t channel = 0; channel < sizeof(Pixel); ++channel)
        average |= VxGNearestByte(static_cast<double>(sums[channel]) * share) << 8 * channel;
    return average;
}

// Each pixel of the smaller bitmap becomes the average of its share of the area.
template<typename Pixel>
void averageCells(const VxGBitmap& bitmap, const VxGBox& area, const VxGBitmap& reduced)
{
    // Multiplying in 64 bits before dividing spreads the remainder over the cells: 10 columns
    // reduced to 4 are cut at 0, 2, 5, 7 and 10. As the smaller bitmap is never the larger one in
    // either direction, no cell is empty.
    const auto column = [&](int64_t x) { return area.left + static_cast<int32_t>(x * area.width() / reduced.width); };
    const auto row = [&](int64_t y) { return area.top + static_cast<int32_t>(y * area.height() / reduced.height); };
    for (uint32_t y = 0; y < reduced.height; ++y) {
        // Starts with no width at the left edge. Each step below makes the last right edge the new
        // left one, so the cells meet without gaps or overlaps.
        VxGBox cell{area.left, row(y), area.left, row(y + 1)};
        for (uint32_t x = 0; x < reduced.width; ++x) {
            cell.left = std::exchange(cell.right, column(x + 1));
            reduced.row<Pixel>(y)[x] = averageOf<Pixel>(bitmap, cell);
        }
    }
}

} // namespace

VxGImageShader::VxGImageShader(const VxGBitmap& bitmap, const VxGImageSampling& sampling)
    : m_bitmap(bitmap), m_sampling(sampling)
{
    if (sampling.interpolates)
        reduce();
    else
        m_shift = wholeShiftOf(m_sampling.fromDevice);
}

// The comparisons are exact, so even a tiny scale or skew takes the general walk. A NaN
// translation fails the range test and does too.
std::optional<VxGImageShader::Shift> VxGImageShader::wholeShiftOf(const VxGMatrix& fromDevice)
{
    // Far enough inside the fixed-point range that the walk's sums are exact.
    constexpr double kFarthest = 1 << 30;
    const auto isWhole = [](double value) { return std::abs(value) < kFarthest && value == std::floor(value); };
    if (fromDevice.a != 1 || fromDevice.b != 0 || fromDevice.c != 0 || fromDevice.d != 1 || !isWhole(fromDevice.tx) ||
        !isWhole(fromDevice.ty))
        return std::nullopt;
    return Shift{static_cast<int32_t>(fromDevice.tx), static_cast<int32_t>(fromDevice.ty)};
}

// Swaps a bitmap that is drawn much smaller for one of about the size that is drawn.
void VxGImageShader::reduce()
{
    const VxGBox area = m_sampling.area;
    const VxGMatrix m = m_sampling.fromDevice;
    // Rounds up, so that a finite shrinking leaves at least one pixel; the lower limit of 1 serves
    // an infinite one, where the quotient is 0. Shrinking by exactly 2 keeps the size, as
    // interpolation still reaches those pixels.
    const auto reducedSize = [](int32_t size, double shrinking) {
        return shrinking > kMostShrinking ? std::max(VxSaturate<int32_t>(std::ceil(size / shrinking)), 1) : size;
    };
    // One device step to the right moves a columns and one step down moves c, so their hypotenuse
    // is how many columns a device pixel spans. With a = 4 and c = 0, 100 columns become 25.
    const int32_t width = reducedSize(area.width(), std::hypot(m.a, m.c));
    const int32_t height = reducedSize(area.height(), std::hypot(m.b, m.d));
    // If the smaller bitmap cannot be made, the sampling stays as it was and the full bitmap is
    // interpolated.
    VxGBitmap reduced;
    if ((width == area.width() && height == area.height()) || !VxGBitmapCreate(m_bitmap.format, width, height, reduced))
        return;

    (m_bitmap.format == Alpha ? averageCells<uint8_t> : averageCells<uint32_t>)(m_bitmap, area, reduced);
    // The transform must now lead to the smaller bitmap, whose origin is the area's corner. The
    // scales come from the rounded sizes, not from the shrinking, so the edges still meet: 100
    // columns reduced to 25 turn a = 4 into 1.
    const double sx = double(width) / area.width(), sy = double(height) / area.height();
    m_sampling.fromDevice = {m.a * sx, m.b * sy, m.c * sx, m.d * sy, (m.tx - area.left) * sx, (m.ty - area.top) * sy};
    m_sampling.area = reduced.bounds();
    m_bitmap = std::move(reduced);
}

// Of 32-bit pixels, from the bitmap's own coordinates, which may lie outside the area.
const uint32_t* VxGImageShader::readRow(int64_t left, int64_t top, int32_t count, uint32_t* buffer) const
{
    const VxGBox& area = m_sampling.area;
    const uint32_t* row = m_bitmap.row(confine(top, area.top, area.bottom, m_sampling.repeats));
    // A row that lies wholly inside the area needs no copy. Otherwise the pieces are gathered in
    // the buffer, which must have room for the whole count.
    if (left >= area.left && left + count <= area.right)
        return row + left;

    for (int32_t done = 0; done < count;) {
        const int32_t column = confine(left + done, area.left, area.right, m_sampling.repeats);
        // Beyond an edge that does not repeat, the same pixel is copied one at a time; elsewhere a
        // run goes up to the edge. For columns 0 to 4, six pixels from -2 read 0, 0, 0, 1, 2, 3,
        // or 3, 4, 0, 1, 2, 3 when repeating.
        const bool isBeyondEdge = !m_sampling.repeats && column != left + done;
        const int32_t run = isBeyondEdge ? 1 : std::min(area.right - column, count - done);
        std::copy_n(row + column, run, buffer + done);
        done += run;
    }
    return buffer;
}

VxGImageShader::Walk VxGImageShader::walkFrom(int32_t x, int32_t y) const
{
    // Counting from column 0 gives a pixel the same colour wherever its span begins.
    const double bias = m_sampling.interpolates ? 0.5 : kTieBreak;
    const VxGVector rowStart = m_sampling.fromDevice.map(VxGVector{0.5, y + 0.5});
    const uint64_t du = toFixed(m_sampling.fromDevice.a), dv = toFixed(m_sampling.fromDevice.b);
    return {toFixed(rowStart.x - bias) + du * x, toFixed(rowStart.y - bias) + dv * x, du, dv};
}

// Interpolates a walk that keeps between two rows: first between those, then along the result.
void VxGImageShader::stretchRow(Walk walk, int32_t count, uint32_t* buffer) const
{
    // Room for the widest span at the strongest shrinking that walkRow sends here, so the count
    // must not exceed the maximum span length.
    constexpr int32_t kMostColumns = kMostShrinking * kVxGMaximumSpanLength + 2;
    uint32_t row[kMostColumns], lower[kMostColumns];
    const int64_t left = wholePart(walk.u), top = wholePart(walk.v);
    // The row read below begins at the whole part, so just the fraction is kept. This also holds
    // for negative positions, as a whole number of pixels fits in the 64-bit wrap.
    uint64_t u = walk.u % kOnePixel;
    // The last device pixel also needs its right neighbour. From a fraction of 0.5, four pixels at
    // steps of 1.5 end at 5, which takes 7 columns.
    const int32_t columns = static_cast<int32_t>(wholePart(u + walk.du * (count - 1))) + 2;
    VxGInterpolateSpan(row, readRow(left, top, columns, row), readRow(left, top + 1, columns, lower),
                       fractionIn256ths(walk.v), columns);

    uint32_t following[kVxGMaximumSpanLength], shares[kVxGMaximumSpanLength];
    for (int32_t i = 0; i < count; ++i, u += walk.du) {
        buffer[i] = row[wholePart(u)];
        following[i] = row[wholePart(u) + 1];
        shares[i] = fractionIn256ths(u);
    }
    VxGInterpolateSpan(buffer, buffer, following, shares, count);
}

template<typename Pixel>
void VxGImageShader::resample(Walk walk, int32_t count, uint32_t* buffer) const
{
    const VxGBox area = m_sampling.area;
    const VxGRaster raster = m_bitmap;
    const bool repeats = m_sampling.repeats;
    // Every neighbour is confined by itself, so the one right of the last column is the first
    // column when the area repeats, and the last column again when it does not.
    const auto columnAt = [&](int64_t u) { return confine(u, area.left, area.right, repeats); };
    const auto rowAt = [&](int64_t v) { return raster.row<Pixel>(confine(v, area.top, area.bottom, repeats)); };

    auto [u, v, du, dv] = walk;
    if (!m_sampling.interpolates) {
        for (int32_t i = 0; i < count; ++i, u += du, v += dv)
            buffer[i] = rowAt(wholePart(v))[columnAt(wholePart(u))];
        return;
    }
    for (int32_t i = 0; i < count; ++i, u += du, v += dv) {
        const int32_t left = columnAt(wholePart(u)), right = columnAt(wholePart(u) + 1);
        const Pixel *upper = rowAt(wholePart(v)), *lower = rowAt(wholePart(v) + 1);
        const uint32_t down = fractionIn256ths(v);
        buffer[i] = VxGPixelInterpolate(VxGPixelInterpolate(upper[left], lower[left], down),
                                        VxGPixelInterpolate(upper[right], lower[right], down), fractionIn256ths(u));
    }
}

const uint32_t* VxGImageShader::shade(int32_t x, int32_t y, int32_t count, uint32_t* buffer) const
{
    if (m_bitmap.format == Alpha) {
        // Each element of the buffer first holds a bare alpha, which then scales the premultiplied
        // tint.
        resample<uint8_t>(walkFrom(x, y), count, buffer);
        const uint32_t tint = VxGPixelPremultiply(m_sampling.tint);
        std::transform(buffer, buffer + count, buffer, [=](uint32_t alpha) { return VxGPixelScale(tint, alpha); });
        return buffer;
    }

    const uint32_t* pixels = m_shift ? readRow(int64_t{x} + m_shift->x, int64_t{y} + m_shift->y, count, buffer)
                                     : walkRow(walkFrom(x, y), count, buffer);
    // The pixels may still be the bitmap's own, so both steps write to the buffer. The exchange
    // hands over the old pointer as the source and leaves the new one for what follows.
    if (m_bitmap.format == Opaque)
        VxGCopySpanOpaque(buffer, std::exchange(pixels, buffer), count);
    if (const uint32_t alpha = VxGPixelAlpha(m_sampling.tint); alpha != 255)
        VxGScaleSpan(buffer, std::exchange(pixels, buffer), alpha, count);
    return pixels;
}

const uint32_t* VxGImageShader::walkRow(Walk walk, int32_t count, uint32_t* buffer) const
{
    // At exactly one pixel a step the fraction never changes, so the nearest pixels are neighbours
    // in a row. This serves shifts by part of a pixel, which have no whole shift.
    if (walk.dv == 0 && !m_sampling.interpolates && walk.du == kOnePixel)
        return readRow(wholePart(walk.u), wholePart(walk.v), count, buffer);
    // A mirrored image has a negative step, which is huge as an unsigned number, so it fails this
    // test and is resampled.
    if (walk.dv == 0 && m_sampling.interpolates && walk.du <= kMostShrinking * kOnePixel)
        stretchRow(walk, count, buffer);
    else
        resample<uint32_t>(walk, count, buffer);
    return buffer;
}

void VxGBlitBitmap(const VxGBitmap& target, const VxGClip& clip, const VxGBitmap& bitmap, int32_t x, int32_t y,
                   uint8_t alpha, VxGBlendMode blendMode)
{
    // Converts before negating, since the lowest int32_t has no positive counterpart. With x = 10,
    // device column 12 reads column 2 of the bitmap. The tint has no colour, so an alpha bitmap
    // comes out black.
    const VxGImageShader shader(
        bitmap,
        {.area = bitmap.bounds(), .fromDevice = {.tx = -double(x), .ty = -double(y)}, .tint = VxGColor{alpha} << 24});
    VxGBlit(target, clip, {bitmap.bounds().moved(x, y)}, {.shader = &shader, .blendMode = blendMode});
}
