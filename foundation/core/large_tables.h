// Memory in huge pages, for large blocks whose small pages would cost more than their contents: hash tables, which are
// read at random, so that looking up the pages of a large one costs as much as reading it; and blocks that reads fill
// from end to end, where the system would otherwise stop at each fresh page of a few kilobytes to hand it over.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

constexpr size_t kVxHugePageSize = 2 << 20;
// Below two huge pages, most of a block would lie in the part of a huge page that it does not fill.
constexpr size_t kVxHugePagesFrom = 2 * kVxHugePageSize;

// Asks for huge pages in the whole huge pages that lie inside the block, which nothing may have touched yet.
inline void VxMemoryAdviseHugePages(void* block, size_t size)
{
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kVxHugePageSize - 1) / kVxHugePageSize * kVxHugePageSize;
    const uintptr_t end = (start + size) / kVxHugePageSize * kVxHugePageSize;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

// An uninitialised block for std::free of whole huge pages, at least `size` bytes, in huge pages where the system
// offers them. Null, with no error, on failure.
inline void* VxMemoryAllocateHugePages(size_t size)
{
    size = (size + kVxHugePageSize - 1) / kVxHugePageSize * kVxHugePageSize;
    void* const block = std::aligned_alloc(kVxHugePageSize, size);
    if (block != nullptr)
        madvise(block, size, MADV_HUGEPAGE);
    return block;
}

// An uninitialised block for std::free, in huge pages where the system offers them. Null, with no error, on failure.
inline void* VxMemoryAllocateTable(size_t size)
{
    return size < kVxHugePagesFrom ? std::malloc(size == 0 ? 1 : size) : VxMemoryAllocateHugePages(size);
}
