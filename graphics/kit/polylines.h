// An outline in device space: traced curve by curve, or reduced to straight lines that stay near the pixels of
// interest.

#pragma once

#include <vector>

#include "graphics/kit/box.h"
#include "graphics/kit/matrix.h"
#include "graphics/kit/outline.h"

// Calls the sink's moveTo, lineTo, cubicTo and close with the mapped points.
void VxGTraceOutline(const VxGOutline& outline, const VxGMatrix& matrix, auto& sink)
{
    VxGVector current;
    outline.forEach([&](VxGPathCommand command, std::span<const VxGPoint> points) {
        if (command == VxGPathCommand::Close)
            return sink.close();
        const VxGVector end = matrix.map(points.back());
        if (command == VxGPathCommand::MoveTo) {
            sink.moveTo(end);
        } else if (command == VxGPathCommand::LineTo) {
            sink.lineTo(end);
        } else if (command == VxGPathCommand::CubicTo) {
            sink.cubicTo(matrix.map(points[0]), matrix.map(points[1]), end);
        } else {
            const VxGVector control = matrix.map(points[0]);
            sink.cubicTo(current + (control - current) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
        }
        current = end;
    });
}

struct VxGVertex {
    VxGVector position;
    double distance = 0;   // From the start of the subpath, in user space, along the true outline.
    bool isDetour = false; // Whether the line that ends here only runs along the fence.
};

struct VxGPolyline {
    std::vector<VxGVertex> vertices; // A lone move has one. The last of a closed polyline repeats the first.
    bool isClosed = false;
};

// One polyline for each subpath. Whatever strays beyond the fence is pressed flat against it, which changes neither
// the lines nor the winding numbers inside. The mapped points must be finite.
std::vector<VxGPolyline> VxGFlattenOutline(const VxGOutline& outline, const VxGMatrix& matrix, const VxGBox& fence,
                                           bool closeAll);
