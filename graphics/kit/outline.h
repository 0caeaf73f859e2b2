// Subpaths of lines and Bézier curves, stored exactly as they were given. Every subpath begins with a move.

#pragma once

#include <vector>

#include "graphics/path.h"

constexpr size_t VxGPathCommandPointCount(VxGPathCommand command)
{
    switch (command) {
    case VxGPathCommand::MoveTo:
    case VxGPathCommand::LineTo: return 1;
    case VxGPathCommand::QuadraticTo: return 2;
    case VxGPathCommand::CubicTo: return 3;
    default: return 0;
    }
}

class VxGOutline {
public:
    std::span<const VxGPathCommand> commands() const { return m_commands; }
    std::span<const VxGPoint> points() const { return m_points; }
    // Where the next segment starts: after a close, at the start of the subpath that was closed.
    VxGPoint currentPoint() const;
    // Of all points. Empty and at the origin when there are fewer than two, or when one is not finite.
    VxGRectangle bounds() const;

    // Calls `visit(command, its points)` for each instruction.
    void forEach(auto visit) const
    {
        const VxGPoint* points = m_points.data();
        for (VxGPathCommand command : m_commands) {
            visit(command, std::span(points, VxGPathCommandPointCount(command)));
            points += VxGPathCommandPointCount(command);
        }
    }

    // A segment opens a subpath where none is open, and a close needs one.
    void add(VxGPathCommand command, std::span<const VxGPoint> points);
    void moveTo(VxGPoint point) { add(VxGPathCommand::MoveTo, {{point}}); }
    void lineTo(VxGPoint end) { add(VxGPathCommand::LineTo, {{end}}); }
    void quadraticTo(VxGPoint control, VxGPoint end) { add(VxGPathCommand::QuadraticTo, {{control, end}}); }
    void cubicTo(VxGPoint first, VxGPoint second, VxGPoint end)
    {
        add(VxGPathCommand::CubicTo, {{first, second, end}});
    }
    void close() { add(VxGPathCommand::Close, {}); }
    void addRectangle(const VxGRectangle& rectangle);

    void append(const VxGOutline& other);
    void transform(const VxGAffineTransform& transform);
    // Keeps its storage.
    void clear();

private:
    bool isOpen() const { return !m_commands.empty() && m_commands.back() != VxGPathCommand::Close; }

    std::vector<VxGPathCommand> m_commands;
    std::vector<VxGPoint> m_points;
    size_t m_subpathStart = 0; // The index of the last move's point.
};
