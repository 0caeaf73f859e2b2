// How an outline is stroked.

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graphics/paint.h"

struct VxGDashes {
    std::vector<double> lengths; // An even number of them, on and off in turn.
    double period = 0;           // Their sum, which is positive.
    double phase = 0;

    // How far into the period a point is that lies this far along a subpath.
    double offsetAt(double distance) const;
    bool isOnAt(double distance) const;
};

// An odd number of lengths is gone through twice. Null, for a solid line, when they make no pattern.
std::shared_ptr<const VxGDashes> VxGDashesCreate(float phase, std::span<const float> lengths);

struct VxGPen {
    float width = 0; // 0 for a hairline.
    VxGJoinStyle join = VxGJoinStyle::Bevel;
    VxGCapStyle cap = VxGCapStyle::Butt;
    float miterLimit = 0;
    std::shared_ptr<const VxGDashes> dashes;
};
