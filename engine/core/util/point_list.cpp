/*
 * Reads point lists from text, shifts them, tests a position against them, and generates the
 * outlines of rounded shapes. Breaks run through all the list functions: parsing inserts them,
 * shifting leaves them alone, and both hit tests skip any segment that touches one. The hit tests
 * look at consecutive pairs, so a list of fewer than two points is never hit. Outlines come from a
 * table of sines for one quarter turn, mirrored into the other three.
 */
#include "engine/core/util/point_list.h"

#include "engine/core/util/c_strings.h"
#include "engine/core/util/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kFullTurn = 360;
constexpr int32_t kFixedOne = 32767;
constexpr int64_t kSquaredHitMargin = 16;

struct QuarterWaveEntry {
    int32_t sine;
    int32_t versine; // 1 - cosine
};

// The table is built on the first call and holds both ends of the quarter, 0 to 90 degrees. The
// index is not checked, so callers must stay in that range.
const QuarterWaveEntry& quarterWave(int32_t degree)
{
    static const auto table = [] {
        constexpr double kRadiansPerDegree = 0.017453292519943295;
        std::array<QuarterWaveEntry, kQuarterTurn + 1> entries{};
        double angle = 0;
        for (QuarterWaveEntry& entry : entries) {
            entry.sine = static_cast<int32_t>(std::sin(angle) * kFixedOne);
            entry.versine = kFixedOne - static_cast<int32_t>(std::cos(angle) * kFixedOne);
            angle += kRadiansPerDegree;
        }
        return entries;
    }();
    return table[static_cast<size_t>(degree)];
}

bool isOutsideArc(int32_t degree, int32_t startAngle, int32_t arcAngle)
{
    if (arcAngle == 0)
        return false;
    // An arc that passes 360 degrees leaves one gap in the middle: a start of 300 and an arc of
    // 120 end at 60, so only 61 to 299 are outside.
    const int32_t wrappedEnd = startAngle + arcAngle - kFullTurn;
    if (wrappedEnd > 0)
        return degree > wrappedEnd && degree < startAngle;
    return degree < startAngle || degree > startAngle + arcAngle;
}

bool isSegment(VxPoint from, VxPoint to)
{
    return !VxUtilPointIsBreak(from) && !VxUtilPointIsBreak(to);
}

VxPoint nearestOnSegment(VxPoint from, VxPoint to, int32_t x, int32_t y)
{
    // A segment of no length would make the division below 0 by 0.
    if (from == to)
        return to;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Projects the position on the segment as a share of its length: for (0, 0) to (10, 0) and the
    // position (4, 3) it is 40 / 100, so the nearest point is (4, 0).
    const double along = ((y - from.y) * dy + (x - from.x) * dx) / (dy * dy + dx * dx);
    if (along <= 0)
        return from;
    if (along >= 1)
        return to;
    return VxUtilMakePoint(static_cast<int32_t>(from.x + along * dx), static_cast<int32_t>(from.y + along * dy));
}

// Whether the segment crosses the ray that leaves (x, y) to the right.
bool crossesRay(VxPoint from, VxPoint to, int64_t x, int64_t y)
{
    const int64_t fromX = from.x - x, fromY = from.y - y;
    const int64_t toX = to.x - x, toY = to.y - y;
    // An end level with the position counts as not above it, so a corner shared by two segments is
    // not counted twice when the outline passes through it. This also drops level segments, which
    // keeps the divisor below from being 0.
    if ((fromY < 0) == (toY < 0) || (fromX < 0 && toX < 0))
        return false;
    return (fromX > 0 && toX > 0) || (toX - fromX) * fromY / (toY - fromY) < fromX;
}

VxPoint scanPoint(VxTextSpan& rest, bool& valid)
{
    constexpr VxScanOptions kCoordinate{.delimiter = ',', .reals = true};
    int32_t x = 0, y = 0;
    // The second scan runs even if the first fails, going on from where that one stopped.
    const bool hasX = VxUtilScanInteger(rest, kCoordinate, x);
    const bool hasY = VxUtilScanInteger(rest, kCoordinate, y);
    if (hasX && hasY)
        return VxUtilMakePoint(x, y);
    valid = false;
    return kVxPointBreak;
}

} // namespace

void VxUtilOffsetPoints(std::span<VxPoint> points, int32_t dx, int32_t dy)
{
    for (VxPoint& point : points) {
        if (!VxUtilPointIsBreak(point))
            point = VxUtilMakePoint(point.x + dx, point.y + dy);
    }
}

bool VxUtilPointsFromString(VxStringRef text, std::vector<VxPoint>& points)
{
    const VxNativeText native(text);
    const VxTextSpan whole = native.upToNul();
    bool valid = true;
    points.clear();
    for (VxTextSpan rest = whole; !rest.empty();) {
        points.push_back(scanPoint(rest, valid));
        // Skips to the next character that can begin a number, or to the end of the text, so that
        // separators and stray characters do not start a pair.
        rest.remove_prefix(std::min(rest.find_first_of("0123456789+-"), rest.size()));
        // Looks back over all that has been consumed: in "1,2\n\n3,4" the first pair is followed
        // by a break, and the result is false.
        if (whole.substr(0, whole.size() - rest.size()).ends_with("\n\n")) {
            points.push_back(kVxPointBreak);
            valid = false;
        }
    }
    return valid;
}

bool VxUtilPointNearPolyline(std::span<const VxPoint> points, int32_t x, int32_t y, uint16_t lineWidth)
{
    const int64_t halfWidth = lineWidth / 2;
    // Squared distances need no root. A width of 10 gives 25 + 16 = 41, and a width of 1 gives 16,
    // so even a thin line is hit within less than 4 pixels.
    const int64_t threshold = halfWidth * halfWidth + kSquaredHitMargin;
    for (size_t index = 1; index < points.size(); ++index) {
        if (!isSegment(points[index - 1], points[index]))
            continue;
        const VxPoint nearest = nearestOnSegment(points[index - 1], points[index], x, y);
        const int64_t dx = nearest.x - x, dy = nearest.y - y;
        if (dx * dx + dy * dy < threshold)
            return true;
    }
    return false;
}

bool VxUtilPointInPolygon(std::span<const VxPoint> points, int32_t x, int32_t y)
{
    bool inside = false;
    for (size_t index = 1; index < points.size(); ++index) {
        const VxPoint from = points[index - 1], to = points[index];
        // All runs share one count, so a run inside another cuts a hole.
        if (isSegment(from, to) && crossesRay(from, to, x, y))
            inside = !inside;
    }
    return inside;
}

std::vector<VxPoint> VxUtilRoundRectPoints(VxRectangle rect, uint16_t radius, int32_t startAngle, int32_t arcAngle,
                                           bool filled)
{
    const int32_t radiusX = std::min<int32_t>(radius, (rect.width - 1) / 2);
    const int32_t radiusY = std::min<int32_t>(radius, (rect.height - 1) / 2);
    const int32_t leftCenter = rect.x + radiusX;
    const int32_t rightCenter = rect.right() - 1 - radiusX;

    const auto outlinePoint = [&](int32_t degree) {
        const int32_t quadrant = degree / kQuarterTurn;
        const int32_t within = degree % kQuarterTurn;
        // Even quadrants walk the table down from 90 to 1 and odd ones up from 1 to 90. Degrees 89
        // and 90 thus both use entry 1, on opposite sides of the top.
        const auto& wave = quarterWave(quadrant % 2 == 0 ? kQuarterTurn - within : within + 1);
        // At most 32767 * 65535, which still fits 32 bits.
        const int32_t dx = wave.sine * radiusX / kFixedOne;
        const int32_t dy = wave.versine * radiusY / kFixedOne;
        const bool onLeft = quadrant == 1 || quadrant == 2;
        const bool onTop = quadrant < 2;
        return VxUtilMakePoint(onLeft ? leftCenter - dx : rightCenter + dx,
                               onTop ? rect.y + dy : rect.bottom() - 1 - dy);
    };

    std::vector<VxPoint> points;
    points.reserve(kFullTurn + 1); // Callers close the outline with one point more.
    for (int32_t degree = 0; degree < kFullTurn; ++degree) {
        const bool outside = isOutsideArc(degree, startAngle, arcAngle);
        if (outside && !filled)
            continue;
        // Degrees outside a filled arc all give the same centre point, and the test for repeats
        // below reduces each stretch of them to one point.
        const VxPoint point = outside ? VxUtilMakePoint(leftCenter, rect.y + radiusY) : outlinePoint(degree);
        if (points.empty() || points.back() != point)
            points.push_back(point);
    }
    return points;
}
