#include "foundation/memory.h"

#include <algorithm>
#include <cstring>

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

} // namespace

bool VxMemoryAllocate(size_t size, void*& block)
{
    return handOut(std::malloc(size == 0 ? kSmallestBlock : size), block);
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
    return handOut(std::calloc(1, size == 0 ? kSmallestBlock : size), block);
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
