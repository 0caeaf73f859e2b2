// Where each integer key of an array is, by the key's value. An integer's first place is its own low bits, so that
// neighbouring keys sit side by side and a walk over a range of keys reads memory in order.
//
// A key whose place is taken probes on in steps that its high bits scatter. Linear probing would not do: a block of
// consecutive keys is one long run of taken places, which any key that lands in it must walk to its end. Removal leaves
// a mark; the table is rebuilt when keys and marks fill two thirds of it.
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
        for (Probe probe(integer, m_mask);; probe.advance()) {
            const Entry entry = m_entries[probe.place];
            if (entry.number == kNone || (entry.integer == integer && entry.number != kRemoved))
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
    static constexpr uint32_t kRemoved = kNone - 1;

    struct Entry {
        int32_t integer;
        uint32_t number; // kNone in a place never taken, kRemoved in one that was
    };

    // The places that a key visits: the sequence that CPython's dictionaries follow, which reaches every place.
    struct Probe {
        Probe(int32_t integer, uint32_t mask)
            : perturbation(static_cast<uint32_t>(integer)), place(perturbation & mask), mask(mask)
        {}
        void advance()
        {
            perturbation >>= kPerturbationShift;
            place = (place * 5 + perturbation + 1) & mask;
        }

        static constexpr uint32_t kPerturbationShift = 5;
        uint32_t perturbation;
        uint32_t place;
        uint32_t mask;
    };

    uint32_t placeOf(int32_t integer) const;
    void insert(int32_t integer, uint32_t number);
    [[nodiscard]] bool rebuild(uint32_t count);

    Entry* m_entries = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_count = 0;
    uint32_t m_removedCount = 0;
};
