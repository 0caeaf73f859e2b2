// Where each integer key of an array is, by the key's value. Integers are placed by their own bits, so that
// neighbouring keys sit side by side and a walk over a range of keys reads memory in order.
//
// Linear probing into a power-of-two table kept at most half full; removal closes its gap, so there are no marks.
#pragma once

#include <cstdint>

class VxIntegerIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    VxIntegerIndex() = default;
    VxIntegerIndex(const VxIntegerIndex&) = delete;
    VxIntegerIndex& operator=(const VxIntegerIndex&) = delete;
    ~VxIntegerIndex();

    [[nodiscard]] bool copyFrom(const VxIntegerIndex& other);

    // The number kept for the integer, or kNone.
    uint32_t find(int32_t integer) const
    {
        if (m_entries == nullptr)
            return kNone;
        for (uint32_t place = homeOf(integer);; place = (place + 1) & m_mask) {
            const Entry entry = m_entries[place];
            if (entry.number == kNone || entry.integer == integer)
                return entry.number;
        }
    }

    // The integer must be absent.
    [[nodiscard]] bool add(int32_t integer, uint32_t number);
    // The integer must be present.
    void renumber(int32_t integer, uint32_t number) { m_entries[placeOf(integer)].number = number; }
    void remove(int32_t integer);
    void clear();

private:
    static constexpr uint32_t kGoldenRatio = 0x9E3779B1;

    struct Entry {
        int32_t integer;
        uint32_t number; // kNone in an empty place
    };

    // The low bits place the key; the high bits, scrambled, only move whole blocks of keys, so that keys which
    // differ in their high bits alone do not all meet at one home.
    uint32_t homeOf(int32_t integer) const
    {
        const auto bits = static_cast<uint32_t>(integer);
        const uint32_t block = bits >> m_shift;
        return (bits + (block * kGoldenRatio >> (32 - m_shift))) & m_mask;
    }
    uint32_t placeOf(int32_t integer) const;
    [[nodiscard]] bool resize(uint8_t shift);

    Entry* m_entries = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_count = 0;
    uint8_t m_shift = 0; // the size is 1 << m_shift
};
