#include <algorithm>
#include <random>

#include "tests/support/sample_values.h"

using namespace sample;

namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

Entries entriesOf(VxArrayRef array)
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

    void remove(const std::string& text, bool caseSensitive, bool preferInteger)
    {
        const VxOwnedName key = name(text);
        const VxValueRef found = VxArrayFindValue(array, caseSensitive, keyOf(key, !preferInteger));
        const std::optional<int32_t> expected = table.fetch(text, caseSensitive);
        ASSERT_EQ(describe(found), expected ? std::to_string(*expected) : "(none)") << text;
        ASSERT_TRUE(VxArrayRemoveValue(array, caseSensitive, keyOf(key, preferInteger)));
        table.remove(text, caseSensitive);
    }

    static VxArrayKey keyOf(VxNameRef key, bool preferInteger)
    {
        return preferInteger && VxNameIsIndex(key) ? VxArrayKey(VxNameGetIndex(key)) : VxArrayKey(key);
    }
};

} // namespace

TEST(Arrays, KeepTheOrderOfAProbingTableThroughAnyHistory)
{
    for (uint32_t seed = 0; seed < 60; ++seed) {
        std::mt19937 random(seed);
        const auto oneIn = [&](uint32_t chances) { return random() % chances == 0; };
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
            if (oneIn(step < 600 ? 2 : 6))
                twins.store(key, oneIn(2), step, oneIn(2));
            else
                twins.remove(key, oneIn(2), oneIn(2));

            if (oneIn(30)) {
                const VxOwnedArray before = twins.array;
                const Entries expected = twins.table.entries();
                ASSERT_TRUE(VxArrayMutableCopy(before, twins.array.out()));
                twins.store(key, true, -step, true);
                ASSERT_EQ(entriesOf(before), expected) << "seed " << seed;
            }
        }
        ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << "seed " << seed;
        EXPECT_EQ(VxArrayGetCount(twins.array), twins.table.entries().size());
    }
}

// Integer keys in strides, as a sieve stores them, wait for their slots until something needs the order: a walk, a
// removal, a key that is no integer. Whenever that comes, the order must be the one that placing each key at once
// would have given.
TEST(Arrays, KeepTheOrderOfAProbingTableWhileIntegerKeysWaitForTheirSlots)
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
                ASSERT_EQ(describe(found), expected ? std::to_string(*expected) : "(none)") << key;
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
            default: break;
            }
        }
        ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << "seed " << seed;
        EXPECT_EQ(VxArrayGetCount(twins.array), twins.table.entries().size());
    }
}

TEST(Arrays, ARunOfIntegersEndsAtTheLargest)
{
    Twins twins;
    for (const int32_t index : {INT32_MAX - 1, INT32_MAX}) {
        twins.store(std::to_string(index), true, index, true);
        EXPECT_EQ(VxArrayFindValue(twins.array, true, VxArrayKey(INT32_MIN)), nullptr);
    }
    twins.store(std::to_string(INT32_MIN), true, 0, true);
    EXPECT_EQ(entriesOf(twins.array), twins.table.entries());
}

TEST(Arrays, KnowWhetherTheyAreSequences)
{
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, true},          {{"1", "2", "3"}, true}, {{"3", "1", "2"}, true}, {{"0", "1"}, false},
        {{"2", "3"}, false}, {{"1", "3"}, false},     {{"1", "02"}, false},
    };
    for (const auto& [keys, isSequence] : cases) {
        Twins twins;
        for (const std::string& key : keys)
            twins.store(key, true, 0, false);
        EXPECT_EQ(VxArrayIsSequence(twins.array), isSequence) << describe(twins.array);
    }
}

TEST(Arrays, ACopyIsUntouchedByLaterChangesAtAnyLevel)
{
    const VxOwnedArray array = mutableArray();
    const VxOwnedString text = mutableString("a");
    const VxNameRef path[] = {VxNAME("outer"), VxNAME("inner")};
    ASSERT_TRUE(VxArrayStoreValue(array, false, VxNAME("gone"), kVxTrue));
    ASSERT_TRUE(VxArrayStoreValueOnPath(array, false, path, 2, text));
    ASSERT_TRUE(VxArrayRemoveValue(array, false, VxNAME("gone")));

    VxOwnedArray copy;
    ASSERT_TRUE(VxArrayCopy(array, copy.out()));
    ASSERT_TRUE(VxStringAppendNative(text, "b"));
    VxValueRef* slot;
    ASSERT_TRUE(VxArrayGetSlotOnPath(array, false, path, 2, slot));
    VxValueRelease(std::exchange(*slot, VxValueRetain(text.get())));
    EXPECT_EQ(describe(copy), "{outer: {inner: \"a\"}}");

    ASSERT_TRUE(VxArrayCopy(array, copy.out()));
    ASSERT_TRUE(VxStringAppendNative(text, "c"));
    ASSERT_TRUE(VxArrayRemoveValueOnPath(array, false, path, 2));
    EXPECT_EQ(describe(copy), "{outer: {inner: \"ab\"}}");
    EXPECT_EQ(describe(array), "{outer: {}}");
}

TEST(Arrays, PathsReplaceWhatIsNotAnArrayAndNeverMakeCycles)
{
    const VxOwnedArray array = mutableArray();
    const VxArrayKey path[] = {VxArrayKey(1), VxArrayKey(2)};
    ASSERT_TRUE(VxArrayStoreValueAtIndex(array, 1, VxSTR("text")));
    VxValueRef value;
    EXPECT_FALSE(VxArrayFetchValueOnPath(array, false, path, 2, value));
    ASSERT_TRUE(VxArrayRemoveValueOnPath(array, false, path, 2));
    EXPECT_EQ(describe(array), "{1: \"text\"}");

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(VxArrayFetchValueAtIndex(array, 1, value));
        ASSERT_TRUE(VxArrayStoreValueOnPath(array, false, path, 2, value));
    }
    EXPECT_EQ(describe(array), "{1: {2: {2: \"text\"}}}");
}

TEST(Arrays, OnlyFormSensitiveOnesTellNormalisationsApart)
{
    const VxOwnedName composed = name("\u00E9"), decomposed = name("e\u0301");
    const VxNameRef keys[] = {composed, decomposed};
    const VxValueRef values[] = {kVxTrue, kVxFalse};
    VxOwnedArray array;
    ASSERT_TRUE(VxArrayCreate(true, keys, values, 2, array.out()));
    EXPECT_EQ(describe(array), "{\u00E9: false}");
    ASSERT_TRUE(VxArrayCreateWithOptions(true, true, keys, values, 2, array.out()));
    EXPECT_EQ(VxArrayFindValue(array, true, composed), kVxTrue);
    EXPECT_EQ(VxArrayFindValue(array, true, decomposed), kVxFalse);
}

// Without a name, a text finds the key spelled exactly so, or tells that no key could match it in any comparison.
TEST(Arrays, TellWhatTheyHoldForATextWithoutMakingAName)
{
    const VxOwnedArray array = mutableArray();
    EXPECT_FALSE(VxArrayFindKeySpelled(array, VxStringFromUTF8("Word")).mayBeHeld);
    for (const char* key : {"Word", "\u00E9t\u00E9", "\u4E2D", "7"})
        ASSERT_TRUE(VxArrayStoreValue(array, false, name(key), kVxTrue));

    const std::u16string units = u"\u00E9t\u00E9";
    VxOwnedString wide;
    ASSERT_TRUE(VxStringCreateWithChars(units.data(), uint32_t(units.size()), wide.out()));
    const std::tuple<VxOwnedString, const char*, bool> cases[] = {
        {VxStringFromUTF8("Word"), "Word", true},
        {VxStringFromNative("\x8Et\x8E"), "\u00E9t\u00E9", true},
        {std::move(wide), "\u00E9t\u00E9", true},
        {VxStringFromUTF8("\u4E2D"), "\u4E2D", true},
        {VxStringFromUTF8("word"), nullptr, true},
        {VxStringFromUTF8("e\u0301t\u00C9"), nullptr, true},
        {VxStringFromUTF8("Words"), nullptr, false},
        {VxStringFromUTF8(""), nullptr, false},
        // Integer keys are not looked for by their text.
        {VxStringFromUTF8("7"), nullptr, true},
        {VxStringFromUTF8("-8"), nullptr, true},
    };
    for (const auto& [text, expected, mayBeHeld] : cases) {
        const VxArrayTextKey found = VxArrayFindKeySpelled(array, text);
        EXPECT_EQ(found.spelled, expected != nullptr ? name(expected).get() : nullptr) << describe(text);
        EXPECT_EQ(found.mayBeHeld, mayBeHeld) << describe(text);
    }
}

TEST(Arrays, AreEqualByContent)
{
    const auto make = [](const char* key, const char* value) {
        VxOwnedArray array = mutableArray();
        EXPECT_TRUE(VxArrayStoreValue(array, false, name(key), VxStringFromUTF8(value)));
        return array;
    };
    EXPECT_TRUE(VxValueIsEqualTo(make("k", "v"), make("k", "v")));
    EXPECT_FALSE(VxValueIsEqualTo(make("k", "v"), make("K", "v")));
    EXPECT_FALSE(VxValueIsEqualTo(make("k", "v"), make("k", "V")));
    EXPECT_FALSE(VxValueIsEqualTo(kVxEmptyArray, make("k", "v")));
}
