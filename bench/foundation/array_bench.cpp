// The cost per element of the collections, at two sizes. It should hardly depend on the size.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "foundation/foundation.h"

namespace {

int32_t sizeOf(const benchmark::State& state)
{
    return static_cast<int32_t>(state.range(0));
}

// The counter is the time for one element: the count is multiplied by the iterations, divided by
// the time and inverted. With 10,000 elements, 100 iterations and 0.5 s, that is 2,000,000 a
// second, or 500 ns each.
void reportPerElement(benchmark::State& state)
{
    using benchmark::Counter;
    state.counters["per_element"] = Counter(sizeOf(state), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// The sizes differ by a factor of 100, so an operation that walked the whole collection would show
// about 100 times the cost per element at the larger one.
void atBothSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

// Each of these gives the key of an element's number, and calls `use` with it.
struct ConsecutiveIntegers {
    // The count is taken only so that the templates below can construct all the key types alike.
    explicit ConsecutiveIntegers(int32_t) {}
    auto with(int32_t number, auto use) const { return use(VxArrayKey(number + 1)); }
};

// Multiples of 37 leave gaps, as in 0, 37, 74, so the keys never form a run of indices. The
// largest, 999,999 * 37 = 36,999,963, still fits in an `int32_t`.
struct ScatteredIntegers {
    explicit ScatteredIntegers(int32_t) {}
    auto with(int32_t number, auto use) const { return use(VxArrayKey(number * 37)); }
};

// As in a script, the name is found or made from the text at every access.
struct Texts {
    explicit Texts(int32_t count)
    {
        // The texts are made here, outside the timed loops, which leaves only the making of names
        // to be measured with the array.
        for (int32_t number = 0; number < count; ++number)
            texts.push_back(VxStringFormatted("key%d", number));
    }

    auto with(int32_t number, auto use) const
    {
        VxOwnedName name;
        benchmark::DoNotOptimize(VxNameCreate(texts[number], name.out()));
        // `use` is called from here, instead of the key being returned, so that the name is still
        // held while its key is in use.
        return use(VxArrayKey(name));
    }

    std::vector<VxOwnedString> texts;
};

// Filling stops at the first store that fails, and the array is returned with what it holds by
// then.
template<typename Keys>
VxOwnedArray filledArray(const Keys& keys, int32_t count)
{
    VxOwnedArray array;
    bool stored = VxArrayCreateMutable(array.out());
    for (int32_t number = 0; stored && number < count; ++number)
        stored = keys.with(number, [&](VxArrayKey key) { return VxArrayStoreValue(array, false, key, kVxOne); });
    return array;
}

template<typename Keys>
void ArrayStore(benchmark::State& state)
{
    const Keys keys(sizeOf(state));
    // Each array is released at once, so its destruction counts towards the cost of storing.
    for ([[maybe_unused]] auto _ : state)
        filledArray(keys, sizeOf(state));
    reportPerElement(state);
}

template<typename Keys>
void ArrayLookUp(benchmark::State& state)
{
    const Keys keys(sizeOf(state));
    const VxOwnedArray array = filledArray(keys, sizeOf(state));
    for ([[maybe_unused]] auto _ : state) {
        for (int32_t number = 0; number < sizeOf(state); ++number)
            benchmark::DoNotOptimize(keys.with(number, [&](auto key) { return VxArrayFindValue(array, false, key); }));
    }
    reportPerElement(state);
}

void ArrayStoreAndIterate(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        const VxOwnedArray array = filledArray(ConsecutiveIntegers(0), sizeOf(state));
        VxArrayKey key;
        VxValueRef value;
        // The cursor has to start at 0. Each call moves it on, and a false result ends the loop.
        for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, value);)
            benchmark::DoNotOptimize(value);
    }
    reportPerElement(state);
}

// The array keeps its size while its keys move upwards. With 10,000 elements the first step
// removes key 1 and stores key 10,001. `head` is not reset between passes, because the keys from
// the earlier ones are gone.
void ArrayAsQueue(benchmark::State& state)
{
    const VxOwnedArray array = filledArray(ConsecutiveIntegers(0), sizeOf(state));
    int32_t head = 1;
    for ([[maybe_unused]] auto _ : state) {
        for (int32_t step = 0; step < sizeOf(state); ++step, ++head) {
            benchmark::DoNotOptimize(VxArrayRemoveValue(array, false, VxArrayKey(head)) &&
                                     VxArrayStoreValueAtIndex(array, head + sizeOf(state), kVxOne));
        }
    }
    reportPerElement(state);
}

// As when a script passes its array to a function after each change.
void ArrayChangeAndCopy(benchmark::State& state)
{
    const VxOwnedArray array = filledArray(ConsecutiveIntegers(0), sizeOf(state));
    for ([[maybe_unused]] auto _ : state) {
        for (int32_t index = 1; index <= sizeOf(state); ++index) {
            VxValueRef* slot;
            // The copy is released at the end of each step, before the next change. If changing or
            // copying duplicated the elements, 10,000 steps on 10,000 elements would move
            // 100,000,000 of them.
            VxOwnedArray copy;
            benchmark::DoNotOptimize(VxArrayGetSlot(array, false, VxArrayKey(index), slot) &&
                                     VxArrayCopy(array, copy.out()));
        }
    }
    reportPerElement(state);
}

void ProperListPushBothEnds(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        VxOwnedProperList list;
        bool pushed = VxProperListCreateMutable(list.out());
        // Each round pushes two elements, hence the step of 2. Both sizes are even, so the list
        // ends with exactly that many.
        for (int32_t count = 0; pushed && count < sizeOf(state); count += 2)
            pushed = VxProperListPushElementOntoBack(list, kVxOne) && VxProperListPushElementOntoFront(list, kVxOne);
    }
    reportPerElement(state);
}

void DataAppendAndCopy(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        VxOwnedData data;
        bool appended = VxDataCreateMutable(0, data.out());
        for (int32_t count = 0; appended && count < sizeOf(state); ++count) {
            // As with the array, the copy is gone before the next append. Copying the bytes each
            // time would make the total grow with the square of the size.
            VxOwnedData copy;
            appended = VxDataAppendByte(data, 'x') && VxDataCopy(data, copy.out());
        }
    }
    reportPerElement(state);
}

BENCHMARK(ArrayStore<ConsecutiveIntegers>)->Apply(atBothSizes);
BENCHMARK(ArrayStore<ScatteredIntegers>)->Apply(atBothSizes);
BENCHMARK(ArrayStore<Texts>)->Apply(atBothSizes);
BENCHMARK(ArrayLookUp<ConsecutiveIntegers>)->Apply(atBothSizes);
BENCHMARK(ArrayLookUp<ScatteredIntegers>)->Apply(atBothSizes);
BENCHMARK(ArrayLookUp<Texts>)->Apply(atBothSizes);
BENCHMARK(ArrayStoreAndIterate)->Apply(atBothSizes);
BENCHMARK(ArrayAsQueue)->Apply(atBothSizes);
BENCHMARK(ArrayChangeAndCopy)->Apply(atBothSizes);
BENCHMARK(ProperListPushBothEnds)->Apply(atBothSizes);
BENCHMARK(DataAppendAndCopy)->Apply(atBothSizes);

} // namespace
