#include <random>
#include <unordered_map>

#include "foundation/collections/integer_index.h"
#include "tests/support/sample_values.h"

namespace {

// Does everything to the index and to a standard map alike, and checks every integer that either has.
struct Twins {
    VxIntegerIndex index;
    std::unordered_map<int32_t, uint32_t> map;

    void add(int32_t integer)
    {
        if (map.contains(integer))
            return;
        const auto number = static_cast<uint32_t>(map.size());
        ASSERT_TRUE(index.add(integer, number));
        map[integer] = number;
    }

    void remove(int32_t integer)
    {
        if (map.erase(integer) != 0)
            index.remove(integer);
    }

    void check(const VxIntegerIndex& other, const std::vector<int32_t>& absent) const
    {
        for (const auto& [integer, number] : map)
            ASSERT_EQ(other.find(integer), number) << integer;
        for (const int32_t integer : absent) {
            if (!map.contains(integer)) {
                ASSERT_EQ(other.find(integer), VxIntegerIndex::kNone) << integer;
            }
        }
    }
};

} // namespace

// Keys that share their low bits, or whose high bits echo their low bits, must neither be lost nor be found for others.
TEST(IntegerIndex, FindsWhatWasAddedThroughGrowthRemovalAndShrinking)
{
    const auto run = [](int32_t first, int32_t count, int32_t step) {
        std::vector<int32_t> keys;
        for (int32_t key = 0; key < count; ++key)
            keys.push_back(first + key * step);
        return keys;
    };
    const auto joined = [](std::vector<int32_t> keys, const std::vector<int32_t>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::vector<std::vector<int32_t>> patterns = {
        {INT32_MIN, INT32_MAX, -1, 0, 1},
        // Dense ranges, growing up, down, and at both ends of the integers.
        run(5, 3000, 1),
        run(3000, 3000, -1),
        run(INT32_MAX, 2000, -1),
        run(INT32_MIN, 2000, 2),
        run(INT32_MAX - 3, 40, -3),
        // Strides that start again near the front, as a sieve marks its numbers, then a key far away.
        [] {
            std::vector<int32_t> keys;
            for (int32_t step = 2; step < 60; ++step) {
                for (int32_t key = step * step; key < 4000; key += step)
                    keys.push_back(key);
            }
            keys.push_back(1 << 30);
            return keys;
        }(),
        // Sparse first, then so many keys between that the index becomes dense again.
        joined(run(0, 100, 1000), run(1, 100000, 1)),
        // Dense, then one far key, then dense again below it.
        joined(joined(run(-50, 500, 1), {40000000}), run(450, 5000, 1)),
        [] {
            std::vector<int32_t> keys;
            for (int32_t step = 0; step < 2000; ++step)
                keys.push_back(step << 20);
            return keys;
        }(),
        [] {
            std::vector<int32_t> keys;
            for (int32_t step = 0; step < 2000; ++step)
                keys.push_back(step * ((1 << 12) + 1));
            return keys;
        }(),
        [] {
            std::vector<int32_t> keys;
            std::mt19937 random(7);
            for (int32_t step = 0; step < 5000; ++step)
                keys.push_back(static_cast<int32_t>(random()));
            return keys;
        }(),
    };
    for (const std::vector<int32_t>& keys : patterns) {
        Twins twins;
        for (const int32_t key : keys)
            twins.add(key);
        twins.check(twins.index, {-2, 2, 12345});

        // Every other key goes, then the rest but a few, which shrinks the table twice over.
        for (size_t place = 0; place < keys.size(); place += 2)
            twins.remove(keys[place]);
        twins.check(twins.index, keys);
        for (size_t place = 1; place + 8 < keys.size(); place += 2)
            twins.remove(keys[place]);
        twins.check(twins.index, keys);

        VxIntegerIndex copy;
        ASSERT_TRUE(copy.copyFrom(twins.index));
        for (const auto& [integer, number] : twins.map)
            copy.renumber(integer, number + 1);
        for (const auto& [integer, number] : twins.map)
            ASSERT_EQ(copy.find(integer), number + 1);
        twins.check(twins.index, keys);

        twins.index.clear();
        twins.map.clear();
        twins.check(twins.index, keys);
    }
}

// A run taken in at once is found as if added key by key, and goes on growing, losing keys and being copied so.
TEST(IntegerIndex, FindsARunTakenInAtOnce)
{
    const std::pair<int32_t, uint32_t> runs[] = {{1, 1}, {-3, 7}, {1, 240000}, {INT32_MAX - 99, 100}, {INT32_MIN, 50}};
    for (const auto& [first, count] : runs) {
        Twins twins;
        ASSERT_TRUE(twins.index.addRun(first, count));
        for (uint32_t number = 0; number < count; ++number)
            twins.map[static_cast<int32_t>(first + int64_t{number})] = number;
        const std::vector<int32_t> around = {static_cast<int32_t>(first - int64_t{first > INT32_MIN}), 0, 2, 12345};
        twins.check(twins.index, around);
        twins.add(first > 0 ? -5 : 5);
        twins.add(first > 0 ? 1 << 30 : INT32_MAX);
        for (uint32_t number = 0; number < count; number += 3)
            twins.remove(static_cast<int32_t>(first + int64_t{number}));
        twins.check(twins.index, around);
        VxIntegerIndex copy;
        ASSERT_TRUE(copy.copyFrom(twins.index));
        twins.check(copy, around);
    }
}

// Looking ahead in strides names the number of the key so many steps on, or nothing; never another key's.
TEST(IntegerIndex, ForeseesOnlyTheKeyAheadOfAStride)
{
    for (const int32_t spread : {1, 7, 100003}) {
        Twins twins;
        for (int32_t key = 0; key < 5000; key += 3)
            twins.add(key * spread);
        size_t foreseen = 0;
        for (const int32_t step : {3, 5, -3, 6}) {
            for (int32_t key = 2500; key >= 0 && key < 5000; key += step) {
                static_cast<void>(twins.index.find(key * spread));
                const uint32_t number = twins.index.foresee(key * spread);
                const int32_t ahead = (key + int32_t{VxIntegerIndex::kStepsAhead} * step) * spread;
                if (number != VxIntegerIndex::kNone) {
                    ASSERT_EQ(number, twins.index.find(ahead)) << key << " " << step << " " << spread;
                    ++foreseen;
                }
            }
        }
        EXPECT_GT(foreseen, 0U) << spread;
    }
}

// Keys that come on either side in turn, as a walk outwards from a middle cell adds them, keep a dense range of a few
// places a key, however often the side changes.
TEST(IntegerIndex, GrowsOnBothSidesWithinAFewPlacesAKey)
{
    const std::pair<int32_t, int32_t> walks[] = {{465, 1}, {0, 3}, {INT32_MAX - 40000, 2}, {INT32_MIN + 40000, 5}};
    for (const auto& [middle, stride] : walks) {
        Twins twins;
        twins.add(middle);
        for (int32_t step = 1; step <= 8000; ++step) {
            twins.add(static_cast<int32_t>(middle + int64_t{step} * (step % 7 == 0 ? stride : 1)));
            twins.add(static_cast<int32_t>(middle - int64_t{step} * (step % 5 == 0 ? stride : 1)));
            if (step % 3 == 0)
                twins.add(static_cast<int32_t>(middle - int64_t{step} - 3));
            ASSERT_LE(twins.index.placeCount(), 8 * twins.map.size() + 64) << middle << " " << step;
        }
        twins.check(twins.index, {middle - 9001, middle + 9001});
    }
}

// A queue takes from the front and adds at the back, which leaves a trail of removed places.
TEST(IntegerIndex, ServesAsTheKeysOfAQueue)
{
    Twins twins;
    for (int32_t key = 0; key < 3000; ++key)
        twins.add(key);
    for (int32_t head = 0; head < 200000; ++head) {
        twins.remove(head);
        twins.add(head + 3000);
        // Numbers need not be dense here; the index only keeps them.
        twins.map[head + 3000] = uint32_t(head);
        twins.index.renumber(head + 3000, uint32_t(head));
        if (head % 50000 == 0)
            twins.check(twins.index, {head, head - 1, head + 3001});
    }
    twins.check(twins.index, {0, 196999, 203000});
}
