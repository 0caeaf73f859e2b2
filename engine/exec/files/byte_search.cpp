#include "engine/exec/files/byte_search.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// One byte at a time, for what is left after the whole vectors.
size_t findInBytes(VxBytes bytes, uint8_t first, uint8_t second)
{
    return size_t(std::ranges::find_if(bytes, [&](uint8_t byte) { return byte == first || byte == second; }) -
                  bytes.begin());
}

#if defined(__x86_64__)

constexpr size_t kVectorSize = 16;
constexpr size_t kWideVectorSize = 32;

// One bit for each of the sixteen bytes at `start` that is either byte, the first byte's lowest.
uint32_t matchesAt(const uint8_t* start, __m128i first, __m128i second)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
    return uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second))));
}

// Where the first match lies, or the size.
size_t findInVectors(VxBytes bytes, uint8_t first, uint8_t second)
{
    const __m128i firsts = _mm_set1_epi8(char(first));
    const __m128i seconds = _mm_set1_epi8(char(second));
    const uint8_t* start = bytes.data();
    size_t offset = 0;
    // Two vectors a step: a line takes only a few steps.
    for (; offset + 2 * kVectorSize <= bytes.size(); offset += 2 * kVectorSize) {
        const uint32_t matches =
            matchesAt(start + offset, firsts, seconds) | matchesAt(start + offset + kVectorSize, firsts, seconds) << 16;
        if (matches != 0)
            return offset + size_t(std::countr_zero(matches));
    }
    if (offset + kVectorSize <= bytes.size()) {
        if (const uint32_t matches = matchesAt(start + offset, firsts, seconds); matches != 0)
            return offset + size_t(std::countr_zero(matches));
        offset += kVectorSize;
    }
    return offset + findInBytes(bytes.subspan(offset), first, second);
}

// The same over vectors twice as wide, where the processor has them: a line of a few dozen bytes takes two or three.
[[gnu::target("avx2")]] size_t findInWideVectors(VxBytes bytes, uint8_t first, uint8_t second)
{
    const __m256i firsts = _mm256_set1_epi8(char(first));
    const __m256i seconds = _mm256_set1_epi8(char(second));
    const uint8_t* start = bytes.data();
    size_t offset = 0;
    for (; offset + kWideVectorSize <= bytes.size(); offset += kWideVectorSize) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start + offset));
        const auto matches = uint32_t(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(chunk, firsts), _mm256_cmpeq_epi8(chunk, seconds))));
        if (matches != 0)
            return offset + size_t(std::countr_zero(matches));
    }
    return offset + findInVectors(bytes.subspan(offset), first, second);
}

// Where the first byte of 0x80 or above lies in the whole vectors, or where they end.
size_t asciiInVectors(VxBytes bytes)
{
    size_t offset = 0;
    for (; offset + kVectorSize <= bytes.size(); offset += kVectorSize) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + offset));
        if (_mm_movemask_epi8(chunk) != 0)
            return offset;
    }
    return offset;
}

[[gnu::target("avx2")]] size_t asciiInWideVectors(VxBytes bytes)
{
    size_t offset = 0;
    for (; offset + kWideVectorSize <= bytes.size(); offset += kWideVectorSize) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data() + offset));
        if (_mm256_movemask_epi8(chunk) != 0)
            return offset;
    }
    return offset + asciiInVectors(bytes.subspan(offset));
}

const bool kHasWideVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

#endif

} // namespace

size_t VxFindEitherByte(VxBytes bytes, uint8_t first, uint8_t second)
{
#if defined(__x86_64__)
    return kHasWideVectors ? findInWideVectors(bytes, first, second) : findInVectors(bytes, first, second);
#else
    return findInBytes(bytes, first, second);
#endif
}

bool VxBytesAreAscii(VxBytes bytes)
{
    size_t offset = 0;
#if defined(__x86_64__)
    offset = kHasWideVectors ? asciiInWideVectors(bytes) : asciiInVectors(bytes);
#endif
    return std::ranges::all_of(bytes.subspan(offset), [](uint8_t byte) { return byte < 0x80; });
}

// The continuation bytes that may follow a lead byte, by the lead: the first one's range is narrower for some leads.
bool VxBytesAreUtf8(VxBytes bytes)
{
    for (size_t index = 0; index < bytes.size();) {
        const uint8_t lead = bytes[index];
        if (lead < 0x80) {
            ++index;
            continue;
        }
        const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        if (length == 0 || bytes.size() - index < length)
            return false;
        const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (bytes[index + 1] < low || bytes[index + 1] > high)
            return false;
        for (size_t next = 2; next < length; ++next) {
            if (bytes[index + next] < 0x80 || bytes[index + next] > 0xBF)
                return false;
        }
        index += length;
    }
    return true;
}
