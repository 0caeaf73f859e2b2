/*
 * Produces rows of premultiplied gradient pixels in fixed-point arithmetic. The constructor
 * inverts the transform once, giving coordinates u and v as steps per column and row. For each
 * span, `shade` walks both with the row sampler for the gradient's function, which turns them into
 * a position, folds that for wrapping, mirroring and repeats, and looks up the colour among the
 * prepared stops. Filtering takes four samples per pixel and averages them before premultiplying.
 */
#include "graphics/shading/gradient_shader.h"

#include "graphics/pixel_math.h"

using enum VxGGradientFunction;

namespace {

// One whole gradient length. Wrapping masks with kFractionMask instead, so its period is 65536,
// one more than this.
constexpr int32_t kUnit = 65535;
constexpr uint32_t kFractionMask = 0xFFFF;
// A share of 255 in the top byte, with 24 bits of fraction below it.
constexpr uint32_t kWholeShare = 0xFF000000;

// Angles are first counted in 256ths of a radian.
constexpr int32_t kAnglesPerRadian = 256, kAnglesPerTurn = 1608;
// A full turn comes to 1608 x 10433 / 256 = 65532, just short of a unit.
constexpr int32_t kPositionsPer256Angles = 10433;

// Wide enough for the products of the set-up with any 32-bit values.
__extension__ using Wide = __int128;

// A coordinate along one row of samples.
struct Walk {
    // Unsigned, so that running past 32 bits wraps round instead of being undefined.
    uint32_t value, step;
};

uint32_t magnitude(int32_t value)
{
    // Negating as unsigned also works for the lowest 32-bit value, which has no positive
    // counterpart.
    return value < 0 ? 0 - static_cast<uint32_t>(value) : value;
}

uint32_t roundedRoot(double value)
{
    // The root of two squared 32-bit values can pass the signed 32-bit range, hence the wider
    // rounding call.
    return static_cast<uint32_t>(std::llrint(std::sqrt(value)));
}

int32_t angleOf(int32_t u, int32_t v)
{
    return static_cast<int32_t>(std::lrint(kAnglesPerRadian * std::atan2(v, u)));
}

template<VxGGradientFunction function>
int32_t positionOf(int32_t u, int32_t v, bool wrap)
{
    const double squaredRadius = double(u) * u + double(v) * v;
    switch (function) {
    case Linear: return u;
    // Without wrapping, everything beyond the end looks the same, so one position past the unit
    // stands for all of it and the root is skipped.
    case Radial: return !wrap && squaredRadius > double{kUnit} * kUnit ? kUnit + 1 : roundedRoot(squaredRadius);
    case Conical: {
        // Angles from -804 to 804 are moved up to start at 0. For example, -402 becomes 1206,
        // which gives position 49149, about three quarters of a unit.
        const int32_t angle = angleOf(u, v);
        return (angle < 0 ? angle + kAnglesPerTurn : angle) * kPositionsPer256Angles >> 8;
    }
    case Diamond: return std::max(magnitude(u), magnitude(v));
    case Spiral: {
        const int32_t angle = angleOf(u, v);
        // The turn is zero or negative, so subtracting it adds up to one unit to the radius as the
        // angle goes round. The remainder then drops whole units, even without wrapping.
        const int32_t turn = (angle > 0 ? angle - kAnglesPerTurn : angle) * kPositionsPer256Angles >> 8;
        return static_cast<int32_t>(roundedRoot(squaredRadius) - turn) % kUnit;
    }
    // Dividing by the unit makes the product of two whole units one unit. The square root below
    // needs no such division.
    case XY: return static_cast<int32_t>(uint64_t{magnitude(u)} * magnitude(v) / kUnit);
    case SqrtXY: return roundedRoot(double(magnitude(u)) * magnitude(v));
    }
}

// Runs backwards through every second unit.
int32_t reflected(uint32_t position)
{
    // Bit 16 tells odd units from even ones. Position 0xFFFF stays, 0x10000 also gives 0xFFFF, and
    // 0x1FFFF gives 0, so there is no jump at the turn.
    return (position & (kFractionMask + 1) ? ~position : position) & kFractionMask;
}

int32_t folded(int32_t position, const VxGGradient& gradient)
{
    const uint32_t repeats = gradient.repeats;
    if (!gradient.mirror) {
        if (gradient.wrap)
            position &= kFractionMask;
        // Only positions strictly inside the unit are repeated, and those outside keep the end
        // colours. With 3 repeats, 30000 becomes 90000 and then 24464.
        return repeats >= 2 && position > 0 && position < kUnit ? (position * repeats) & kFractionMask : position;
    }
    // A repeat count of 0 is taken as 1, as it would otherwise send every position to 0.
    if (gradient.wrap)
        return reflected(position * std::max(repeats, 1u));
    // Past the end, an odd number of mirrored repeats finishes on the last colour. An even number
    // finishes back on the first, which the negative position selects.
    if (position >= kUnit)
        return repeats % 2 != 0 ? position : -position;
    return repeats >= 2 && position > 0 ? reflected(position * repeats) : position;
}

// The search for the two stops around the position begins at `segment`, where the last one ended.
VxGColor colorAt(int32_t position, std::span<const VxGGradient::Stop> stops, size_t& segment)
{
    // There must be at least one stop, in ascending order. These two exits also keep the searches
    // below within the array, since the position then lies strictly between the first and last
    // offsets.
    if (position <= stops.front().offset)
        return stops.front().color;
    if (position >= stops.back().offset)
        return stops.back().color;
    while (position < stops[segment].offset)
        --segment;
    while (position > stops[segment + 1].offset)
        ++segment;
    const VxGGradient::Stop& stop = stops[segment];
    // The step is rounded down, so the product cannot overflow. Between stops at 0 and 65535 the
    // step is 65280, and position 32768 gives a share of 127.
    const uint32_t share = (static_cast<uint32_t>(position) - stop.offset) * stop.step >> 24;
    return VxGPixelMix(stop.color, 255 - share, stops[segment + 1].color, share);
}

template<VxGGradientFunction function>
void sampleRow(const VxGGradient& gradient, Walk u, Walk v, int32_t count, VxGColor* samples)
{
    // Kept across the row, because neighbouring samples mostly fall between the same two stops.
    size_t segment = 0;
    for (int32_t i = 0; i < count; ++i, u.value += u.step, v.value += v.step) {
        const int32_t position = positionOf<function>(u.value, v.value, gradient.wrap);
        samples[i] = colorAt(folded(position, gradient), gradient.stops, segment);
    }
}

// Indexed by the numeric value of the function, so the order here must match the enumeration.
constexpr decltype(&sampleRow<Linear>) kRowSamplers[] = {sampleRow<Linear>,  sampleRow<Radial>, sampleRow<Conical>,
                                                         sampleRow<Diamond>, sampleRow<Spiral>, sampleRow<XY>,
                                                         sampleRow<SqrtXY>};

VxGColor average(VxGColor a, VxGColor b, VxGColor c, VxGColor d)
{
    const auto lanes = [=](int shift) {
        // Two channels at a time, each in a 16-bit lane. Four of them sum to at most 1020, so no
        // lane spills into the next. The quotient is rounded down.
        const auto of = [=](VxGColor color) { return color >> shift & kVxGLaneMask; };
        return ((of(a) + of(b) + of(c) + of(d)) >> 2 & kVxGLaneMask) << shift;
    };
    return lanes(8) | lanes(0);
}

} // namespace

std::vector<VxGGradient::Stop> VxGGradientMakeStops(std::span<const float> offsets, std::span<const VxGColor> colors)
{
    std::vector<VxGGradient::Stop> stops;
    for (size_t i = 0; i < std::min(offsets.size(), colors.size()); ++i) {
        const int32_t offset = VxSaturate<int32_t>(offsets[i] * kUnit);
        // A stop's step depends on the next offset, so it is filled in one round later. Stops that
        // share an offset make a hard edge, and skipping them avoids a division by zero.
        if (i > 0 && offset != stops.back().offset)
            stops.back().step = kWholeShare / (static_cast<uint32_t>(offset) - stops.back().offset);
        stops.push_back({offset, colors[i], kWholeShare >> 16});
    }
    return stops;
}

VxGGradientShader::VxGGradientShader(const VxGGradient& gradient, const VxGAffineTransform& deviceTransform,
                                     const VxGRectangle& clipBounds)
    : m_gradient(gradient),
      m_firstRow(VxSaturate<int32_t>(VxGRectangleApplyAffineTransform(clipBounds, deviceTransform).y))
{
    const VxGAffineTransform toDevice = VxGAffineTransformConcat(deviceTransform, gradient.transform);
    const auto whole = [](float value) { return Wide{VxSaturate<int32_t>(value)}; };
    const Wide a = whole(toDevice.a), b = whole(toDevice.b), c = whole(toDevice.c), d = whole(toDevice.d);
    const Wide originX = whole(toDevice.tx), rowsFromOrigin = m_firstRow - whole(toDevice.ty);
    // This is the determinant with its sign reversed, which is why the coefficients passed to
    // `invert` are negated as well. At 0 there is no inverse, and the coordinates are left as they
    // were.
    const Wide denominator = c * b - d * a;
    if (denominator == 0 || !VxGAffineTransformIsFinite(toDevice))
        return;

    // The first sample lies in the middle of the pixel, or of its top left quarter.
    const int firstSampleShift = gradient.filter == VxGImageFilter::None ? 1 : 2;
    const auto invert = [&](Wide perColumn, Wide perRow) {
        // Multiplying before dividing keeps precision, and the products can exceed 64 bits. With a
        // plain scale of 100, one column is 65535 x 100 / 10000 = 655 units.
        const auto scaled = [&](Wide value) { return static_cast<int32_t>(kUnit * value / denominator); };
        Coordinate coordinate{scaled(perColumn), scaled(perRow)};
        coordinate.atFirstRow = scaled(perRow * rowsFromOrigin - perColumn * originX);
        // Half a column and half a row lead to the middle of the pixel, a quarter of each to the
        // middle of its top left quarter.
        coordinate.atFirstRow += (int64_t{coordinate.perColumn} + coordinate.perRow) >> firstSampleShift;
        return coordinate;
    };
    m_u = invert(-d, c);
    m_v = invert(b, -a);
}

const uint32_t* VxGGradientShader::shade(int32_t x, int32_t y, int32_t count, uint32_t* buffer) const
{
    const auto sample = [&](int32_t samplesPerPixel, int32_t subrow, VxGColor* samples) {
        const auto walk = [&](const Coordinate& coordinate) {
            const uint32_t step = coordinate.perColumn / samplesPerPixel;
            const uint32_t rowStart =
                coordinate.atFirstRow + (static_cast<uint32_t>(y) - m_firstRow) * coordinate.perRow;
            // The start is built from the same rounded step that the walk uses, so a row gives the
            // same samples however it is split into spans.
            return Walk{rowStart + subrow * (coordinate.perRow / 2) + step * x * samplesPerPixel, step};
        };
        kRowSamplers[static_cast<size_t>(m_gradient.function)](m_gradient, walk(m_u), walk(m_v),
                                                               count * samplesPerPixel, samples);
    };

    if (m_gradient.filter == VxGImageFilter::None) {
        sample(1, 0, buffer);
    } else {
        // These arrays hold two samples per pixel, so `count` must not exceed
        // kVxGMaximumSpanLength when filtering.
        VxGColor upper[2 * kVxGMaximumSpanLength], lower[2 * kVxGMaximumSpanLength];
        sample(2, 0, upper);
        sample(2, 1, lower);
        for (int32_t i = 0; i < count; ++i)
            buffer[i] = average(upper[2 * i], upper[2 * i + 1], lower[2 * i], lower[2 * i + 1]);
    }
    // Stops are mixed and averaged unpremultiplied, so this must come last. Opaque pixels would
    // not change and are skipped.
    for (int32_t i = 0; i < count; ++i) {
        if (VxGPixelAlpha(buffer[i]) != 255)
            buffer[i] = VxGPixelPremultiply(buffer[i]);
    }
    return buffer;
}
