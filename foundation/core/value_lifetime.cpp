// Where value blocks come from and where they go.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

#include "foundation/array.h"
#include "foundation/core/bounded_recursion.h"
#include "foundation/core/kinds.h"
#include "foundation/core/large_tables.h"
#include "foundation/core/slab_pool.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/string/string_kind.h"

VxValueRef kVxNull;
VxBooleanRef kVxTrue;
VxBooleanRef kVxFalse;

namespace {

using enum VxValueTypeCode;

#ifdef NORVANE_SANITIZE
// A recycled block would hide a use after release.
constexpr int kPoolDepth = 0;
constexpr bool kCarveNumbers = false;
// What is never freed would be reported.
constexpr bool kMayAbandon = false;
#else
constexpr int kPoolDepth = 64;
// Numbers are made far more often than any other value, and an array may hold millions of them: they are carved from
// large blocks, and a released one waits for the next number however many wait. The blocks are never given back.
constexpr bool kCarveNumbers = true;
constexpr bool kMayAbandon = true;
#endif

// Set once and for good, by whichever thread makes the first.
std::atomic<bool> madeValuesThatRunCode{false};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* first;
    int count;
};

// All the blocks of one of these kinds have the same size.
constexpr VxValueTypeCode kLastPooledKind = List;
Pool pools[static_cast<size_t>(kLastPooledKind) + 1];

class NumberSlabs {
public:
    void* carve(size_t size)
    {
        size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (m_left < size && !addSlab()) [[unlikely]]
            return nullptr;
        void* block = m_next;
        m_next += size;
        m_left -= size;
        return block;
    }

private:
    static constexpr size_t kFirstSlabBytes = 64 * 1024;

    [[gnu::noinline]] bool addSlab()
    {
        // The first slab is in small pages, so that a program that makes few numbers pays for no huge page; in the
        // others a million numbers cost the system a few faults rather than thousands.
        const size_t bytes = m_slabs.empty() ? kFirstSlabBytes : kVxHugePageSize;
        void* const slab = m_slabs.empty() ? std::malloc(bytes) : VxMemoryAllocateHugePages(bytes);
        if (slab == nullptr)
            return false;
        m_slabs.emplace_back(static_cast<std::byte*>(slab));
        m_next = m_slabs.back();
        m_left = bytes;
        return true;
    }

    std::vector<std::byte*> m_slabs; // Kept so that they stay reachable.
    std::byte* m_next = nullptr;
    size_t m_left = 0;
};

NumberSlabs numberSlabs;

void* takeFromPool(Pool& pool)
{
    FreeBlock* block = pool.first;
    if (block != nullptr) {
        pool.first = block->next;
        --pool.count;
    }
    return block;
}

void putInPool(Pool& pool, void* block)
{
    pool.first = new (block) FreeBlock{pool.first};
    ++pool.count;
}

void emptyPool(Pool& pool)
{
    while (void* block = takeFromPool(pool))
        VxMemoryDelete(block);
}

// Blocks longer than their kind's record, kept by size. Text read line by line wants a block of much the same size for
// every line, and the one released for the line before is then at hand.
class TailedBlocks {
public:
    static size_t roundedSize(size_t size) { return (size + kStep - 1) / kStep * kStep; }

    void* take(size_t rounded) { return rounded <= kLargest ? takeFromPool(poolOf(rounded)) : nullptr; }
    bool give(void* block, size_t rounded)
    {
        if (rounded > kLargest || poolOf(rounded).count >= kDepth)
            return false;
        putInPool(poolOf(rounded), block);
        return true;
    }
    void clear()
    {
        for (Pool& pool : m_pools)
            emptyPool(pool);
    }

private:
    static constexpr size_t kStep = 32;
    static constexpr size_t kLargest = 1024;
    static constexpr int kDepth = kPoolDepth / 4;

    Pool& poolOf(size_t rounded) { return m_pools[rounded / kStep - 1]; }

    Pool m_pools[kLargest / kStep] = {};
};

TailedBlocks tailedBlocks;

// Scripts that keep records make arrays by the hundred thousand, and free them together: their records, which all have
// one size, come from slabs of their own.
VxSlabPool arrayBlocks(sizeof(__VxArray));
// So do the records of strings whose text is not in the same block, which such records keep as their fields.
VxSlabPool stringBlocks(sizeof(__VxString));
// And names, of which an array of text keys holds one a key, and which go when the last array that held them does.
VxSlabPool nameBlocks(sizeof(__VxName));

void recycle(VxValueRef value, VxValueTypeCode code)
{
    Pool& pool = pools[static_cast<size_t>(code)];
    if (pool.count >= kPoolDepth && !(kCarveNumbers && code == Number))
        return VxMemoryDelete(value);
    putInPool(pool, value);
}

template<typename Ref>
Ref as(VxValueRef value)
{
    return reinterpret_cast<Ref>(value);
}

// The kinds that can hold values of any kind, and so can nest without limit.
bool destroyContainer(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case Array:
        VxArrayDestroy(as<VxArrayRef>(value));
        arrayBlocks.release(value);
        return true;
    case ProperList: VxProperListDestroy(as<VxProperListRef>(value)); break;
    case Custom: VxCustomValueDestroy(value); break;
    case Record: VxRecordDestroy(as<VxRecordRef>(value)); break;
    case Handler: VxHandlerDestroy(as<VxHandlerRef>(value)); break;
    case TypeInfo: VxTypeInfoDestroy(as<VxTypeInfoRef>(value)); break;
    case Error: VxErrorDestroy(as<VxErrorRef>(value)); break;
    case Foreign: VxForeignValueDestroy(as<VxForeignValueRef>(value)); break;
    default: break;
    }
    VxMemoryDelete(value);
    return true;
}

// Out of line, so that the way of the kinds that hold no other values saves no registers for the bounded stack.
[[gnu::noinline]] void destroyContainers(VxValueRef value)
{
    VxBoundedRecursion<VxValueRef, destroyContainer>::run(value);
}

void start(void* block, VxValueTypeCode code, size_t size, VxValueRef& value)
{
    std::memset(block, 0, size);
    value = static_cast<VxValueRef>(block);
    value->references = 1;
    value->flags = static_cast<uint32_t>(code) << VxValueHeader::kTypeCodeShift;
}

// The kinds that scripts make by the million have one size each, so that their blocks are zeroed by a few stores
// rather than a call; what they share is kept out of line, so that their way saves no registers.
template<typename Kind>
bool startFixed(void* block, VxValueTypeCode code, VxValueRef& value)
{
    if (block == nullptr) [[unlikely]]
        return VxErrorThrowOutOfMemory();
    start(block, code, sizeof(Kind), value);
    return true;
}

[[gnu::noinline]] bool allocateOther(VxValueTypeCode code, size_t size, VxValueRef& value)
{
    if (code == Custom || code == Foreign || code == Handler)
        madeValuesThatRunCode.store(true, std::memory_order_relaxed);
    void* block = code <= kLastPooledKind ? takeFromPool(pools[static_cast<size_t>(code)]) : nullptr;
    if (block == nullptr && kCarveNumbers && code == Number)
        block = numberSlabs.carve(size);
    if (block == nullptr && !VxMemoryAllocate(size, block))
        return false;
    start(block, code, size, value);
    return true;
}

// A waiting number's block, or a new one.
void* numberBlock()
{
    void* const block = takeFromPool(pools[static_cast<size_t>(Number)]);
    return block != nullptr ? block : numberSlabs.carve(sizeof(__VxNumber));
}

} // namespace

bool VxValueAllocate(VxValueTypeCode code, size_t size, VxValueRef& value)
{
    switch (code) {
    case Array:
        // Every array is its record alone.
        if (size > sizeof(__VxArray)) [[unlikely]]
            return VxErrorThrowOutOfMemory();
        return startFixed<__VxArray>(arrayBlocks.allocate(), code, value);
    case String: {
        if (size != sizeof(__VxString))
            break;
        void* const block = takeFromPool(pools[static_cast<size_t>(String)]);
        if (!startFixed<__VxString>(block != nullptr ? block : stringBlocks.allocate(), code, value))
            return false;
        value->flags |= __VxString::kPooledRecord;
        return true;
    }
    case Name:
        if (void* block = takeFromPool(pools[static_cast<size_t>(Name)]); block != nullptr)
            return startFixed<__VxName>(block, code, value);
        return startFixed<__VxName>(nameBlocks.allocate(), code, value);
    case Number:
        if (size != sizeof(__VxNumber) || !kCarveNumbers)
            break;
        return startFixed<__VxNumber>(numberBlock(), code, value);
    default: break;
    }
    return allocateOther(code, size, value);
}

bool VxValueAllocateNumber(VxNumberRef& number)
{
    if (!kCarveNumbers)
        return VxValueAllocate(Number, number);
    VxValueRef value;
    if (!startFixed<__VxNumber>(numberBlock(), Number, value))
        return false;
    number = static_cast<VxNumberRef>(value);
    return true;
}

bool VxValueAllocateWithTail(VxValueTypeCode code, size_t size, size_t tailSize, VxValueRef& value)
{
    const size_t rounded = TailedBlocks::roundedSize(size + tailSize);
    void* block = tailedBlocks.take(rounded);
    if (block == nullptr && !VxMemoryAllocate(rounded, block))
        return false;
    start(block, code, size, value);
    return true;
}

bool VxValuesMayBeAbandoned()
{
    return kMayAbandon && !madeValuesThatRunCode.load(std::memory_order_relaxed);
}

void VxValueDestroy(VxValueRef value)
{
    if (value->flags & VxValueHeader::kInterned) [[unlikely]]
        VxValueRemoveFromUniquingTable(value);

    const VxValueTypeCode code = VxValueGetTypeCode(value);
    switch (code) {
    case Null:
    case Boolean:
    case Number: break;
    case Name:
        if (const VxNameRef gone = VxNameKeepReleased(as<VxNameRef>(value))) {
            VxNameDestroy(gone);
            if (Pool& pool = pools[static_cast<size_t>(Name)]; pool.count < kPoolDepth)
                return putInPool(pool, gone);
            nameBlocks.release(gone);
        }
        return;
    case String:
        if (!VxStringDestroy(as<VxStringRef>(value))) {
            if (!tailedBlocks.give(value, TailedBlocks::roundedSize(VxStringBlockSize(as<VxStringRef>(value)))))
                VxMemoryDelete(value);
            return;
        }
        // A record of the slabs waits for the next string, as a few do; any other goes back to the C library.
        if (!(value->flags & __VxString::kPooledRecord))
            return VxMemoryDelete(value);
        if (Pool& pool = pools[static_cast<size_t>(String)]; pool.count < kPoolDepth)
            return putInPool(pool, value);
        return stringBlocks.release(value);
    case Data: VxDataDestroy(as<VxDataRef>(value)); break;
    case List: VxListDestroy(as<VxListRef>(value)); break;
    case Set: VxSetDestroy(as<VxSetRef>(value)); return VxMemoryDelete(value);
    default: destroyContainers(value); return;
    }
    recycle(value, code);
}

bool VxValueModuleInitialize()
{
    return VxValueAllocate(Null, kVxNull) && VxValueAllocate(Boolean, kVxTrue) && VxValueAllocate(Boolean, kVxFalse);
}

void VxValueModuleFinalize()
{
    VxValueReleaseAndClear(kVxFalse);
    VxValueReleaseAndClear(kVxTrue);
    VxValueReleaseAndClear(kVxNull);
    for (Pool& pool : pools) {
        if (kCarveNumbers && &pool == &pools[static_cast<size_t>(Number)])
            continue; // Carved, and kept with their blocks.
        if (&pool == &pools[static_cast<size_t>(String)] || &pool == &pools[static_cast<size_t>(Name)]) {
            VxSlabPool& slabs = &pool == &pools[static_cast<size_t>(String)] ? stringBlocks : nameBlocks;
            while (void* block = takeFromPool(pool))
                slabs.release(block);
            continue;
        }
        emptyPool(pool);
    }
    tailedBlocks.clear();
}
