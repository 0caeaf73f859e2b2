/*
 * Narrows a clip made of bounds, an optional list of boxes and an optional mask. Changes to a list
 * end in setBoxes, which keeps the bounds in step. New lists and masks are built apart and then
 * swapped in, so whatever shares the old ones is unaffected.
 */
#include "graphics/kit/clip.h"

#include "graphics/kit/pixel_set.h"
#include "graphics/pixel_math.h"

void VxGClip::setBoxes(std::vector<VxGBox> boxes)
{
    m_bounds = {};
    for (const VxGBox& box : boxes)
        m_bounds = m_bounds.united(box);
    // A single box is told by the bounds alone, so a null list means that the bounds are the whole
    // region.
    m_boxes = boxes.size() > 1 ? std::make_shared<const std::vector<VxGBox>>(std::move(boxes)) : nullptr;
}

void VxGClip::intersect(const VxGBox& box)
{
    if (!m_boxes) {
        m_bounds = m_bounds.intersection(box);
    } else if (!box.contains(m_bounds)) {
        std::vector<VxGBox> pieces;
        // Collected first, since setBoxes replaces the list being walked.
        forEachBox(box, [&](const VxGBox& piece) { pieces.push_back(piece); });
        setBoxes(std::move(pieces));
    }
}

void VxGClip::intersect(const VxGPixelSet& pixels)
{
    VxGPixelSet common(boxes());
    common.intersect(pixels);
    setBoxes(common.boxes());
}

bool VxGClip::intersect(const VxGCoverage& shape)
{
    intersect(shape.box);
    if (!shape.mask)
        return true;

    const auto product = std::make_shared<VxGMask>();
    if (!product->reset(m_bounds))
        return false;
    // The first pass copies the shape's coverage, the second multiplies in the old mask.
    product->combine(*shape.mask, [](uint8_t, uint8_t covered) { return covered; });
    if (m_mask)
        product->combine(*m_mask, [](uint8_t first, uint8_t second) { return VxGDivide255(first * second); });
    m_mask = product;
    intersect(product->coveredBounds());
    return true;
}

bool VxGClip::adaptToLayer()
{
    // Taken before setBoxes changes the bounds; it brings their top left to (0, 0).
    const int32_t dx = -m_bounds.left, dy = -m_bounds.top;
    if (m_mask) {
        const auto hard = std::make_shared<VxGMask>();
        if (!hard->reset(m_bounds))
            return false;
        // Makes the mask all or nothing: 127 becomes 0 and 128 becomes 255.
        hard->combine(*m_mask, [](uint8_t, uint8_t covered) { return covered >= 128 ? 255 : 0; });
        if (!hard->move(dx, dy))
            return false;
        m_mask = hard;
    }

    std::vector<VxGBox> moved;
    for (const VxGBox& box : boxes())
        moved.push_back(box.moved(dx, dy));
    setBoxes(std::move(moved));
    return true;
}
