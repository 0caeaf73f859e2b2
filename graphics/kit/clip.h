// The pixels that drawing may reach. Usually that is one box; a region adds more boxes, and a rectangle that is rotated
// or cuts through pixels adds a mask. Copies share both, so saving a clip is cheap.

#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graphics/kit/mask.h"

class VxGPixelSet;

class VxGClip {
public:
    explicit VxGClip(const VxGBox& box = {}) : m_bounds(box.intersection(box)) {}

    // All zero when nothing can be drawn.
    const VxGBox& bounds() const { return m_bounds; }
    // Null when every pixel of the boxes is wholly inside. Its bounds hold the clip's.
    const VxGMask* mask() const { return m_mask.get(); }

    // Calls `visit(box)` for the pieces of the clip that lie in the area.
    void forEachBox(const VxGBox& area, auto visit) const
    {
        const VxGBox within = area.intersection(m_bounds);
        for (const VxGBox& box : boxes()) {
            if (box.top >= within.bottom)
                break;
            if (const VxGBox piece = box.intersection(within); !piece.isEmpty())
                visit(piece);
        }
    }

    void intersect(const VxGBox& box);
    void intersect(const VxGPixelSet& pixels);
    [[nodiscard]] bool intersect(const VxGCoverage& shape);

    // Moves the top left of its bounds to the origin and makes its edges hard, as a new layer inherits it.
    [[nodiscard]] bool adaptToLayer();

private:
    std::span<const VxGBox> boxes() const { return m_boxes ? std::span(*m_boxes) : std::span(&m_bounds, 1); }
    void setBoxes(std::vector<VxGBox> boxes);

    VxGBox m_bounds;
    std::shared_ptr<const std::vector<VxGBox>> m_boxes; // In bands; null when the bounds are the only one.
    std::shared_ptr<const VxGMask> m_mask;
};
