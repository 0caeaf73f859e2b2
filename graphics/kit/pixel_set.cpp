/*
 * Wraps a pixman region, which keeps its boxes sorted and free of overlap whatever is put in.
 * Union, intersection and copying are left to pixman, while mapping through a transform takes the
 * boxes out, maps each one and builds a new set from the results. Scaling and moving map a box to
 * a box; other transforms cut it into rows one pixel high.
 */
#include "graphics/kit/pixel_set.h"

#include <pixman.h>

#include "graphics/kit/matrix.h"

namespace {

VxGBox toBox(const pixman_box32_t& box)
{
    return {box.x1, box.y1, box.x2, box.y2};
}

// Narrows a row to the pixels whose centre x has `low <= start + slope x < high`. Boxes that share an edge get the
// same answer for it, so no gap opens between them.
void narrowRow(VxGBox& row, double start, double slope, double low, double high)
{
    // The whole row shares one source coordinate, so it stays or goes as a whole, and the division
    // below is avoided.
    if (slope == 0) {
        if (start < low || start >= high)
            row = {};
        return;
    }
    // A negative slope swaps the two crossings, hence the min and max. With start 0.2, slope 0.5
    // and low 2 the first is 3.6: pixel 3 has its centre at 3.5, which maps to 1.95 and is out,
    // while pixel 4 is in.
    const double first = (low - start) / slope, second = (high - start) / slope;
    row = row.intersection(VxGBox::nearest(std::min(first, second), row.top, std::max(first, second), row.bottom));
}

void addRowsOfMappedBox(const VxGBox& source, const VxGBox& extent, const VxGMatrix& inverse, std::vector<VxGBox>& rows)
{
    for (int32_t y = extent.top; y < extent.bottom; ++y) {
        // Taken at x = 0 on the line through the pixel centres, so the source position at any x is
        // this plus x times (inverse.a, inverse.b).
        const VxGVector start = inverse.map(VxGVector{0, y + 0.5});
        VxGBox row{extent.left, y, extent.right, y + 1};
        narrowRow(row, start.x, inverse.a, source.left, source.right);
        narrowRow(row, start.y, inverse.b, source.top, source.bottom);
        rows.push_back(row);
    }
}

} // namespace

VxGPixelSet::VxGPixelSet(std::span<const VxGBox> boxes) : m_region(new pixman_region32_t)
{
    std::vector<pixman_box32_t> filled;
    for (const VxGBox& box : boxes) {
        if (!box.isEmpty())
            filled.push_back({box.left, box.top, box.right, box.bottom});
    }
    pixman_region32_init_rects(m_region.get(), filled.data(), static_cast<int>(filled.size()));
}

// Starts from an empty set because pixman must find an initialised region to copy into.
VxGPixelSet::VxGPixelSet(const VxGPixelSet& other) : VxGPixelSet()
{
    *this = other;
}

VxGPixelSet& VxGPixelSet::operator=(const VxGPixelSet& other)
{
    pixman_region32_copy(m_region.get(), other.m_region.get());
    return *this;
}

VxGPixelSet::~VxGPixelSet()
{
    // Frees what pixman allocated for the boxes; the unique_ptr then frees the struct itself.
    pixman_region32_fini(m_region.get());
}

VxGBox VxGPixelSet::bounds() const
{
    return pixman_region32_not_empty(m_region.get()) ? toBox(m_region->extents) : VxGBox{};
}

std::vector<VxGBox> VxGPixelSet::boxes() const
{
    int count = 0;
    const pixman_box32_t* first = pixman_region32_rectangles(m_region.get(), &count);
    std::vector<VxGBox> boxes(count);
    std::transform(first, first + count, boxes.begin(), toBox);
    return boxes;
}

void VxGPixelSet::add(const VxGPixelSet& other)
{
    pixman_region32_union(m_region.get(), m_region.get(), other.m_region.get());
}

void VxGPixelSet::intersect(const VxGPixelSet& other)
{
    pixman_region32_intersect(m_region.get(), m_region.get(), other.m_region.get());
}

VxGPixelSet VxGPixelSet::transformed(const VxGAffineTransform& transform, const VxGBox& limit) const
{
    const std::optional<VxGMatrix> inverse = VxGMatrix::of(transform).inverted();
    std::vector<VxGBox> mapped;
    for (const VxGBox& box : boxes()) {
        // Cutting to the limit first keeps the number of rows below within its height.
        const VxGBox extent =
            VxGBox::of(VxGIntegerRectangleApplyAffineTransform(box.rectangle(), transform)).intersection(limit);
        if (transform.isAxisAligned())
            mapped.push_back(extent);
        else if (inverse)
            addRowsOfMappedBox(box, extent, *inverse, mapped);
    }
    // Mapped boxes may overlap or change order, which the constructor sorts out: at a scale of
    // 0.25, the columns 0 to 1 and 2 to 3 both land in pixel 0.
    return VxGPixelSet(mapped);
}
