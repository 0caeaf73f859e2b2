// Memory for hash tables, which are read at random: once one is large, looking up its pages costs as much as reading
// it.
#pragma once

#include <cstdlib>
#include <sys/mman.h>

// An uninitialised block for std::free, in huge pages where the system offers them. Null, with no error, on failure.
inline void* VxMemoryAllocateTable(size_t size)
{
    constexpr size_t kHugePage = 2 << 20;
    if (size < 2 * kHugePage)
        return std::malloc(size == 0 ? 1 : size);
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* const block = std::aligned_alloc(kHugePage, size);
    if (block != nullptr)
        madvise(block, size, MADV_HUGEPAGE);
    return block;
}
