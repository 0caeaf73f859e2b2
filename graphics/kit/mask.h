// How much of each device pixel in a box is covered, from 0 to 255.

#pragma once

#include <cstdlib>
#include <memory>

#include "graphics/kit/box.h"

class VxGMask {
public:
    // Covers nothing of the new bounds. Keeps its buffer when that is large enough.
    [[nodiscard]] bool reset(const VxGBox& bounds);

    const VxGBox& bounds() const { return m_bounds; }
    size_t stride() const { return m_stride; } // A multiple of 4.
    uint8_t* at(int32_t x, int32_t y) { return m_bytes.get() + offsetOf(x, y); }
    const uint8_t* at(int32_t x, int32_t y) const { return m_bytes.get() + offsetOf(x, y); }

    // The smallest box outside which nothing is covered.
    VxGBox coveredBounds() const;
    // False, and no change, where the bounds would pass the limit of boxes.
    [[nodiscard]] bool move(int64_t dx, int64_t dy);

    // Replaces each byte with `change(byte)`.
    void transform(auto change)
    {
        for (int32_t y = m_bounds.top; y < m_bounds.bottom; ++y) {
            uint8_t* row = at(m_bounds.left, y);
            std::transform(row, row + m_bounds.width(), row, change);
        }
    }

    // Replaces each byte that the other mask has too with `change(byte, the other's byte)`.
    void combine(const VxGMask& other, auto change)
    {
        const VxGBox common = m_bounds.intersection(other.m_bounds);
        for (int32_t y = common.top; y < common.bottom; ++y) {
            uint8_t* row = at(common.left, y);
            std::transform(row, row + common.width(), other.at(common.left, y), row, change);
        }
    }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };

    size_t offsetOf(int32_t x, int32_t y) const { return (y - m_bounds.top) * m_stride + (x - m_bounds.left); }

    VxGBox m_bounds;
    size_t m_stride = 0, m_capacity = 0;
    std::unique_ptr<uint8_t, Free> m_bytes;
};

// The pixels of a shape: all of the box, or as much of them as the mask says. The mask's bounds hold the box.
struct VxGCoverage {
    VxGBox box;
    const VxGMask* mask = nullptr;
};
