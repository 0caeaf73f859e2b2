// The drawing context's own outlines, and the engine's shapes as such outlines.
//
// Shapes are worked out in whole half pixels, truncating, so that the screen and the printer agree on every point.

#pragma once

#include "engine/core/util/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

// Lines take one point, quadratic curves two and cubic curves three.
enum class VxPathCommand : uint8_t { MoveTo = 1, LineTo = 2, CubicTo = 3, QuadraticTo = 4, Close = 5 };

// In 256ths of a pixel.
struct VxFixedPoint {
    static constexpr int32_t kOne = 256;
    static constexpr int kHalfShift = 7;

    int32_t x, y;

    bool operator==(const VxFixedPoint&) const = default;
};

// In half pixels.
struct VxHalfRectangle {
    int32_t x, y, width, height;

    // Moves every edge in by `inset` half pixels. No side becomes negative.
    static VxHalfRectangle from(const VxRectangle& rect, int32_t inset);
    bool isEmpty() const { return width == 0 || height == 0; }
};

// A point with this x divides a list of points into parts.
constexpr int16_t kVxPointSeparator = INT16_MIN;

class VxPath {
public:
    std::vector<VxPathCommand> commands;
    std::vector<VxFixedPoint> points;

    bool isEmpty() const { return commands.empty(); }
    void clear();

    // All of these take half pixels.
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void close() { commands.push_back(VxPathCommand::Close); }
    // The radius is limited to half of each side.
    void addRoundedRectangle(const VxHalfRectangle& bounds, int32_t radius);
    // Of the ellipse within the bounds. A full turn is closed.
    void addArc(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle);
    void addSector(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle);

private:
    void addPoint(int32_t x, int32_t y);
    void cubicTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y);
    void addArcPieces(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle);
    void addArcPiece(const VxHalfRectangle& bounds, int32_t from, int32_t sweep, bool isFirst);
};

// With `centered`, an outline runs through the centres of its pixels, as a stroke should. A shape without extent gives
// the empty path.
VxPath VxPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool centered);
VxPath VxPathCreatePolyline(std::span<const VxPoint> points, bool centered);
VxPath VxPathCreatePolygon(std::span<const VxPoint> points, bool centered);
// Each separator begins a new subpath. Only the last one is closed.
VxPath VxPathCreateWithPoints(std::span<const VxPoint> points, bool centered);
VxPath VxPathCreateRectangle(const VxRectangle& rect, bool centered);
VxPath VxPathCreateRoundedRectangle(const VxRectangle& rect, uint16_t radius, bool centered);
VxPath VxPathCreateArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool centered);
VxPath VxPathCreateSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool centered);
