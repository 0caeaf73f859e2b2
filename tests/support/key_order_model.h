// A plain model of the order in which an array keeps its keys: the probing table that the order is defined by. The
// histories store and remove integer and text keys, copy the array in between and, where the caller can save arrays,
// save and read them back, doing everything to the array and to the model alike.

#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "tests/support/sample_values.h"

namespace key_order {

using namespace sample;

// Writes the array somewhere and reads it back into the second one.
using SaveAndLoad = std::function<bool(VxArrayRef, VxOwnedArray&)>;

using Entries = std::vector<std::pair<std::string, int32_t>>;

// The integer that an element holds, which a save may have turned into a real; absent for a missing element.
inline std::optional<int32_t> integerOf(VxValueRef value)
{
    if (value == nullptr)
        return std::nullopt;
    EXPECT_EQ(VxValueGetTypeCode(value), VxValueTypeCode::Number);
    return VxNumberFetchAsInteger(static_cast<VxNumberRef>(value));
}

inline Entries entriesOf(VxArrayRef array)
{
    Entries entries;
    for (const auto [key, value] : VxArrayEntries(array))
        entries.emplace_back(describe(key), VxNumberFetchAsInteger(static_cast<VxNumberRef>(value)));
    return entries;
}

// The plain probing table that defines the order of keys, for ASCII keys.
class ProbingTable {
public:
    std::optional<int32_t> fetch(const std::string& key, bool caseSensitive)
    {
        const Slot* slot = find(key, caseSensitive);
        return slot != nullptr ? std::optional(slot->value) : std::nullopt;
    }

    void store(const std::string& key, bool caseSensitive, int32_t value)
    {
        if (Slot* slot = find(key, caseSensitive)) {
            slot->value = value;
            return;
        }
        if (m_count++ == kThresholds[m_step])
            rehash();
        insert({Occupied, key, value});
    }

    void remove(const std::string& key, bool caseSensitive)
    {
        Slot* slot = find(key, caseSensitive);
        if (slot == nullptr)
            return;
        slot->state = Removed;
        if (--m_count; m_step >= 3 && m_count < kThresholds[m_step - 2])
            rehash();
    }

    Entries entries() const
    {
        Entries entries;
        for (const Slot& slot : m_slots) {
            if (slot.state == Occupied)
                entries.emplace_back(slot.key, slot.value);
        }
        return entries;
    }

private:
    static constexpr size_t kCapacities[] = {0, 3, 7, 13, 23, 41, 71, 127, 191, 251, 383, 631, 1087, 1723, 2803, 4523};
    static constexpr size_t kThresholds[] = {0, 3, 6, 11, 19, 32, 52, 85, 118, 155, 237, 390, 672, 1065, 1732, 2795};

    enum State { Empty, Removed, Occupied };

    struct Slot {
        State state = Empty;
        std::string key;
        int32_t value = 0;
    };

    Slot* probe(const std::string& key, auto isWanted)
    {
        uint32_t hash = 0x811C9DC5;
        for (const char character : key)
            hash = (hash ^ uint32_t(std::tolower(character))) * 16777619u * 16777619u;
        for (size_t distance = 0; distance < m_slots.size(); ++distance) {
            if (Slot& slot = m_slots[(hash + distance) % m_slots.size()]; isWanted(slot))
                return &slot;
        }
        return nullptr;
    }

    Slot* find(const std::string& key, bool caseSensitive)
    {
        const auto compare = caseSensitive ? strcmp : strcasecmp;
        Slot* slot = probe(key, [&](const Slot& met) {
            return met.state == Empty || (met.state == Occupied && compare(met.key.c_str(), key.c_str()) == 0);
        });
        return slot != nullptr && slot->state == Occupied ? slot : nullptr;
    }

    void insert(const Slot& entry)
    {
        Slot* slot = probe(entry.key, [](const Slot& met) { return met.state == Empty; });
        *(slot != nullptr ? slot : probe(entry.key, [](const Slot& met) { return met.state == Removed; })) = entry;
    }

    void rehash()
    {
        m_step = size_t(std::ranges::lower_bound(kThresholds, m_count) - kThresholds);
        for (const Slot& slot : std::exchange(m_slots, std::vector<Slot>(kCapacities[m_step]))) {
            if (slot.state == Occupied)
                insert(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_step = 0;
    size_t m_count = 0;
};

// Does everything to an array and to the probing table alike.
struct Twins {
    VxOwnedArray array = mutableArray();
    ProbingTable table;

    void store(const std::string& text, bool caseSensitive, int32_t value, bool preferInteger)
    {
        const VxOwnedName key = name(text);
        ASSERT_TRUE(VxArrayStoreValue(array, caseSensitive, keyOf(key, preferInteger), integer(value)));
        table.store(text, caseSensitive, value);
    }

    // As a variable stores `put value into a["text"]`, by the written key's name; or, on a path, as the last key of
    // `put value into a[i]["text"]` is stored.
    void storeByName(const std::string& text, bool caseSensitive, int32_t value, bool onPath)
    {
        const VxOwnedName key = name(text);
        if (onPath) {
            const VxArrayKey path[] = {VxArrayKey(key)};
            VxValueRef* slot = nullptr;
            ASSERT_TRUE(VxArrayGetSlotOnPath(array.get(), caseSensitive, path, 1, slot));
            VxValueRelease(std::exchange(*slot, integer(value).take()));
        } else {
            ASSERT_TRUE(VxArrayStoreValueByName(array, caseSensitive, key, integer(value)));
        }
        table.store(text, caseSensitive, value);
    }

    // As a variable stores `put value into a[text]`: found by the text's bytes where only one key can match it, added
    // without another lookup where none can, else stored by the name of the text.
    void storeSpelled(const std::string& text, bool caseSensitive, int32_t value)
    {
        const VxOwnedString spelling = VxStringFromUTF8(text);
        VxValueRef* slot = nullptr;
        switch (VxArrayFindSlotSpelled(array, spelling, slot)) {
        case VxArraySpelledSlot::Found: VxValueRelease(std::exchange(*slot, integer(value).take())); break;
        case VxArraySpelledSlot::Absent: ASSERT_TRUE(VxArrayAddSpelled(array, spelling, integer(value))); break;
        case VxArraySpelledSlot::Unsure:
            ASSERT_TRUE(VxArrayStoreValue(array, caseSensitive, VxArrayKey(name(text)), integer(value)));
            break;
        case VxArraySpelledSlot::Failed: FAIL() << text;
        }
        table.store(text, caseSensitive, value);
    }

    void remove(const std::string& text, bool caseSensitive, bool preferInteger)
    {
        const VxOwnedName key = name(text);
        const VxValueRef found = VxArrayFindValue(array, caseSensitive, keyOf(key, !preferInteger));
        const std::optional<int32_t> expected = table.fetch(text, caseSensitive);
        ASSERT_EQ(integerOf(found), expected) << text;
        ASSERT_TRUE(VxArrayRemoveValue(array, caseSensitive, keyOf(key, preferInteger)));
        table.remove(text, caseSensitive);
    }

    // Saves the array, reads it back and goes on with what was read. A save orders the keys by their length and then
    // by their code units, so that equal arrays give equal bytes, and reading stores them in that order, case
    // sensitively.
    void reload(const SaveAndLoad& saveAndLoad)
    {
        VxOwnedArray loaded;
        ASSERT_TRUE(saveAndLoad(array, loaded));
        Entries saved = table.entries();
        std::ranges::sort(saved, [](const auto& left, const auto& right) {
            return std::pair(left.first.size(), left.first) < std::pair(right.first.size(), right.first);
        });
        ProbingTable read;
        for (const auto& [key, value] : saved)
            read.store(key, true, value);
        table = std::move(read);
        ASSERT_EQ(entriesOf(loaded), table.entries());
        ASSERT_TRUE(VxArrayMutableCopy(loaded, array.out()));
    }

    static VxArrayKey keyOf(VxNameRef key, bool preferInteger)
    {
        return preferInteger && VxNameIsIndex(key) ? VxArrayKey(VxNameGetIndex(key)) : VxArrayKey(key);
    }
};

// Text and integer keys, some of them differing only in case, stored and removed at random after a first run of
// consecutive integers.
inline void playMixedHistories(const SaveAndLoad& saveAndLoad = {})
{
    for (uint32_t seed = 0; seed < 60; ++seed) {
        std::mt19937 random(seed);
        const auto oneIn = [&](uint32_t chances) { return random() % chances == 0; };
        // Apart, so that the histories stay those that stores by name alone made.
        std::mt19937 byText(seed);
        Twins twins;

        // First a stack of consecutive integers.
        int32_t next = int32_t(seed % 4) - 2;
        for (uint32_t step = 0; step < seed * 2; ++step) {
            if (seed % 2 == 0 && oneIn(5))
                twins.remove(std::to_string(--next), false, oneIn(2));
            else
                twins.store(std::to_string(next++), false, int32_t(step), oneIn(2));
        }

        const uint32_t keyRange = 2 + seed % 30;
        for (int32_t step = 0; step < 900; ++step) {
            const char* const prefixes[] = {"", "", "ab", "AB", "aB"};
            const std::string key = prefixes[random() % 5] + std::to_string(random() % keyRange);
            if (oneIn(step < 600 ? 2 : 6)) {
                const bool preferInteger = oneIn(2);
                const bool caseSensitive = oneIn(2);
                if (byText() % 3 == 0)
                    twins.storeSpelled(key, caseSensitive, step);
                else
                    twins.store(key, caseSensitive, step, preferInteger);
            } else
                twins.remove(key, oneIn(2), oneIn(2));

            if (oneIn(30)) {
                const VxOwnedArray before = twins.array;
                const Entries expected = twins.table.entries();
                ASSERT_TRUE(VxArrayMutableCopy(before, twins.array.out()));
                twins.store(key, true, -step, true);
                ASSERT_EQ(entriesOf(before), expected) << "seed " << seed;
            }
            if (saveAndLoad && oneIn(40)) {
                twins.reload(saveAndLoad);
                ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
            }
        }
        ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << "seed " << seed;
        EXPECT_EQ(VxArrayGetCount(twins.array), twins.table.entries().size());
    }
}

// Integer keys in strides, as a sieve stores them, wait for their slots until something needs the order: a walk, a
// removal, a key that is no integer. Whenever that comes, the order must be the one that placing each key at once
// would have given.
inline void playStridedHistories(const SaveAndLoad& saveAndLoad = {})
{
    for (uint32_t seed = 0; seed < 24; ++seed) {
        std::mt19937 random(seed);
        const auto oneIn = [&](uint32_t chances) { return random() % chances == 0; };
        Twins twins;
        int32_t step = 0;
        const auto anyKey = [&] { return std::to_string(int32_t(random() % 40000) - 2000); };

        for (uint32_t round = 0; round < 30; ++round) {
            const int32_t stride = 1 + int32_t(random() % (seed < 12 ? 7 : 900));
            const int32_t first = int32_t(random() % 3000) - 1000;
            for (int32_t key = first, left = int32_t(random() % 90); left > 0; key += stride, --left)
                twins.store(std::to_string(key), oneIn(2), ++step, !oneIn(5));

            for (uint32_t probe = 0; probe < 20; ++probe) {
                const std::string key = anyKey();
                const std::optional<int32_t> expected = twins.table.fetch(key, false);
                const VxValueRef found = VxArrayFindValue(twins.array, false, Twins::keyOf(name(key), oneIn(2)));
                ASSERT_EQ(integerOf(found), expected) << key;
            }

            switch (random() % 6) {
            case 0: twins.store("key" + std::to_string(random() % 50), oneIn(2), ++step, false); break;
            case 1:
                for (uint32_t removal = 0; removal < 8; ++removal)
                    twins.remove(anyKey(), oneIn(2), oneIn(2));
                break;
            case 2: {
                const VxOwnedArray before = twins.array;
                const Entries expected = twins.table.entries();
                ASSERT_TRUE(VxArrayMutableCopy(before, twins.array.out()));
                twins.store(anyKey(), true, -++step, true);
                ASSERT_EQ(entriesOf(before), expected) << "seed " << seed;
                break;
            }
            case 3: ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << "seed " << seed; break;
            case 4:
                if (saveAndLoad) {
                    twins.reload(saveAndLoad);
                    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
                }
                break;
            default: break;
            }
        }
        ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << "seed " << seed;
        EXPECT_EQ(VxArrayGetCount(twins.array), twins.table.entries().size());
    }
}

} // namespace key_order
