#include "foundation/memory.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/numeric.h"

namespace {

constexpr size_t kSmallestBlock = 4;

bool handOut(void* allocated, void*& block)
{
    if (allocated == nullptr)
        return VxErrorThrowOutOfMemory();
    block = allocated;
    return true;
}

// A new block of several megabytes is asked to lie in huge pages before anything touches it, so that filling it costs a
// fault for each two megabytes rather than for each four kilobytes. A block that grows in place or moves is left alone:
// advised as it grows, a text built by appending took a quarter longer.
bool handOutNew(void* allocated, size_t size, void*& block)
{
    if (allocated != nullptr && size >= kVxHugePagesFrom)
        VxMemoryAdviseHugePages(allocated, size);
    return handOut(allocated, block);
}

} // namespace

bool VxMemoryAllocate(size_t size, void*& block)
{
    return handOutNew(std::malloc(size == 0 ? kSmallestBlock : size), size, block);
}

bool VxMemoryAllocateCopy(const void* source, size_t size, void*& block)
{
    if (!VxMemoryAllocate(size, block))
        return false;
    std::copy_n(static_cast<const std::byte*>(source), size, static_cast<std::byte*>(block));
    return true;
}

bool VxMemoryReallocate(void* block, size_t size, void*& resized)
{
    return handOut(std::realloc(block, size == 0 ? kSmallestBlock : size), resized);
}

bool VxMemoryNew(size_t size, void*& block)
{
    return handOutNew(std::calloc(1, size == 0 ? kSmallestBlock : size), size, block);
}

bool VxMemoryNewArray(size_t count, size_t elementSize, void*& array)
{
    size_t size;
    return VxCheckedMultiply(count, elementSize, size) ? VxMemoryNew(size, array) : VxErrorThrowOutOfMemory();
}

bool VxMemoryNewArrayWithCount(uint32_t count, size_t elementSize, void*& array, uint32_t& storedCount)
{
    if (!VxMemoryNewArray(count, elementSize, array))
        return false;
    storedCount = count;
    return true;
}

bool VxMemoryResizeArray(uint32_t newCount, size_t elementSize, void*& array, uint32_t& count)
{
    size_t size;
    if (!VxCheckedMultiply(newCount, elementSize, size))
        return VxErrorThrowOutOfMemory();
    if (!VxMemoryReallocate(array, size, array))
        return false;
    if (newCount > count)
        std::memset(static_cast<std::byte*>(array) + count * elementSize, 0, (newCount - count) * elementSize);
    count = newCount;
    return true;
}
