/*
 * Scales a bitmap to another size, either by picking nearest pixels or by fitting a spline through
 * each row and column. The spline path makes two passes through an intermediate bitmap: rows are
 * brought to the new width first, then the columns of that result to the new height. One resampler
 * object serves all lines of a pass; it keeps what depends on the lengths and reloads the pixels
 * for each line. The entry point refuses empty bitmaps and zero sizes, on which the divisions and
 * loops further in rely.
 */
#include <algorithm>
#include <vector>

#include "engine/images/bitmap/bitmap.h"
#include "graphics/pixel_math.h"

namespace {

// The four channels of a pixel, each from 0 to 1.
using Sample = double __attribute__((vector_size(4 * sizeof(double)), aligned(alignof(double))));

struct Knot {
    Sample value;
    Sample slope;
};

// Scales lines of one length to another through a natural cubic spline.
class LineResampler {
public:
    LineResampler(uint32_t sourceCount, uint32_t count) : m_knots(sourceCount), m_pivots(sourceCount, 2), m_count(count)
    {
        // These are the pivots of the tridiagonal system for the slopes, whose diagonal is 2 at
        // both ends and 4 between. Three pixels give, from the last down, 2, 4 - 1/2 = 3.5 and 2 -
        // 1/3.5, about 1.71. The source length must be at least 1, or the start index wraps.
        for (size_t index = sourceCount - 1; index-- > 0;)
            m_pivots[index] = (index > 0 ? 4 : 2) - 1 / m_pivots[index + 1];
    }

    // Successive pixels lie so many words apart.
    void resample(const uint32_t* source, size_t sourceStep, uint32_t* destination, size_t destinationStep)
    {
        // Equal lengths are copied word for word, so such a pass loses nothing to rounding.
        if (m_knots.size() == m_count) {
            for (size_t index = 0; index < m_count; ++index)
                destination[index * destinationStep] = source[index * sourceStep];
            return;
        }

        for (size_t index = 0; index < m_knots.size(); ++index) {
            for (int channel = 0; channel < 4; ++channel)
                m_knots[index].value[channel] = static_cast<uint8_t>(source[index * sourceStep] >> channel * 8) / 255.0;
        }
        if (m_knots.size() > 2)
            solveSlopes();

        for (size_t index = 0; index < m_count; ++index) {
            Sample sample;
            computeSample(index, sample);
            uint32_t pixel = 0;
            // A cubic can swing past the values it runs through, so each channel is clamped before
            // it becomes a byte.
            for (int channel = 0; channel < 4; ++channel)
                pixel |= VxGNearestByte(std::clamp(double{sample[channel]}, 0.0, 1.0) * 255) << channel * 8;
            destination[index * destinationStep] = pixel;
        }
    }

private:
    static constexpr double kTolerance = 1e-8;

    // The spline between two knots, over positions from 0 to 1.
    struct Segment {
        // At t = 0 the curve has the value and slope of from, at t = 1 those of to, so
        // neighbouring segments join smoothly.
        Segment(const Knot& from, const Knot& to)
            : a(from.value),
              b(from.slope),
              c(3 * (to.value - from.value) - 2 * from.slope - to.slope),
              d(2 * (from.value - to.value) + from.slope + to.slope)
        {}

        void evaluate(double t, Sample& value) const { value = a + t * (b + t * (c + t * d)); }
        // Adds the integral from 0 to t; with a sign of -1 it takes that part away again.
        void addIntegral(double t, double sign, Sample& sum) const
        {
            sum += sign * t * (a + t * (b / 2 + t * (c / 3 + t * d / 4)));
        }

        Sample a, b, c, d;
    };

    // Eliminates from the last knot down, then substitutes upwards.
    void solveSlopes()
    {
        const size_t last = m_knots.size() - 1;
        // The values 0, 1, 0 leave right-hand sides of -3, 1.5 and about 2.57 after elimination,
        // and then slopes of -1.5, 0 and 1.5, listed from the last knot to the first.
        m_knots[last].slope = 3 * (m_knots[last].value - m_knots[last - 1].value);
        for (size_t index = last; index-- > 0;) {
            m_knots[index].slope = 3 * (m_knots[index + 1].value - m_knots[index > 0 ? index - 1 : 0].value) -
                                   m_knots[index + 1].slope / m_pivots[index + 1];
        }
        m_knots[0].slope /= m_pivots[0];
        for (size_t index = 1; index <= last; ++index)
            m_knots[index].slope = (m_knots[index].slope - m_knots[index - 1].slope) / m_pivots[index];
    }

    void computeSample(size_t index, Sample& sample) const
    {
        // The stretch between the first and last knot is split evenly among the new pixels. Making
        // 6 pixels of 4 reads the spline at 0, 0.5 and so on up to 2.5, short of the last knot, so
        // the knot after the chosen one exists.
        const double width = static_cast<double>(m_knots.size() - 1) / m_count;
        const double start = index * width;
        if (m_knots.size() == 1 || m_count == 1) {
            sample = Sample{};
            for (const Knot& knot : m_knots)
                sample += knot.value;
            sample /= static_cast<double>(m_knots.size());
        } else if (m_knots.size() == 2) {
            // Two knots have no solved slopes and are blended linearly, both ends included: 3
            // pixels get the weights 0, 0.5 and 1. The count is at least 3 here, so the divisor is
            // not zero.
            sample =
                m_knots[0].value + static_cast<double>(index) * (m_knots[1].value - m_knots[0].value) / (m_count - 1.0);
        } else if (m_knots.size() < m_count) {
            const auto knot = static_cast<size_t>(start + kTolerance);
            Segment(m_knots[knot], m_knots[knot + 1]).evaluate(start - knot, sample);
        } else {
            // When shrinking, a pixel is the mean of the spline over its share: 4 pixels made into
            // 2 average 0 to 1.5 and 1.5 to 3.
            integrate(start, (index + 1) * width, sample);
            sample /= width;
        }
    }

    void integrate(double start, double end, Sample& sum) const
    {
        sum = Sample{};
        // Without the tolerance, an end rounded slightly above the last knot would start a segment
        // that has no second knot.
        for (auto knot = static_cast<size_t>(start + kTolerance); knot < end - kTolerance; ++knot) {
            const Segment segment(m_knots[knot], m_knots[knot + 1]);
            // From 1.5 to 3, segment 1 is added whole and its first half is then subtracted;
            // segment 2 is added whole.
            segment.addIntegral(std::min(end - knot, 1.0), 1, sum);
            if (start > knot)
                segment.addIntegral(start - knot, -1, sum);
        }
    }

    std::vector<Knot> m_knots;
    std::vector<double> m_pivots; // They depend only on the length, so all lines share them.
    uint32_t m_count;
};

bool resampleBySpline(const VxImageBitmap& source, VxImageBitmap& destination)
{
    VxImageBitmap widened;
    if (!VxImageBitmapCreate(destination.width, source.height, widened))
        return false;
    LineResampler rows(source.width, destination.width);
    for (uint32_t y = 0; y < source.height; ++y)
        rows.resample(source.row(y).data(), 1, widened.row(y).data(), 1);
    LineResampler columns(source.height, destination.height);
    // A step of one width walks down a column, which relies on rows lying back to back in both
    // bitmaps.
    for (uint32_t x = 0; x < destination.width; ++x)
        columns.resample(&widened.row(0)[x], destination.width, &destination.row(0)[x], destination.width);
    return true;
}

void resampleByNearest(const VxImageBitmap& source, VxImageBitmap& destination)
{
    constexpr int kFractionBits = 16;
    // Steps are in 65536ths of a pixel and rounded down, so the last index stays inside the
    // source. For 5 pixels made into 3 the step is 109226, which picks pixels 0, 1 and 3.
    const uint32_t stepX = (source.width << kFractionBits) / destination.width;
    const uint32_t stepY = (source.height << kFractionBits) / destination.height;
    for (uint32_t y = 0; y < destination.height; ++y) {
        const std::span<const uint32_t> from = source.row(y * stepY >> kFractionBits);
        const std::span<uint32_t> to = destination.row(y);
        for (uint32_t x = 0; x < to.size(); ++x)
            to[x] = from[x * stepX >> kFractionBits];
    }
}

} // namespace

bool VxImageBitmapResample(const VxImageBitmap& bitmap, uint32_t width, uint32_t height, VxImageResampleQuality quality,
                           VxImageBitmap& resampled)
{
    if (bitmap.pixels().empty() || width == 0 || height == 0 || !VxImageBitmapCreate(width, height, resampled))
        return false;
    resampled.hasTransparency = bitmap.hasTransparency;
    if (quality == VxImageResampleQuality::Spline) {
        // Blending clear and opaque pixels yields partial alpha, so hasAlpha follows
        // hasTransparency here, while the nearest method only repeats existing pixels.
        resampled.hasAlpha = bitmap.hasTransparency;
        return resampleBySpline(bitmap, resampled);
    }
    resampled.hasAlpha = bitmap.hasAlpha;
    resampleByNearest(bitmap, resampled);
    return true;
}
