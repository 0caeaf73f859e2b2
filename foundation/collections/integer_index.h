// Where each integer key of an array is, by the key's value. It takes one of two forms.
//
// While the keys are dense in the range that they span (as those of a sieve, or of lines numbered out of order are),
// a key's number lies at its offset from the range's start: one read, four bytes a place, and a walk over the keys
// reads memory in order.
//
// Otherwise it is an open table, in which an integer's first place is its own low bits, so that neighbouring keys still
// sit side by side. A key whose place is taken probes on in steps that its high bits scatter. Linear probing would not
// do: a block of consecutive keys is one long run of taken places, which any key that lands in it must walk to its end.
// Removal leaves a mark; the table is rebuilt when keys and marks fill two thirds of it, and takes the dense form again
// then if the keys allow.
#pragma once

#include <cstdint>

class VxIntegerIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // How many steps ahead foresee looks.
    static constexpr uint32_t kStepsAhead = 2;

    VxIntegerIndex() = default;
    VxIntegerIndex(const VxIntegerIndex&) = delete;
    VxIntegerIndex& operator=(const VxIntegerIndex&) = delete;
    ~VxIntegerIndex();

    [[nodiscard]] bool copyFrom(const VxIntegerIndex& other);

    // The number kept for the integer, or kNone.
    uint32_t find(int32_t integer) const
    {
        if (m_range != nullptr) {
            const uint32_t offset = static_cast<uint32_t>(integer) - m_start;
            return offset < m_span ? m_range[offset] : kNone;
        }
        if (m_entries == nullptr)
            return kNone;
        for (Probe probe(integer, m_mask);; probe.advance()) {
            const Entry entry = m_entries[probe.place];
            if (entry.number == kNone || (entry.integer == integer && entry.number != kRemoved))
                return entry.number;
        }
    }

    // When this lookup took the same step from the one before as that one did, the number of the integer kStepsAhead
    // steps on (kNone when it is absent, or lies in the open table anywhere but its first place), and memory is asked
    // for where the integer twice as far lies. A loop over keys in strides so reads far enough ahead for memory.
    uint32_t foresee(int32_t integer) const
    {
        const uint32_t step = static_cast<uint32_t>(integer) - m_lastLookup;
        const bool steady = step == m_lastStep;
        m_lastLookup = static_cast<uint32_t>(integer);
        m_lastStep = step;
        return steady ? foreseeAt(static_cast<uint32_t>(integer) + kStepsAhead * step, kStepsAhead * step) : kNone;
    }

    // The integer must be absent.
    [[nodiscard]] bool add(int32_t integer, uint32_t number);
    // Into an empty index: the integers from the first on, which must all be integers, take the numbers from 0.
    [[nodiscard]] bool addRun(int32_t first, uint32_t count);
    // The integer must be present.
    void renumber(int32_t integer, uint32_t number) { *placeOf(integer) = number; }
    void remove(int32_t integer);
    void clear();

    // The places that the index holds, which its memory follows: a range's or an open table's.
    size_t placeCount() const { return m_range != nullptr ? m_span : m_entries != nullptr ? size_t{m_mask} + 1 : 0; }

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

    uint32_t foreseeAt(uint32_t integer, uint32_t distance) const
    {
        if (m_range != nullptr) {
            const uint32_t offset = integer - m_start;
            if (offset + distance < m_span)
                __builtin_prefetch(&m_range[offset + distance]);
            return offset < m_span ? m_range[offset] : kNone;
        }
        if (m_entries == nullptr)
            return kNone;
        __builtin_prefetch(&m_entries[(integer + distance) & m_mask]);
        const Entry entry = m_entries[integer & m_mask];
        return static_cast<uint32_t>(entry.integer) == integer && entry.number < kRemoved ? entry.number : kNone;
    }

    uint32_t* placeOf(int32_t integer);
    void insert(int32_t integer, uint32_t number);
    [[nodiscard]] bool addInRange(int32_t integer);
    [[nodiscard]] bool reshape(uint32_t start, uint32_t span);
    [[nodiscard]] bool extend(uint32_t span);
    [[nodiscard]] bool rebuild(uint32_t count);
    void tightenBounds();

    // The dense form: the numbers of the integers from m_start on, kNone for one that is absent.
    uint32_t* m_range = nullptr;
    uint32_t m_start = 0;
    uint32_t m_span = 0;

    // The open table.
    Entry* m_entries = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_removedCount = 0;

    uint32_t m_count = 0;
    // No integer in the index lies outside these.
    int32_t m_lowest = 0;
    int32_t m_highest = 0;
    // Whether the dense range has had to grow for a key below it, and for one above it.
    bool m_grewDown = false;
    bool m_grewUp = false;

    // What foresee saw last: only a hint, which a copy does not carry.
    mutable uint32_t m_lastLookup = 0;
    mutable uint32_t m_lastStep = 0;
};
