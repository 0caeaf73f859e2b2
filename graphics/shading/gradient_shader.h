// Gradients, in fixed point: 65535 is one unit of the gradient's own space. Scripts can see every truncation of this
// arithmetic in snapshots, including that it depends on the device column and on the top of the clip.

#pragma once

#include <vector>

#include "graphics/kit/blitter.h"

struct VxGGradient {
    struct Stop {
        int32_t offset;
        VxGColor color;
        uint32_t step; // What one unit of position adds to the share of the next stop's colour, in 8.24 bits.
    };

    VxGGradientFunction function;
    std::vector<Stop> stops; // At least one, and not sorted.
    bool mirror, wrap;
    uint32_t repeats;
    VxGAffineTransform transform;
    VxGImageFilter filter; // Any but None takes four samples of each pixel.

    bool canBeDrawn() const { return function <= VxGGradientFunction::SqrtXY && filter <= VxGImageFilter::High; }
};

// One for each pair of an offset and a colour.
std::vector<VxGGradient::Stop> VxGGradientMakeStops(std::span<const float> offsets, std::span<const VxGColor> colors);

class VxGGradientShader final : public VxGShader {
public:
    // The clip bounds are in user space.
    VxGGradientShader(const VxGGradient& gradient, const VxGAffineTransform& deviceTransform,
                      const VxGRectangle& clipBounds);

    const uint32_t* shade(int32_t x, int32_t y, int32_t count, uint32_t* buffer) const override;

    // A gradient coordinate over the device. Sums wrap.
    struct Coordinate {
        int32_t perColumn = 0, perRow = 0;
        uint32_t atFirstRow = 0; // In column 0.
    };

private:
    const VxGGradient& m_gradient;
    int32_t m_firstRow;
    Coordinate m_u, m_v;
};
