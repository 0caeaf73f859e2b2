/*
 * Flattens an outline into polylines pressed onto a fence, while distances follow the path before
 * pressing. VxGTraceOutline drives a Flattener as its sink: a curve is halved until lineTo can
 * take the pieces, lineTo cuts them at the fence's borders, and addVertex presses and stores the
 * results. These steps share m_last, the unpressed end of the path so far, so they must run in
 * path order, after a first moveTo.
 */
#include "graphics/kit/polylines.h"

namespace {

// A curve whose control polygon bends less than this, in pixels, is taken for a line.
constexpr double kFlatness = 0.1;
// Halving a curve at least quarters its bend: 5 pixels become 1.25, 0.31 and 0.08 in three rounds.
// The limit only matters for huge coordinates.
constexpr int kMaximumSubdivisions = 40;

using Axis = double VxGVector::*;

// Calls `visit` with the point where the line meets each of two borders that lie across the axis, then with its end.
void splitLine(VxGVertex from, const VxGVertex& to, Axis axis, double low, double high, auto visit)
{
    const double start = from.position.*axis, end = to.position.*axis;
    // The border met first comes first: from 10 to -5 with borders 0 and 8, the stops are 8, 0 and
    // -5.
    for (double border : {start < end ? low : high, start < end ? high : low}) {
        if (border <= std::min(start, end) || border >= std::max(start, end))
            continue;
        // Measuring from the nearer end keeps the precision when the other is very far away.
        const bool isStartNearer = std::abs(border - start) <= std::abs(border - end);
        const VxGVertex &nearer = isStartNearer ? from : to, &farther = isStartNearer ? to : from;
        const double share = (border - nearer.position.*axis) / (farther.position.*axis - nearer.position.*axis);
        VxGVertex crossing{nearer.position + (farther.position - nearer.position) * share,
                           nearer.distance + (farther.distance - nearer.distance) * share};
        // Rounding could leave the crossing just off the border, and addVertex finds detours by
        // exact equality.
        crossing.position.*axis = border;
        visit(crossing);
    }
    visit(to);
}

class Flattener {
public:
    Flattener(const VxGMatrix& matrix, const VxGBox& fence, bool closeAll)
        : m_toUserSpace(matrix.inverted().value_or(VxGMatrix())), m_fence(fence), m_closeAll(closeAll)
    {}

    void moveTo(VxGVector point)
    {
        endSubpath();
        m_polylines.emplace_back();
        m_start = point;
        addVertex({point});
    }

    void lineTo(VxGVector end)
    {
        const VxGVertex to{end, m_last.distance + m_toUserSpace.mapDistance(end - m_last.position).length()};
        // addVertex overwrites m_last while these calls run, so splitLine works on its own copy of
        // the start, and the inner call begins at the previous stop.
        splitLine(m_last, to, &VxGVector::x, m_fence.left, m_fence.right, [&](const VxGVertex& stop) {
            splitLine(m_last, stop, &VxGVector::y, m_fence.top, m_fence.bottom,
                      [&](const VxGVertex& vertex) { addVertex(vertex); });
        });
    }

    void cubicTo(VxGVector first, VxGVector second, VxGVector end, int depth = 0)
    {
        const VxGVector start = m_last.position;
        const double bend = std::max((start - first * 2 + second).length(), (first - second * 2 + end).length());
        const auto [left, right] = std::minmax({start.x, first.x, second.x, end.x});
        const auto [top, bottom] = std::minmax({start.y, first.y, second.y, end.y});
        // A curve stays within the box of its control points, so one wholly past a border is
        // pressed flat anyway and its chord will do.
        const bool isOutside =
            right < m_fence.left || left > m_fence.right || bottom < m_fence.top || top > m_fence.bottom;
        if (bend <= kFlatness || isOutside || depth == kMaximumSubdivisions)
            return lineTo(end);

        const VxGVector early = (start + first) * 0.5, middle = (first + second) * 0.5, late = (second + end) * 0.5;
        const VxGVector before = (early + middle) * 0.5, after = (middle + late) * 0.5;
        cubicTo(early, before, (before + after) * 0.5, depth + 1);
        // The first half has left m_last at the joint, where this half starts.
        cubicTo(after, late, end, depth + 1);
    }

    void close()
    {
        lineTo(m_start);
        m_polylines.back().isClosed = true;
    }

    std::vector<VxGPolyline> finish()
    {
        endSubpath();
        return std::move(m_polylines);
    }

private:
    void endSubpath()
    {
        if (m_closeAll && !m_polylines.empty() && !m_polylines.back().isClosed)
            close();
    }

    void addVertex(VxGVertex vertex)
    {
        // Kept before the pressing, or the next line would start from the pressed point, with a
        // wrong slope and length.
        m_last = vertex;
        VxGVector& at = vertex.position;
        at = {std::clamp<double>(at.x, m_fence.left, m_fence.right),
              std::clamp<double>(at.y, m_fence.top, m_fence.bottom)};

        std::vector<VxGVertex>& vertices = m_polylines.back().vertices;
        if (!vertices.empty()) {
            const VxGVector before = vertices.back().position;
            // With a left border of 0, a line from (-5, 3) to (-5, 9) is stored as (0, 3) to (0,
            // 9), a detour.
            vertex.isDetour = (at.x == before.x && (at.x == m_fence.left || at.x == m_fence.right)) ||
                              (at.y == before.y && (at.y == m_fence.top || at.y == m_fence.bottom));
        }
        vertices.push_back(vertex);
    }

    const VxGMatrix m_toUserSpace;
    const VxGBox m_fence;
    const bool m_closeAll;
    std::vector<VxGPolyline> m_polylines;
    VxGVector m_start;
    VxGVertex m_last; // Where it truly is, also beyond the fence.
};

} // namespace

std::vector<VxGPolyline> VxGFlattenOutline(const VxGOutline& outline, const VxGMatrix& matrix, const VxGBox& fence,
                                           bool closeAll)
{
    Flattener flattener(matrix, fence, closeAll);
    VxGTraceOutline(outline, matrix, flattener);
    return flattener.finish();
}
