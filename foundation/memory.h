// The allocators behind every value. All are thin layers over the C library's, so a block from any
// of them may be given to any of the freeing calls. On exhaustion they leave the out-of-memory error
// pending, return false and do not touch their results. A size of 0 still gives a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

[[nodiscard]] bool VxMemoryAllocate(size_t size, void*& block);
[[nodiscard]] bool VxMemoryAllocateCopy(const void* source, size_t size, void*& block);
[[nodiscard]] bool VxMemoryReallocate(void* block, size_t size, void*& resized);

// These zero what they add.
[[nodiscard]] bool VxMemoryNew(size_t size, void*& block);
[[nodiscard]] bool VxMemoryNewArray(size_t count, size_t elementSize, void*& array);
[[nodiscard]] bool VxMemoryNewArrayWithCount(uint32_t count, size_t elementSize, void*& array, uint32_t& storedCount);
[[nodiscard]] bool VxMemoryResizeArray(uint32_t newCount, size_t elementSize, void*& array, uint32_t& count);

// Copies between blocks that do not overlap, as memcpy does, without a call for the short texts that most copies are:
// two moves of a power of two, which may overlap each other, cover every count up to 16.
inline void VxMemoryCopy(void* to, const void* from, size_t count)
{
    auto* const target = static_cast<uint8_t*>(to);
    const auto* const source = static_cast<const uint8_t*>(from);
    const auto moveTwo = [&]<typename Word>(Word) {
        Word first, last;
        std::memcpy(&first, source, sizeof(Word));
        std::memcpy(&last, source + count - sizeof(Word), sizeof(Word));
        std::memcpy(target, &first, sizeof(Word));
        std::memcpy(target + count - sizeof(Word), &last, sizeof(Word));
    };
    if (count > 16)
        std::memcpy(to, from, count);
    else if (count >= 8)
        moveTwo(uint64_t{});
    else if (count >= 4)
        moveTwo(uint32_t{});
    else if (count > 0) {
        const uint8_t first = source[0], middle = source[count / 2], last = source[count - 1];
        target[0] = first;
        target[count / 2] = middle;
        target[count - 1] = last;
    }
}

// Moves bytes between blocks that may overlap, as memmove does, without a call for up to 16 of them: VxMemoryCopy reads
// every byte that it writes before writing any, at those counts.
inline void VxMemoryMove(void* to, const void* from, size_t count)
{
    if (count > 16)
        std::memmove(to, from, count);
    else
        VxMemoryCopy(to, from, count);
}

inline void VxMemoryDeallocate(void* block)
{
    std::free(block);
}

inline void VxMemoryDelete(void* block)
{
    std::free(block);
}

inline void VxMemoryDeleteArray(void* array)
{
    std::free(array);
}

template<typename Element>
[[nodiscard]] bool VxMemoryNewArray(size_t count, Element*& array)
{
    void* block;
    // The elements may be pointers, as in arrays of value references.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    if (!VxMemoryNewArray(count, sizeof(Element), block))
        return false;
    array = static_cast<Element*>(block);
    return true;
}

// Resizes an array in place or moves it; added elements are not set.
template<typename Element>
[[nodiscard]] bool VxMemoryReallocateArray(Element*& array, uint32_t count)
{
    void* block;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): as above, the elements may be pointers.
    if (!VxMemoryReallocate(array, size_t{count} * sizeof(Element), block))
        return false;
    array = static_cast<Element*>(block);
    return true;
}

// The capacity to move to when `needed` no longer fits: geometric, so that appending stays linear.
constexpr uint32_t VxMemoryGrownCapacity(uint32_t capacity, uint32_t needed)
{
    const uint64_t grown = uint64_t{capacity} + capacity / 2 + 4;
    return grown < needed || grown > UINT32_MAX ? needed : static_cast<uint32_t>(grown);
}

struct VxMemoryDeleter {
    void operator()(void* block) const { std::free(block); }
};

// Owns an array that came from one of the allocators above.
template<typename Element>
using VxOwnedBuffer = std::unique_ptr<Element[], VxMemoryDeleter>;
