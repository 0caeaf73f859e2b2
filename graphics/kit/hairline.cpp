#include "graphics/kit/hairline.h"

namespace {

// Keeps rounding from putting a pixel that lies exactly at the start of a dash or gap just before it.
constexpr double kDashTolerance = 1e-6;

int32_t pixelHolding(double coordinate)
{
    return VxSaturate<int32_t>(std::floor(coordinate));
}

void light(VxGMask& mask, int32_t x, int32_t y)
{
    if (mask.bounds().contains(x, y))
        *mask.at(x, y) = 255;
}

// One coordinate of a line.
struct Course {
    Course(double start, double end)
        : start(start), length(end - start), first(pixelHolding(start)), last(pixelHolding(end))
    {}

    int32_t steps() const { return std::abs(last - first); }

    double start, length;
    int32_t first, last;
};

// False when the line stays in one pixel. No pixel depends on those before it, so that any window shows the same line.
bool drawLine(const VxGVertex& from, const VxGVertex& to, const VxGDashes* dashes, VxGMask& mask)
{
    const Course x(from.position.x, to.position.x), y(from.position.y, to.position.y);
    const bool isSteep = y.steps() > x.steps();
    const Course &along = isSteep ? y : x, &across = isSteep ? x : y;
    if (along.steps() == 0)
        return false;

    const VxGBox& window = mask.bounds();
    const bool ascends = along.last > along.first;
    const int32_t begin = std::max(ascends ? along.first : along.last + 1, isSteep ? window.top : window.left);
    const int32_t end = std::min(ascends ? along.last : along.first + 1, isSteep ? window.bottom : window.right);
    const double slope = std::clamp(across.length / along.length, -1.0, 1.0);
    for (int32_t major = begin; major < end; ++major) {
        const double run = major + 0.5 - along.start;
        const double share = std::clamp(run / along.length, 0.0, 1.0);
        if (dashes && !dashes->isOnAt(from.distance + (to.distance - from.distance) * share + kDashTolerance))
            continue;

        // Staying within reach of both end pixels keeps a polyline in one piece.
        const int32_t done = std::abs(major - along.first), toGo = along.steps() - done;
        const int32_t minor =
            std::clamp(pixelHolding(across.start + run * slope), std::max(across.first - done, across.last - toGo),
                       std::min(across.first + done, across.last + toGo));
        light(mask, isSteep ? minor : major, isSteep ? major : minor);
    }
    return true;
}

} // namespace

void VxGDrawHairline(const VxGPolyline& polyline, const VxGDashes* dashes, VxGMask& mask)
{
    const std::vector<VxGVertex>& vertices = polyline.vertices;
    bool hasMoved = false;
    for (size_t i = 1; i < vertices.size(); ++i)
        hasMoved |= vertices[i].isDetour || drawLine(vertices[i - 1], vertices[i], dashes, mask);
    if (!hasMoved && vertices.size() > 1)
        light(mask, pixelHolding(vertices[0].position.x), pixelHolding(vertices[0].position.y));
}
