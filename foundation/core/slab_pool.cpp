#include "foundation/core/slab_pool.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace {

// A huge page, so that one fault maps a whole slab. Slabs are aligned to their size: a block's slab is found from its
// address.
constexpr size_t kSlabBytes = size_t{2} << 20;

} // namespace

struct VxSlabPool::Slab {
    struct FreeBlock {
        FreeBlock* next;
    };

    Slab* previous;
    Slab* next;
    FreeBlock* freeBlocks;
    uint32_t liveCount;
    uint32_t carvedCount;
    uint32_t capacity;

    static Slab* of(void* block)
    {
        return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
    }
    static size_t firstOffset() { return (sizeof(Slab) + kAlignment - 1) / kAlignment * kAlignment; }
    bool hasRoom() const { return freeBlocks != nullptr || carvedCount < capacity; }
};

#ifdef NORVANE_SANITIZE

void* VxSlabPool::allocate()
{
    return std::malloc(m_blockSize);
}

void VxSlabPool::release(void* block)
{
    std::free(block);
}

#else

void* VxSlabPool::allocate()
{
    Slab* slab = m_withRoom;
    if (slab == nullptr && (slab = makeSlab()) == nullptr)
        return nullptr;
    void* block;
    if (slab->freeBlocks != nullptr) {
        block = slab->freeBlocks;
        slab->freeBlocks = slab->freeBlocks->next;
    } else {
        block = reinterpret_cast<std::byte*>(slab) + Slab::firstOffset() + slab->carvedCount++ * m_blockSize;
    }
    ++slab->liveCount;
    if (!slab->hasRoom())
        unlink(slab);
    return block;
}

void VxSlabPool::release(void* block)
{
    if (block == nullptr)
        return;
    Slab* const slab = Slab::of(block);
    const bool hadRoom = slab->hasRoom();
    slab->freeBlocks = new (block) Slab::FreeBlock{slab->freeBlocks};
    --slab->liveCount;
    if (!hadRoom) {
        slab->previous = nullptr;
        slab->next = m_withRoom;
        if (m_withRoom != nullptr)
            m_withRoom->previous = slab;
        m_withRoom = slab;
    }
    // One empty slab is kept while no other has room, so that a block made and released again and again at the edge
    // of a slab does not map and unmap it each time.
    if (slab->liveCount == 0 && (slab->previous != nullptr || slab->next != nullptr)) {
        unlink(slab);
        munmap(slab, kSlabBytes);
    }
}

// Maps twice the size and trims it to an aligned slab.
VxSlabPool::Slab* VxSlabPool::makeSlab()
{
    void* const mapped = mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kSlabBytes - 1) & ~(uintptr_t{kSlabBytes} - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (aligned + kSlabBytes < start + 2 * kSlabBytes)
        munmap(reinterpret_cast<void*>(aligned + kSlabBytes), start + 2 * kSlabBytes - aligned - kSlabBytes);
    // Only the pages that are used of the first slab are mapped, so that a program that makes few blocks pays for no
    // huge page.
    if (std::exchange(m_madeSlab, true))
        madvise(reinterpret_cast<void*>(aligned), kSlabBytes, MADV_HUGEPAGE);

    const auto capacity = static_cast<uint32_t>((kSlabBytes - Slab::firstOffset()) / m_blockSize);
    Slab* const slab = new (reinterpret_cast<void*>(aligned)) Slab{nullptr, m_withRoom, nullptr, 0, 0, capacity};
    if (m_withRoom != nullptr)
        m_withRoom->previous = slab;
    m_withRoom = slab;
    return slab;
}

#endif

void VxSlabPool::unlink(Slab* slab)
{
    if (slab->previous != nullptr)
        slab->previous->next = slab->next;
    else if (m_withRoom == slab)
        m_withRoom = slab->next;
    if (slab->next != nullptr)
        slab->next->previous = slab->previous;
    slab->previous = slab->next = nullptr;
}
