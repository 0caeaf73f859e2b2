// A set of device pixels as boxes that do not overlap, in bands from top to bottom and from left to right in a band.

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graphics/kit/box.h"

struct pixman_region32;

class VxGPixelSet {
public:
    // The boxes may overlap, be empty and come in any order.
    explicit VxGPixelSet(std::span<const VxGBox> boxes = {});
    explicit VxGPixelSet(const VxGBox& box) : VxGPixelSet(std::span(&box, 1)) {}
    VxGPixelSet(const VxGPixelSet& other);
    VxGPixelSet& operator=(const VxGPixelSet& other);
    ~VxGPixelSet();

    // All zero when it is empty.
    VxGBox bounds() const;
    std::vector<VxGBox> boxes() const;

    void add(const VxGPixelSet& other);
    void intersect(const VxGPixelSet& other);

    // The part within `limit` of the mapped set. Scaling and moving keep every pixel that is partly covered; rotation
    // and skew keep those whose centre is, at a cost that grows with the number of rows.
    VxGPixelSet transformed(const VxGAffineTransform& transform, const VxGBox& limit) const;

private:
    std::unique_ptr<pixman_region32> m_region;
};

// What is behind a region handle.
struct VxGRegion {
    VxGPixelSet pixels;
};
