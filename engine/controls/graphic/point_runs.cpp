/*
 * Cuts a list of points at its breaks, closes the resulting runs and measures their bounds.
 * Closing builds on the cutting, while the bounds pass over breaks by themselves. Runs are views
 * into the caller's list, so they are valid only as long as it is.
 */
#include "engine/controls/graphic/point_runs.h"

std::vector<VxPointRun> VxPointsGetRuns(std::span<const VxPoint> points)
{
    std::vector<VxPointRun> runs;
    for (auto start = points.begin(); start != points.end();) {
        const auto end = std::find_if(start, points.end(), VxUtilPointIsBreak);
        if (end != start)
            runs.emplace_back(start, end);
        start = std::find_if_not(end, points.end(), VxUtilPointIsBreak);
    }
    return runs;
}

std::vector<VxPoint> VxPointsCloseRuns(std::span<const VxPoint> points)
{
    std::vector<VxPoint> closed;
    closed.reserve(points.size() + 1);
    auto copied = points.begin();
    for (const VxPointRun run : VxPointsGetRuns(points)) {
        // Copies from the end of the previous run, which takes the breaks in between along. Points
        // A B C, break, D E become A B C A, break, D E D.
        closed.insert(closed.end(), copied, run.end());
        copied = run.end();
        if (run.back() != run.front())
            closed.push_back(run.front());
    }
    closed.insert(closed.end(), copied, points.end());
    return closed;
}

std::optional<VxRectangle> VxPointsGetBounds(std::span<const VxPoint> points)
{
    VxPoint least{INT16_MAX, INT16_MAX}, most{INT16_MIN, INT16_MIN};
    for (const VxPoint point : points) {
        if (VxUtilPointIsBreak(point))
            continue;
        least = {std::min(least.x, point.x), std::min(least.y, point.y)};
        most = {std::max(most.x, point.x), std::max(most.y, point.y)};
    }
    // Still at the starting values, so no ordinary point was found.
    if (least.x > most.x)
        return std::nullopt;
    return VxUtilMakeRect(least.x, least.y, most.x - least.x, most.y - least.y);
}
