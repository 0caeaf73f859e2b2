// The contents of an array: its keys, and one reference to a value for each key's number. The values of a few keys
// lie in the storage itself, as their records do in the key table.
#pragma once

#include <algorithm>

#include "foundation/collections/key_table.h"
#include "foundation/core/kinds.h"
#include "foundation/memory.h"

class VxArrayStorage {
public:
    // The storage holds the values of so many keys itself; those of a few more come in a block of a pool, of room for
    // as many as growing from the storage's own gives.
    static constexpr uint32_t kOwnValueCount = 4;
    static constexpr uint32_t kPooledValueCount = VxMemoryGrownCapacity(kOwnValueCount, kOwnValueCount + 1);
    static_assert(kPooledValueCount > kOwnValueCount);

    // Null when memory runs out. Without an original the new storage is empty.
    static VxArrayStorage* create(const VxArrayStorage* original);
    static void destroy(VxArrayStorage* storage);

    VxKeyTable& keys() { return m_keys; }
    const VxKeyTable& keys() const { return m_keys; }
    VxValueRef valueAt(uint32_t number) const { return m_values[number]; }
    // The values by their keys' numbers.
    std::span<const VxValueRef> values() const { return {m_values, m_keys.count()}; }

    // Whatever is put here is taken to be mutable until the next freeze.
    VxValueRef& slotAt(uint32_t number)
    {
        noteMutable(number);
        return m_values[number];
    }

    // The key's number, or VxKeyTable::kNone. Where a loop goes over integer keys in strides, memory is asked ahead
    // for the value that it comes to next but one.
    [[gnu::always_inline]] uint32_t find(VxArrayKey key, bool caseSensitive, bool formSensitive) const
    {
        const VxKeyTable::Foreseen found = m_keys.findForeseeing(key, caseSensitive, formSensitive);
        if (found.ahead < m_keys.count())
            __builtin_prefetch(&m_values[found.ahead]);
        return found.number;
    }

    [[nodiscard]] bool add(VxArrayKey key, VxValueRef value);
    // The same with kVxNull for the value, for a key that the keys know they lack without looking for it (see
    // VxKeyTable::addAlongLayout), where the values have room. False, having changed nothing, otherwise.
    [[gnu::always_inline]] bool addNullAlongLayout(VxArrayKey key)
    {
        const uint32_t number = m_keys.count();
        if (number == m_capacity || !m_keys.addAlongLayout(key))
            return false;
        m_values[number] = VxValueRetain(kVxNull);
        return true;
    }
    // The same with any value.
    [[gnu::always_inline]] bool addAlongLayout(VxArrayKey key, VxValueRef value)
    {
        const uint32_t number = m_keys.count();
        if (number == m_capacity || !m_keys.addAlongLayout(key))
            return false;
        m_values[number] = VxValueRetain(value);
        if (VxValueMayChange(value))
            noteMutable(number);
        return true;
    }
    // For empty storage: stores each value under its name in turn (see VxKeyTable::fillWithNames).
    [[nodiscard]] bool fillWithNames(std::span<const VxNameRef> names, const VxValueRef* values, bool caseSensitive,
                                     bool formSensitive);
    void replace(uint32_t number, VxValueRef value);
    [[nodiscard]] bool remove(uint32_t number);

    // Makes every value immutable.
    [[nodiscard]] bool freeze();

private:
    struct Numbers {
        uint32_t first = UINT32_MAX;
        uint32_t end = 0;
    };

    void noteMutable(uint32_t number)
    {
        m_mutable = {std::min(m_mutable.first, number), std::max(m_mutable.end, number + 1)};
    }

    VxArrayStorage() = default;
    ~VxArrayStorage();

    [[nodiscard]] bool reserve(uint32_t capacity);

    VxKeyTable m_keys;
    VxValueRef* m_values = nullptr;
    uint32_t m_capacity = 0;
    Numbers m_mutable; // every value outside these is immutable, so that a copy need not visit it
    VxValueRef m_ownValues[kOwnValueCount];
};
