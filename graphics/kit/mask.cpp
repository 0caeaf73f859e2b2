/*
 * Allocates, measures and shifts coverage bytes that are addressed relative to the top left of the
 * bounds, so a move only replaces the box and leaves the bytes alone.
 */
#include "graphics/kit/mask.h"

#include <cstring>

#include "graphics/kit/bitmap.h"

bool VxGMask::reset(const VxGBox& bounds)
{
    // If the allocation below fails, the bounds stay empty and no loop over rows reaches the null
    // buffer.
    m_bounds = {};
    if (bounds.isEmpty())
        return true;

    // Rounds up to a multiple of 4: a width of 5 gives 8.
    const size_t stride = (static_cast<size_t>(bounds.width()) + 3) / 4 * 4;
    const size_t size = stride * bounds.height();
    if (m_bytes && size <= m_capacity) {
        std::memset(m_bytes.get(), 0, size);
    } else {
        m_bytes.reset(size <= kVxGMaximumBufferSize ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
        if (!m_bytes)
            return false;
        m_capacity = size;
    }
    m_bounds = bounds;
    m_stride = stride;
    return true;
}

VxGBox VxGMask::coveredBounds() const
{
    VxGBox covered;
    for (int32_t y = m_bounds.top; y < m_bounds.bottom; ++y) {
        int32_t left = m_bounds.left, right = m_bounds.right;
        while (left < right && *at(left, y) == 0)
            ++left;
        while (left < right && *at(right - 1, y) == 0)
            --right;
        if (left < right)
            covered = covered.united({left, y, right, y + 1});
    }
    return covered;
}

bool VxGMask::move(int64_t dx, int64_t dy)
{
    // A box cut off at the limit changes its size, which is how overflow shows.
    const VxGBox moved = m_bounds.moved(dx, dy);
    if (moved.width() != m_bounds.width() || moved.height() != m_bounds.height())
        return false;
    m_bounds = moved;
    return true;
}
