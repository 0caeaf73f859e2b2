// Most of these run at two sizes: the rate per element should hardly differ between them.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "foundation/string.h"

namespace {

void atBothSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(1'000'000);
}

// Reports elements per second, so a rate that drops at the larger size shows a cost that grows
// faster than the text.
void countElements(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Random words in the given alphabet, ending in the needle.
std::u16string prose(int64_t length, char16_t firstLetter, std::u16string_view needle)
{
    // The fixed seed gives the same text in every run, which keeps the timings comparable.
    std::mt19937 random(1);
    std::u16string text;
    // Room is left for the needle, so the result has exactly the wanted length: for 10,000 and a
    // needle of 13, that is 9,987 random characters first. A search then has to go through
    // practically all of the text. About one character in six is a space.
    while (int64_t(text.size() + needle.size()) < length)
        text += random() % 6 == 0 ? u' ' : char16_t(firstLetter + random() % 26);
    return text.append(needle);
}

// Both needles have 13 characters, so the alphabets can be compared with each other.
constexpr std::u16string_view kLatinNeedle = u"needle in hay";
constexpr std::u16string_view kCyrillicNeedle = u"иголка в сене";

// What happens after each append. Done afresh over the whole text, either kind of work would make
// the total quadratic.
enum class Between { Nothing, TakeCopy, CountCharacters };

void append(benchmark::State& state, std::u16string_view piece, Between between)
{
    const VxOwnedString suffix = VxStringFromUTF16(piece);
    for ([[maybe_unused]] auto _ : state) {
        VxOwnedString text;
        bool succeeded = VxStringCreateMutable(0, text.out());
        // The argument counts pieces, not characters: 10,000 times "item," makes a text of 50,000.
        for (int64_t count = state.range(0); succeeded && count > 0; --count) {
            succeeded = VxStringAppend(text, suffix);
            // Declared in the condition, the copy is released at the end of the statement, before
            // the next append.
            if (VxOwnedString copy; between == Between::TakeCopy)
                succeeded &= VxStringCopy(text, copy.out());
            else if (between == Between::CountCharacters)
                benchmark::DoNotOptimize(VxStringUnmapGraphemeIndices(text, kVxWholeRange));
        }
        if (!succeeded)
            state.SkipWithError("out of memory");
    }
    countElements(state);
}
BENCHMARK_CAPTURE(append, native, u"item,", Between::Nothing)->Apply(atBothSizes);
BENCHMARK_CAPTURE(append, withCopies, u"item,", Between::TakeCopy)->Apply(atBothSizes);
BENCHMARK_CAPTURE(append, cyrillicCounted, u"да,", Between::CountCharacters)->Apply(atBothSizes);

void search(benchmark::State& state, char16_t firstLetter, std::u16string_view wanted, VxStringOptions options)
{
    const VxOwnedString text = VxStringFromUTF16(prose(state.range(0), firstLetter, wanted));
    const VxOwnedString needle = VxStringFromUTF16(wanted);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(VxStringContains(text, needle, options));
    countElements(state);
}
BENCHMARK_CAPTURE(search, exact, u'a', kLatinNeedle, VxStringOptions::Exact)->Apply(atBothSizes);
BENCHMARK_CAPTURE(search, caseless, u'a', kLatinNeedle, VxStringOptions::CaselessNormalized)->Apply(atBothSizes);
// The first letter is the Cyrillic а, not the Latin one it looks like, so the text uses the
// needle's alphabet.
BENCHMARK_CAPTURE(search, cyrillicExact, u'а', kCyrillicNeedle, VxStringOptions::Exact)->Apply(atBothSizes);
BENCHMARK_CAPTURE(search, cyrillicCaseless, u'а', kCyrillicNeedle, VxStringOptions::CaselessNormalized)
    ->Apply(atBothSizes);

// The yardstick for the caseless search.
void searchWithMemmem(benchmark::State& state)
{
    // Both strings are converted before the loop, so only the search over single bytes is timed.
    const std::string text = VxStringConvertToNative(VxStringFromUTF16(prose(state.range(0), u'a', kLatinNeedle)));
    const std::string needle = VxStringConvertToNative(VxStringFromUTF16(kLatinNeedle));
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(memmem(text.data(), text.size(), needle.data(), needle.size()));
    countElements(state);
}
BENCHMARK(searchWithMemmem)->Apply(atBothSizes);

void createShortString(benchmark::State& state)
{
    // The temporary dies with the statement, so releasing the string is timed along with making
    // it.
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(VxStringFromNative("a short string").get());
}
BENCHMARK(createShortString);

void formatIntegerAndValue(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(VxStringFormatted("%d,%@", 12345, kVxTrueString).get());
}
BENCHMARK(formatIntegerAndValue);

} // namespace
