// Blocks of one size for what scripts make by the hundred thousand, as the storage of small arrays: carved from slabs
// that, from the second on, lie in huge pages where the system offers them, so that neither the system's allocator nor
// the page faults of fresh memory are paid for each. A released block goes back to its slab, and a slab whose blocks
// are all free goes back to the system while another has room. Like values, a pool belongs to the main thread.
//
// In a sanitizer's build the blocks come from the C library, so that a use after release is seen.
#pragma once

#include <cstddef>
#include <cstdint>

class VxSlabPool {
public:
    explicit constexpr VxSlabPool(size_t blockSize)
        : m_blockSize((blockSize + kAlignment - 1) / kAlignment * kAlignment)
    {}
    VxSlabPool(const VxSlabPool&) = delete;
    VxSlabPool& operator=(const VxSlabPool&) = delete;

    // Uninitialised; null, with no error, when memory runs out.
    void* allocate();
    // A block from this pool, or null.
    void release(void* block);

    static constexpr size_t kAlignment = 16;

private:
    struct Slab;

    Slab* makeSlab();
    void unlink(Slab* slab);

    size_t m_blockSize;
    Slab* m_withRoom = nullptr; // the slabs that have a free block or room to carve one, newest first
    bool m_madeSlab = false;    // a program that makes few blocks keeps its first slab in small pages
};
