/*
 * Builds a path as a list of commands and a list of points, where a command's kind tells how many
 * points belong to it. Growth goes through add(), which keeps a move at the head of each subpath
 * and remembers where its point lies. currentPoint() needs that index to return to the start after
 * a close.
 */
#include "graphics/kit/outline.h"

#include <algorithm>
#include <cmath>

using enum VxGPathCommand;

VxGPoint VxGOutline::currentPoint() const
{
    if (m_points.empty())
        return {};
    return isOpen() ? m_points.back() : m_points[m_subpathStart];
}

VxGRectangle VxGOutline::bounds() const
{
    if (m_points.size() < 2)
        return {};
    VxGPoint least = m_points[0], most = least;
    for (VxGPoint point : m_points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return {};
        least = {std::min(least.x, point.x), std::min(least.y, point.y)};
        most = {std::max(most.x, point.x), std::max(most.y, point.y)};
    }
    return {least.x, least.y, most.x - least.x, most.y - least.y};
}

void VxGOutline::add(VxGPathCommand command, std::span<const VxGPoint> points)
{
    if (command == MoveTo) {
        m_subpathStart = m_points.size();
    } else if (!isOpen()) {
        if (command == Close)
            return;
        // After a move to (1, 1), a line and a close, another line first stores a second move to
        // (1, 1). In an empty outline the move goes to the origin.
        moveTo(currentPoint());
    }
    m_commands.push_back(command);
    for (VxGPoint point : points)
        m_points.push_back(point);
}

void VxGOutline::addRectangle(const VxGRectangle& rectangle)
{
    moveTo(rectangle.origin());
    lineTo({rectangle.right(), rectangle.y});
    lineTo({rectangle.right(), rectangle.bottom()});
    lineTo({rectangle.x, rectangle.bottom()});
    close();
}

void VxGOutline::append(const VxGOutline& other)
{
    // Adding to the lists while forEach() walks them could reallocate the storage under its
    // pointers, so a copy is walked instead.
    if (&other == this)
        return append(VxGOutline(other));
    other.forEach([&](VxGPathCommand command, std::span<const VxGPoint> points) { add(command, points); });
}

void VxGOutline::transform(const VxGAffineTransform& transform)
{
    for (VxGPoint& point : m_points)
        point = VxGPointApplyAffineTransform(point, transform);
}

void VxGOutline::clear()
{
    m_commands.clear();
    m_points.clear();
}
