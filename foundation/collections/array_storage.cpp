#include "foundation/collections/array_storage.h"

#include <memory>
#include <new>

#include "foundation/core/kinds.h"
#include "foundation/core/slab_pool.h"
#include "foundation/error.h"
#include "foundation/memory.h"

namespace {

// Storage is made for every array that holds anything, and an array of a few fields is mostly storage.
VxSlabPool storagePool(sizeof(VxArrayStorage));
// So are the values of a record of a few more fields than the storage holds itself, which a script may make as many of.
VxSlabPool pooledValuesPool(VxArrayStorage::kPooledValueCount * sizeof(VxValueRef));

struct Destroyer {
    void operator()(VxArrayStorage* storage) const { VxArrayStorage::destroy(storage); }
};

} // namespace

VxArrayStorage* VxArrayStorage::create(const VxArrayStorage* original)
{
    static_assert(alignof(VxArrayStorage) <= VxSlabPool::kAlignment);
    void* const block = storagePool.allocate();
    if (block == nullptr) {
        VxErrorThrowOutOfMemory();
        return nullptr;
    }
    std::unique_ptr<VxArrayStorage, Destroyer> storage(new (block) VxArrayStorage);
    if (original != nullptr) {
        const uint32_t count = original->m_keys.count();
        if (!storage->reserve(count) || !storage->m_keys.copyFrom(original->m_keys))
            return nullptr;
        std::transform(original->m_values, original->m_values + count, storage->m_values, VxValueRetain<VxValueHeader>);
    }
    return storage.release();
}

void VxArrayStorage::destroy(VxArrayStorage* storage)
{
    if (storage == nullptr)
        return;
    storage->~VxArrayStorage();
    storagePool.release(storage);
}

VxArrayStorage::~VxArrayStorage()
{
    for (const VxValueRef value : std::span(m_values, m_keys.count()))
        VxValueRelease(value);
    if (m_capacity == kPooledValueCount)
        pooledValuesPool.release(m_values);
    else if (m_values != m_ownValues)
        VxMemoryDeleteArray(m_values);
}

// Room for at least so many values: in the storage itself, in a block of the pool, or from the C library. Only a block
// of the pool has room for kPooledValueCount values exactly.
bool VxArrayStorage::reserve(uint32_t capacity)
{
    if (capacity <= m_capacity)
        return true;
    if (m_values == nullptr && capacity <= kOwnValueCount) {
        m_values = m_ownValues;
        m_capacity = kOwnValueCount;
        return true;
    }
    const bool isPooled = m_capacity == kPooledValueCount;
    if (m_values == nullptr || m_values == m_ownValues || isPooled) {
        const bool toPool = capacity <= kPooledValueCount;
        VxValueRef* moved = nullptr;
        if (toPool && (moved = static_cast<VxValueRef*>(pooledValuesPool.allocate())) == nullptr)
            return VxErrorThrowOutOfMemory();
        if (!toPool && !VxMemoryReallocateArray(moved, capacity))
            return false;
        std::copy_n(m_values, m_values == nullptr ? 0 : m_capacity, moved);
        if (isPooled)
            pooledValuesPool.release(m_values);
        m_values = moved;
        m_capacity = toPool ? kPooledValueCount : capacity;
        return true;
    }
    if (!VxMemoryReallocateArray(m_values, capacity))
        return false;
    m_capacity = capacity;
    return true;
}

bool VxArrayStorage::add(VxArrayKey key, VxValueRef value)
{
    const uint32_t number = m_keys.count();
    if (number == m_capacity && !reserve(VxMemoryGrownCapacity(m_capacity, number + 1)))
        return false;
    if (!m_keys.add(key))
        return false;
    m_values[number] = VxValueRetain(value);
    if (VxValueMayChange(value))
        noteMutable(number);
    return true;
}

bool VxArrayStorage::fillWithNames(std::span<const VxNameRef> names, const VxValueRef* values, bool caseSensitive,
                                   bool formSensitive)
{
    uint32_t* numbers = nullptr;
    if (!VxMemoryNewArray(names.size(), numbers))
        return false;
    const VxOwnedBuffer<uint32_t> owned(numbers);
    if (!reserve(static_cast<uint32_t>(names.size())) ||
        !m_keys.fillWithNames(names, caseSensitive, formSensitive, numbers))
        return false;
    std::fill_n(m_values, m_keys.count(), nullptr);
    // A later value under a key replaces an earlier one.
    for (size_t at = 0; at < names.size(); ++at) {
        VxValueRelease(std::exchange(m_values[numbers[at]], VxValueRetain(values[at])));
        if (VxValueMayChange(values[at]))
            noteMutable(numbers[at]);
    }
    return true;
}

void VxArrayStorage::replace(uint32_t number, VxValueRef value)
{
    if (VxValueMayChange(value))
        noteMutable(number);
    VxValueRelease(std::exchange(m_values[number], VxValueRetain(value)));
}

bool VxArrayStorage::remove(uint32_t number)
{
    if (!m_keys.remove(number))
        return false;
    const uint32_t last = m_keys.count();
    const VxValueRef removed = std::exchange(m_values[number], m_values[last]);
    if (last < m_mutable.end) {
        noteMutable(number);
        m_mutable.end = last;
    }
    VxValueRelease(removed);
    return true;
}

bool VxArrayStorage::freeze()
{
    // Cleared first, so that an array that holds itself is visited once.
    const Numbers numbers = std::exchange(m_mutable, {});
    if (numbers.first >= numbers.end || VxValueFreezeAll({m_values + numbers.first, m_values + numbers.end}))
        return true;
    m_mutable = numbers;
    return false;
}
